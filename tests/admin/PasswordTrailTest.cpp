/*
 * Runs the medvale-admin tool to make a clinic's base folder and database, then drives the main
 * window through every path where a password is typed. The paths are the first-start prompt, a
 * login by a user whose password an older program stored in plain text, a management login after a
 * mistyped password, a new user, the administrator's password tab, and "Change Password" for the
 * administrator and for a user. At the end every table cell and every file under the base folder
 * are searched for any typed password as UTF-8, UTF-16 or Base64. `init` must run before
 * `startProgram`, since on Postgres it sets the database name, data server and mode that the
 * program then uses. `TearDown` drops that extra database.
 */
#include "admin/AdminScreens.h"
#include "admin/AdministratorLogin.h"
#include "core/Base64Text.h"
#include "core/Commands.h"
#include "core/Passwords.h"
#include "core/PostgresLogin.h"
#include "shell/LoginScreen.h"
#include "shell/MainWindow.h"
#include "support/DatabaseTest.h"
#include "support/ScriptedMessages.h"
#include "support/WindowTest.h"
#include "ui/FlexGrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QSqlRecord>

namespace medvale::test {
namespace {

// Every password a person types on the way through the program's password paths.
const QStringList Typed = {
    "Init#Secret1",   // medvale-admin init
    "First#Secret2",  // the first start's prompt
    "Legacy#Secret3", // an older database's user, logging in
    "Wrong#Secret4",  // a mistyped administrator password
    "Desk#Secret5",   // a new user made in the management section
    "Admin#Secret6",  // the administrator tab
    "Admin#Secret7",  // "Change Password" after a management login
    "Desk#Secret8",   // "Change Password" of a user
};

// The forms a password could be written in: its text, its UTF-16 bytes, and the Base64 of those.
QList<QByteArray> Forms(const QString& password) {
    // Bytes of the UTF-16 code units in host order, two per unit, so "Ab" yields 4 bytes.
    const QByteArray utf16(reinterpret_cast<const char*>(password.utf16()), password.size() * 2);
    return {password.toUtf8(), utf16, EncodeBase64(password).toUtf8()};
}

// Where any typed password appears in the bytes.
QStringList Leaks(const QByteArray& bytes, const QString& where) {
    // Every typed password is sought in every form, the mistyped one included, and each hit is
    // reported as "where: password".
    QStringList leaks;
    for (const QString& password : Typed)
        for (const QByteArray& form : Forms(password))
            if (bytes.contains(form))
                leaks << where + ": " + password;
    return leaks;
}

// One clinic's database and base folder, made by medvale-admin, taken through every place where a
// password is typed.
class PasswordTrailTest : public DatabaseTest {
protected:
    void TearDown() override {
        // The window is reset before the session it was built on, and both before the maintenance
        // connection drops the database.
        window.reset();
        clinic.reset();
        if (backend() == Backend::Postgres && !databaseName.isEmpty()) {
            // PostgreSQL cannot drop the database a connection is using, so the drop runs from a
            // connection to "postgres", and WITH (FORCE) ends any connections still open on it.
            ConnectionSpec maintenance = databaseSpec();
            maintenance.database = "postgres";
            Session cleanup("CLEANUP", BaseFolder(QDir::tempPath()));
            cleanup.open(maintenance);
            cleanup.Execute("DROP DATABASE IF EXISTS " + databaseName + " WITH (FORCE)");
        }
        DatabaseTest::TearDown();
    }

    BaseFolder site() const { return BaseFolder(scratch.path() + "/site"); }

