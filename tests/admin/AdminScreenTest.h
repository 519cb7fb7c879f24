#pragma once

#include "admin/AdminScreens.h"
#include "admin/AdministratorPassword.h"
#include "support/WindowTest.h"

#include <QAbstractButton>
#include <stdexcept>

namespace medvale::test {

// The program's main window on the test database with the screens of users and rights, reached as
// a clinic reaches them: the login screen's management button and the "Change User Login" entry.
class AdminScreenTest : public WindowTest {
protected:
    void registerScreens(ui::ScreenRegistry& registry) override { admin::RegisterAdminScreens(registry); }
    // Shown and active, so the focus a screen gives after a refusal can be seen.
    bool shown() const override { return true; }

    ui::Screen* screen(const QString& name) const { return window->screens().find(name); }

    // The management button, then "Login" with the password; the management section.
    ui::Screen* openAdmin(const QString& password) {
        Child<QAbstractButton>(&loginScreen(), "Command888")->click();
        ui::Screen* admin = screen("frmAdmin");
        if (admin == nullptr)
            throw std::runtime_error("the management section did not open");
        Child<QLineEdit>(admin, "EnterPassword")->setText(password);
        Child<QAbstractButton>(admin, "Login")->click();
        return admin;
    }

    void run(const QString& menuEntry) { window->runCommand(*FindCommand(CommandPlace::Menu, menuEntry)); }

    // The flags stored for the user.
    RightsMatrix storedRights(qint64 uid) { return UserRights(session(), uid); }
};

} // namespace medvale::test
