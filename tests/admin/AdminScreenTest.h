#pragma once

#include "admin/AdminScreens.h"
#include "admin/AdministratorPassword.h"
#include "core/Commands.h"
#include "shell/LoginScreen.h"
#include "shell/MainWindow.h"
#include "support/DatabaseTest.h"
#include "support/ScriptedMessages.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QtTest/QTest>
#include <stdexcept>

namespace medvale::test {

inline const QString AdministratorPassword = "Admin#Pass1";

// The widget of that objectName below `root`; a missing one fails the test.
template <typename T = QWidget> T* Child(const QObject* root, const QString& name) {
    T* child = root->findChild<T*>(name);
    if (child == nullptr)
        throw std::runtime_error("no widget named " + name.toStdString());
    return child;
}

// The program's main window on the test database with the screens of users and rights, reached as
// a clinic reaches them: the login screen's management button and the "Change User Login" entry.
class AdminScreenTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        files = workstationFiles();
        dataServer = files->dataServer();
        mode = files->workstationMode();
        startWindow(false);
    }
    void TearDown() override {
        window.reset();
        DatabaseTest::TearDown();
    }

    // A new main window, as at a start of the program; `fresh`: the workstation's first start.
    void startWindow(bool fresh) {
        window.reset();
        window = std::make_unique<shell::MainWindow>(session(), *files, fresh);
        admin::RegisterAdminScreens(window->screens());
        // Shown and active, so the focus a screen gives after a refusal can be seen.
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->screens().open("frmLogin2");
    }

    shell::LoginScreen& loginScreen() {
        return *qobject_cast<shell::LoginScreen*>(window->screens().find("frmLogin2"));
    }
    ui::Screen* screen(const QString& name) const { return window->screens().find(name); }

    void login(const QString& number, const QString& name, const QString& password) {
        Child<QLineEdit>(&loginScreen(), "Text4")->setText(number);
        Child<QLineEdit>(&loginScreen(), "Text2")->setText(name);
        Child<QLineEdit>(&loginScreen(), "Text3")->setText(password);
        loginScreen().login();
    }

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

    // A user with every section row; `rights` set, all other flags 0.
    void addUser(qint64 uid, const QString& name, const QString& storedPassword,
                 const QList<Right>& rights = {}) {
        session().Execute("INSERT INTO Users (UID, Name, PW, Act) VALUES (?, ?, ?, 1)",
                          {uid, name, storedPassword});
        for (int section = 1; section <= SectionCount; ++section)
            session().Execute("INSERT INTO UsrRight (UID, Sect) VALUES (?, ?)", {uid, section});
        for (const Right& right : rights)
            session().Execute(
                QString("UPDATE UsrRight SET %1 = 1 WHERE UID = ? AND Sect = ?").arg(FlagColumn(right.flag)),
                {uid, right.section});
    }

    // The flags stored for the user.
    RightsMatrix storedRights(qint64 uid) { return UserRights(session(), uid); }

    QString dataServer;
    QString mode;
    ScriptedMessages messages;
    std::unique_ptr<LocalFiles> files;
    std::unique_ptr<shell::MainWindow> window;
};

} // namespace medvale::test