    void init(const QString& password) {
        QStringList arguments{"init", "--base-folder", site().path()};
        // On Postgres the tool gets a database of its own, named with "_trail" after the test's,
        // and a saved login for it in the base folder, and the program runs as a client of that
        // server; otherwise "LOCAL" and "Server" stay as they are.
        if (backend() == Backend::Postgres) {
            const ConnectionSpec& connectionSpec = databaseSpec();
            databaseName = connectionSpec.database + "_trail";
            PostgresLogin{connectionSpec.user, connectionSpec.password, databaseName}.save(site());
            dataServer = QString("%1:%2").arg(connectionSpec.host).arg(connectionSpec.port);
            mode = "Client";
            arguments << "--server" << dataServer << "--database" << databaseName;
        }
        QProcess tool;
        tool.start(MEDVALE_ADMIN_TOOL, arguments);
        // The password goes to the tool's standard input with a newline, and closing the channel
        // ends that input; the tool has two minutes to finish and must exit with 0.
        tool.write((password + "\n").toUtf8());
        tool.closeWriteChannel();
        ASSERT_TRUE(tool.waitForFinished(120000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }

    void startProgram() {
        // The workstation's mode and data server are written to the local files before the session
        // and window are made from them, and the admin screens are registered before the login
        // screen opens.
        files = std::make_unique<LocalFiles>(site(), "WS-1");
        files->saveWorkstationMode(mode);
        files->saveDataServer(dataServer);
        clinic = std::make_unique<Session>("WS-1", site());
        window = std::make_unique<shell::MainWindow>(*clinic, *files, false);
        admin::RegisterAdminScreens(window->screens());
        window->screens().open("frmLogin2");
    }

    shell::LoginScreen& loginScreen() { return LoginScreenOf(*window); }
    void login(const QString& number, const QString& name, const QString& password) {
        LogIn(loginScreen(), number, name, password);
    }
    ui::Screen* open(const QString& name) { return window->screens().find(name); }
    void type(const QObject* screen, const char* field, const QString& text) {
        Child<QLineEdit>(screen, field)->setText(text);
    }
    void click(const QObject* screen, const char* button) { Child<QAbstractButton>(screen, button)->click(); }

    QStringList cellLeaks() {
        QStringList leaks;
        QStringList tables;
        // Table names are collected first, and each table is then read with its own query.
        QSqlQuery names = clinic->Execute(clinic->dialect().tablesQuery());
        while (names.next())
            tables << names.value(0).toString();
        for (const QString& table : tables) {
            QSqlQuery rows = clinic->Execute("SELECT * FROM " + table);
            while (rows.next())
                for (int column = 0; column < rows.record().count(); ++column) {
                    const QVariant value = rows.value(column);
                    // Byte columns are searched as stored, and every other value as UTF-8 text.
                    const QByteArray bytes = value.typeId() == QMetaType::QByteArray
                                                 ? value.toByteArray()
                                                 : value.toString().toUtf8();
                    leaks << Leaks(bytes, table + "." + rows.record().fieldName(column));
                }
        }
        return leaks;
    }

    QStringList fileLeaks() const {
        QStringList leaks;
        // Hidden files and subfolders are searched too, and each file found must open.
        QDirIterator files(site().path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            leaks << Leaks(file.readAll(), file.fileName());
        }
        return leaks;
    }

    QTemporaryDir scratch;
    QString databaseName;
    // Defaults for a local database; `init` replaces them on Postgres.
    QString dataServer = "LOCAL";
    QString mode = "Server";
    ScriptedMessages messages;
    std::unique_ptr<LocalFiles> files;
    std::unique_ptr<Session> clinic;
    std::unique_ptr<shell::MainWindow> window;
};

TEST_P(PasswordTrailTest, NoTypedPasswordIsWrittenAnywhere) {
    init(Typed[0]);
    startProgram();

    // The first start of a database whose administrator password is not set yet.
    clinic->open(Session::ConnectionFor(mode == "Server", dataServer, site()));
    // Clearing the administrator's password and the first Info row sends the next login down the
    // first-start path, where the prompt supplies the new password.
    clinic->Execute("UPDATE Users SET PW = NULL WHERE UID = 0");
    clinic->Execute("UPDATE Info SET Valu1 = NULL WHERE SNO = 1");
    loginScreen().setFirstPasswordPrompt([] { return std::optional<QString>(Typed[1]); });
    login("0", "admin", "");
    ASSERT_EQ(clinic->values().currentUserId, 0);

    // A user an older program stored with a plain password logs in.
    clinic->Execute("INSERT INTO Users (UID, Name, PW, Act) VALUES (?, ?, ?, 1)",
                    {41, "Old Timer", Typed[2]});
    for (int section = 1; section <= SectionCount; ++section)
        clinic->Execute("INSERT INTO UsrRight (UID, Sect) VALUES (?, ?)", {41, section});
    window->LogOff();
    login("41", "Old Timer", Typed[2]);
    ASSERT_EQ(clinic->values().currentUserId, 41);

    // The management section: a mistyped password, then the right one; a new user; a new
    // administrator password.
    click(&loginScreen(), "Command888");
    ui::Screen* admin = open("frmAdmin");
    ASSERT_NE(admin, nullptr);
    for (const QString& password : {Typed[3], Typed[1]}) {
        type(admin, "EnterPassword", password);
        click(admin, "Login");
    }
    ASSERT_TRUE(clinic->values().administratorLogin);
    type(admin, "UserName", "Desk Clerk");
    // The new user's password is typed with its characters shown, and even so it must not be
    // written anywhere.
    Child<QCheckBox>(admin, "ShowCharacters")->setChecked(true);
    type(admin, "Password", Typed[4]);
    click(admin, "SaveUser");
    // The number the screen gave the new user, used for that user's login below.
    const QString clerk = Child<QLineEdit>(admin, "UserNumber")->text();
    type(admin, "OldPassword", Typed[1]);
    type(admin, "NewPassword", Typed[5]);
    type(admin, "ConfirmPassword", Typed[5]);
    click(admin, "SaveAdministratorPassword");
    // The administrator password now checks against the new one.
    ASSERT_TRUE(admin::AdministratorLogin(*clinic).check(Typed[5]));

    // "Change Password" after the management login, and of a user.
    const auto changePassword = [&](const QString& previous, const QString& next) {
        // The screen is reached through the menu command, as a person would reach it.
        window->runCommand(*FindCommand(CommandPlace::Menu, "Change User Login"));
        ui::Screen* screen = open("frmChangePW");
        ASSERT_NE(screen, nullptr);
        type(screen, "PreviousPassword", previous);
        type(screen, "NewPassword", next);
        type(screen, "ConfirmPassword", next);
        click(screen, "Save");
        Child<QAbstractButton>(screen, "Close")->click();
    };
    changePassword(Typed[5], Typed[6]);
    ASSERT_TRUE(admin::AdministratorLogin(*clinic).check(Typed[6]));
    window->LogOff();
    login(clerk, "Desk Clerk", Typed[4]);
    ASSERT_EQ(QString::number(clinic->values().currentUserId), clerk);
    changePassword(Typed[4], Typed[7]);
    window->LogOff();
    login(clerk, "Desk Clerk", Typed[7]);
    ASSERT_EQ(QString::number(clinic->values().currentUserId), clerk);

    // Cells are searched while the session is open; the window and session are closed before the
    // files are read, so whatever they write on closing is searched too.
    const QStringList inCells = cellLeaks();
    EXPECT_TRUE(inCells.isEmpty()) << inCells.join('\n').toStdString();
    window.reset();
    clinic.reset();
    const QStringList inFiles = fileLeaks();
    EXPECT_TRUE(inFiles.isEmpty()) << inFiles.join('\n').toStdString();
}

MEDVALE_ON_BOTH_BACKENDS(PasswordTrailTest);

} // namespace
} // namespace medvale::test
