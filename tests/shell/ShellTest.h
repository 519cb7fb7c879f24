#pragma once

#include "admin/AdministratorPassword.h"
#include "core/Commands.h"
#include "core/Passwords.h"
#include "shell/LoginScreen.h"
#include "shell/MainWindow.h"
#include "support/DatabaseTest.h"
#include "support/ScriptedMessages.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace medvale::test {

inline const QString AdminPassword = "Admin#Pass1";

// An empty screen that takes any hand-off, standing in for a screen another subsystem builds.
class StandInScreen : public ui::Screen {
public:
    using ui::Screen::Screen;

protected:
    void loadHandOff(const ui::HandOff&) override {}
};

// The program's main window on the test database, with every screen a command opens standing in
// as an empty screen, so the rights alone decide what opens.
class ShellTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        files = workstationFiles();
        dataServer = files->dataServer();
        mode = files->workstationMode();
        window = std::make_unique<shell::MainWindow>(session(), *files, false);
        for (const Command& command : AllCommands())
            if (command.opensScreen() && !window->screens().has(command.target))
                window->screens().add(command.target,
                                      [name = command.target](const ui::ScreenContext& context) {
                                          return new StandInScreen(name, context);
                                      });
        window->screens().open("frmLogin2");
    }
    void TearDown() override {
        window.reset();
        DatabaseTest::TearDown();
    }

    shell::LoginScreen& loginScreen() {
        return *qobject_cast<shell::LoginScreen*>(window->screens().find("frmLogin2"));
    }
    QLineEdit* field(const char* name) { return loginScreen().findChild<QLineEdit*>(name); }

    void login(const QString& number, const QString& name, const QString& password) {
        field("Text4")->setText(number);
        field("Text2")->setText(name);
        field("Text3")->setText(password);
        loginScreen().login();
    }

    // A user with the given rights flags set in all twelve sections' rows.
    void addUser(qint64 uid, const QString& name, const QString& storedPassword, int active,
                 const QList<Right>& rights) {
        session().Execute("INSERT INTO Users (UID, Name, PW, Act) VALUES (?, ?, ?, ?)",
                          {uid, name, storedPassword, active});
        for (int section = 1; section <= SectionCount; ++section)
            session().Execute("INSERT INTO UsrRight (UID, Sect) VALUES (?, ?)", {uid, section});
        for (const Right& right : rights)
            session().Execute(
                QString("UPDATE UsrRight SET %1 = 1 WHERE UID = ? AND Sect = ?").arg(FlagColumn(right.flag)),
                {uid, right.section});
    }

    bool opened(const QString& screen) const { return window->screens().find(screen) != nullptr; }

    QString dataServer;
    QString mode;
    ScriptedMessages messages;
    std::unique_ptr<LocalFiles> files;
    std::unique_ptr<shell::MainWindow> window;
};

} // namespace medvale::test
