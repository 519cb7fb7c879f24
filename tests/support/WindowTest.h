#pragma once

#include "core/Commands.h"
#include "shell/LoginScreen.h"
#include "shell/MainWindow.h"
#include "support/DatabaseTest.h"
#include "support/ScriptedMessages.h"
#include "support/TestPasswords.h"
#include "support/WidgetFinder.h"

#include <QLineEdit>
#include <QtTest/QTest>
#include <memory>

namespace medvale::test {

inline shell::LoginScreen& LoginScreenOf(shell::MainWindow& window) {
    return *qobject_cast<shell::LoginScreen*>(window.screens().find("frmLogin2"));
}

// Types the user number, name and password into the login screen and logs in.
inline void LogIn(shell::LoginScreen& screen, const QString& number, const QString& name,
                  const QString& password) {
    Child<QLineEdit>(&screen, "Text4")->setText(number);
    Child<QLineEdit>(&screen, "Text2")->setText(name);
    Child<QLineEdit>(&screen, "Text3")->setText(password);
    screen.login();
}

// The program's main window on the test database, started as at a start of the program, with the
// login screen open and scripted messages. A test adds the screens it reaches through
// registerScreens.
class WindowTest : public DatabaseTest {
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

    // The screens the test's window offers besides the main window's own.
    virtual void registerScreens(ui::ScreenRegistry&) {}
    // Whether the window is shown and active, so the focus a screen gives can be seen.
    virtual bool shown() const { return false; }

    // A new main window, as at a start of the program; `fresh`: the workstation's first start.
    void startWindow(bool fresh) {
        window.reset();
        window = std::make_unique<shell::MainWindow>(session(), *files, fresh);
        registerScreens(window->screens());
        if (shown()) {
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }
        window->screens().open("frmLogin2");
    }

    shell::LoginScreen& loginScreen() { return LoginScreenOf(*window); }
    void login(const QString& number, const QString& name, const QString& password) {
        LogIn(loginScreen(), number, name, password);
    }

    // A user with every section row; `rights` set, all other flags 0.
    void addUser(qint64 uid, const QString& name, const QString& storedPassword,
                 const QList<Right>& rights = {}, bool active = true) {
        session().Execute("INSERT INTO Users (UID, Name, PW, Act) VALUES (?, ?, ?, ?)",
                          {uid, name, storedPassword, active ? 1 : 0});
        for (int section = 1; section <= SectionCount; ++section)
            session().Execute("INSERT INTO UsrRight (UID, Sect) VALUES (?, ?)", {uid, section});
        for (const Right& right : rights)
            session().Execute(
                QString("UPDATE UsrRight SET %1 = 1 WHERE UID = ? AND Sect = ?").arg(FlagColumn(right.flag)),
                {uid, right.section});
    }

    QString dataServer;
    QString mode;
    ScriptedMessages messages;
    std::unique_ptr<LocalFiles> files;
    std::unique_ptr<shell::MainWindow> window;
};

} // namespace medvale::test
