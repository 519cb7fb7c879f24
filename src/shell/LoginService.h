#pragma once

#include "core/LocalFiles.h"
#include "core/Session.h"

#include <QByteArray>
#include <QString>

namespace medvale::shell {

// What the login screen holds when the user logs in.
struct LoginForm {
    QString modeLabel;
    QString dataServer;
    QString userNumber;
    QString userName;
    QString password;
    // The clinic name the login screen shows (its first clinic label).
    QString clinicLabel;
};

enum class LoginOutcome {
    LoggedIn,
    WrongCredentials,
    // A database this program created has no administrator password yet: ask for one first.
    AdministratorPasswordNeeded,
    // The user is signed in on this workstation already, in another program that still runs.
    AlreadySignedIn,
};

struct LoginResult {
    LoginOutcome outcome = LoginOutcome::WrongCredentials;
    bool rememberName = false;
    // The clinic's logo from the database; empty when none is stored.
    QByteArray logo;
    QStringList upgradeFailures;
};

// The rules of logging in: opening the session, checking the user, loading the rights, and the
// start-of-day work. Database failures reach the caller as DatabaseError.
class LoginService {
public:
    // `freshWorkstation`: this start found no local files yet, so a missing embedded database is
    // created instead of reported.
    LoginService(Session& session, const LocalFiles& files, bool freshWorkstation);

    LoginResult login(const LoginForm& form);
    // The management button: opens the session on the login screen's mode and server. False while
    // the database has no administrator password yet.
    bool openForManagement(QString modeLabel, const QString& dataServer);
    // This start found no local files and has not yet reached a database with an administrator
    // password (one it created, or one found in the base folder).
    bool firstStart() const { return freshWorkstation_; }
    // Sets the first administrator password of a new database (typed twice on the screen).
    void setFirstAdministratorPassword(const QString& password);

private:
    void openSession(LoginForm form);
    bool checkUser(const LoginForm& form);
    void forgetUser();
    void runDailyMaintenance();
    void writeClinicHeader();

    Session& session_;
    const LocalFiles& files_;
    bool freshWorkstation_;
};

} // namespace medvale::shell
