#include "shell/LoginService.h"

#include "admin/AdministratorPassword.h"
#include "core/Passwords.h"
#include "core/QueryHelpers.h"
#include "core/ServerVersion.h"
#include "core/Settings.h"
#include "database/NewDatabase.h"
#include "database/SchemaUpgrade.h"

#include <QFile>

namespace medvale::shell {

LoginService::LoginService(Session& session, const LocalFiles& files, bool freshWorkstation)
    : session_(session)
    , files_(files)
    , freshWorkstation_(freshWorkstation) {}

void LoginService::openSession(LoginForm form) {
    const ConnectionSpec target =
        Session::ConnectionFor(form.modeLabel == "Client", form.dataServer, session_.baseFolder());
    const bool createEmbedded =
        freshWorkstation_ && target.backend == Backend::Sqlite && !QFile::exists(target.sqlitePath);
    if (createEmbedded) {
        session_.baseFolder().ensureFolder(".");
        ConnectionSpec create = target;
        create.createIfMissing = true;
        session_.open(create);
        schema::CreateNewDatabase(session_);
        freshWorkstation_ = false;
    }
    session_.OpenConnection(form.modeLabel, form.dataServer);
}

LoginResult LoginService::login(const LoginForm& form) {
    LoginResult result;
    openSession(form);
    session_.values().serverVersionTag = DetectServerVersion(session_);
    files_.saveDataServer(form.dataServer);

    if (admin::NeedsFirstAdministratorPassword(session_)) {
        result.outcome = LoginOutcome::AdministratorPasswordNeeded;
        return result;
    }
    // A database with an administrator password is this workstation's from now on, whether it
    // created it or found it in its base folder (a restore, a copied-in site).
    freshWorkstation_ = false;
    if (!checkUser(form))
        return result;
    // Two programs of one user on one workstation would share, and clear, each other's work rows.
    if (!session_.claimSignIn(session_.values().currentUserId)) {
        forgetUser();
        result.outcome = LoginOutcome::AlreadySignedIn;
        return result;
    }

    files_.saveLastUser(form.userNumber, form.userName);
    files_.saveWorkstationMode(form.modeLabel.isEmpty() ? QString("Server") : form.modeLabel);
    const Settings settings(session_);
    if (form.clinicLabel == "MEDVALE")
        writeClinicHeader();
    result.upgradeFailures = schema::UpgradeSchema(session_, session_.serverMode()).failures;
    runDailyMaintenance();
    result.rememberName = settings.flag(cells::RememberUserName);
    result.logo = settings.read(cells::Logo).toByteArray();
    settings.writeWhenNull(cells::LoginMark, 2);
    if (form.modeLabel == "Client")
        writeClinicHeader();
    result.outcome = LoginOutcome::LoggedIn;
    return result;
}

bool LoginService::openForManagement(QString modeLabel, const QString& dataServer) {
    session_.OpenConnection(modeLabel, dataServer);
    return !admin::NeedsFirstAdministratorPassword(session_);
}

bool LoginService::checkUser(const LoginForm& form) {
    SessionValues& values = session_.values();
    values.administratorLogin = false;
    const qint64 userId = form.userNumber.trimmed().isEmpty() ? 0 : form.userNumber.trimmed().toLongLong();
    QSqlQuery user =
        session_.Execute("SELECT UID, Name, PW FROM Users WHERE UID = ? AND Name = ? AND Act = 1",
                         {userId, form.userName.trimmed()});
    const bool found = user.next();
    const PasswordCheck check =
        found ? CheckPassword(user.value(2), form.password, LegacyForm::PlainText) : PasswordCheck{};
    if (!check.matches) {
        forgetUser();
        return false;
    }
    const qint64 uid = user.value(0).toLongLong();
    const QString name = user.value(1).toString();
    user = QSqlQuery();
    if (check.needsUpgrade)
        session_.Execute("UPDATE Users SET PW = ? WHERE UID = ?", {HashPassword(form.password), uid});
    values.currentRights = UserRights(session_, uid);
    values.currentUserName = name;
    values.currentUserId = uid;
    return true;
}

void LoginService::forgetUser() {
    SessionValues& values = session_.values();
    values.currentUserId = -1;
    values.currentUserName.clear();
    values.currentRights = RightsMatrix();
}

// Once a day: the database's own upkeep (server mode only), the report work table and the Doctor #
// claims that saves which failed left behind (yesterday's are kept, for a save running over
// midnight); the date of the last run is kept in the settings. The upkeep is bounded so the first login of a
// day stays quick: SQLite samples a limited number of rows per index, and a PostgreSQL server analyses on its
// own.
void LoginService::runDailyMaintenance() {
    const Settings settings(session_);
    const QDate today = session_.clock().today();
    if (settings.date(cells::LastMaintenanceDate) == today)
        return;
    if (session_.serverMode()) {
        for (const QString& statement : session_.dialect().dailyUpkeep())
            session_.Execute(statement);
        session_.Execute("DELETE FROM TestRepMn");
    }
    session_.Execute("DELETE FROM DoctorNoClaims WHERE RgDate < ?", {today.addDays(-1)});
    settings.write(cells::LastMaintenanceDate, today.toString(Qt::ISODate));
}

void LoginService::writeClinicHeader() {
    const Settings settings(session_);
    files_.saveClinicHeader({settings.text(cells::ClinicName), settings.text(cells::ClinicAddress)});
}

void LoginService::setFirstAdministratorPassword(const QString& password) {
    if (!admin::NeedsFirstAdministratorPassword(session_))
        throw DatabaseError(DatabaseError::Kind::Statement, "The administrator password is set already.");
    admin::SetAdministratorPassword(session_, password);
}

} // namespace medvale::shell
