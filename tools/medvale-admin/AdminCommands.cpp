/*
 * Carries out the administration commands on a database. RunAdminCommand picks a handler by
 * command name. Each handler resolves the target connection with TargetOf and, except Restore,
 * opens a Session on it with Open. Problems are thrown rather than returned: CommandFailed from
 * here, and BackupError and DatabaseError from the calls. The dispatcher turns each of these into
 * one "medvale-admin: " line on err and exit code 1. Upgrade and Check also return 1 by themselves
 * when the work is incomplete or problems are found.
 */
#include "AdminCommands.h"

#include "admin/AdministratorPassword.h"
#include "admin/DatabaseBackup.h"
#include "admin/DatabaseCheck.h"
#include "admin/DatabaseRestore.h"
#include "admin/DemoClinic.h"
#include "admin/PostgresTools.h"
#include "core/DataServer.h"
#include "database/NewDatabase.h"
#include "database/SchemaUpgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace medvale::admin {

namespace {

// A failure the administrator must see; the command ends with exit code 1.
struct CommandFailed {
    // Printed after the "medvale-admin: " prefix by RunAdminCommand.
    QString message;
};

BaseFolder BaseFolderOf(const AdminOptions& options) {
    // An empty --base-folder means the folder BaseFolder::locate() finds.
    return options.baseFolder.isEmpty() ? BaseFolder::locate() : BaseFolder(options.baseFolder);
}

ConnectionSpec TargetOf(const AdminOptions& options) {
    // Only the mode text "Server" turns on server login; the parser admits only "Client" and
    // "Server".
    ConnectionSpec connectionSpec =
        Session::ConnectionFor(options.mode == "Server", options.server, BaseFolderOf(options));
    if (connectionSpec.backend == Backend::Postgres) {
        // --database overrides the name from the connection settings only for PostgreSQL; for
        // SQLite it is ignored.
        if (!options.database.isEmpty())
            connectionSpec.database = options.database;
        if (!IsPlainDatabaseName(connectionSpec.database))
            throw CommandFailed{
                QString("\"%1\" is not a usable database name.").arg(connectionSpec.database)};
    }
    return connectionSpec;
}

std::unique_ptr<Session> Open(const AdminOptions& options, const ConnectionSpec& connectionSpec) {
    auto session = std::make_unique<Session>(LocalComputerName(), BaseFolderOf(options));
    session->open(connectionSpec);
    return session;
}

QString ReadPassword(const AdminOptions& options, QTextStream& in) {
    QString password;
    // An absent file name or "-" reads the first line of `in`; otherwise the first line of the
    // named file is used.
    if (options.passwordFile.isEmpty() || options.passwordFile == "-") {
        password = in.readLine();
    } else {
        QFile file(options.passwordFile);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            throw CommandFailed{QString("The password file %1 cannot be read.").arg(options.passwordFile)};
        password = QString::fromUtf8(file.readLine());
    }
    // Strips every trailing CR and LF, so "secret\r\n" becomes "secret" before the password is
    // judged.
    while (password.endsWith('\n') || password.endsWith('\r'))
        password.chop(1);
    const QString problem = AdministratorPasswordProblem(password);
    if (!problem.isEmpty())
        throw CommandFailed{problem};
    return password;
}

int Init(const AdminOptions& options, QTextStream& out, QTextStream& in) {
    ConnectionSpec connectionSpec = TargetOf(options);
    // The password is read and judged before any database is created, so a refused password leaves
    // nothing behind.
    const QString password = ReadPassword(options, in);
    if (connectionSpec.backend == Backend::Sqlite) {
        if (QFile::exists(connectionSpec.sqlitePath))
            throw CommandFailed{QString("The database %1 exists already; it is not overwritten.")
                                    .arg(connectionSpec.sqlitePath)};
        // The path "." stands for the base folder itself, which must exist before SQLite can
        // create its file in it.
        if (!BaseFolderOf(options).ensureFolder("."))
            throw CommandFailed{
                QString("The base folder %1 cannot be created.").arg(BaseFolderOf(options).path())};
        connectionSpec.createIfMissing = true;
    } else {
        CreatePostgresDatabase(connectionSpec);
    }
    // If creating the layout or setting the password throws, the SQLite file is removed so a later
    // init does not meet an existing file, and the exception goes on to RunAdminCommand.
    try {
        auto session = Open(options, connectionSpec);
        schema::CreateNewDatabase(*session);
        SetAdministratorPassword(*session, password);
    } catch (...) {
        if (connectionSpec.backend == Backend::Sqlite)
            QFile::remove(connectionSpec.sqlitePath);
        throw;
    }
    out << "Created the database "
        << (connectionSpec.backend == Backend::Sqlite ? connectionSpec.sqlitePath : connectionSpec.database)
        << ".\n";
    return 0;
}

int Upgrade(const AdminOptions& options, QTextStream& out, QTextStream& err) {
    auto session = Open(options, TargetOf(options));
    // Every failure is printed, even when some steps succeeded, before the outcome decides the
    // exit code.
    const schema::UpgradeOutcome outcome = schema::UpgradeSchema(*session, true);
    for (const QString& failure : outcome.failures)
        err << failure << '\n';
    if (!outcome.complete())
        return 1;
    out << "The database is up to date.\n";
    return 0;
}

int Check(const AdminOptions& options, QTextStream& out, QTextStream& err) {
    auto session = Open(options, TargetOf(options));
    const CheckReport report = CheckDatabase(*session);
    // One line per table, its name and row count separated by a tab, on `out`; the problems go to
    // `err`.
    for (const auto& [table, rows] : report.rowCounts)
        out << table << '\t' << rows << '\n';
    for (const QString& problem : report.problems)
        err << problem << '\n';
    out << (report.ok() ? "The database is sound.\n" : "The database has problems (listed above).\n");
    return report.ok() ? 0 : 1;
}

int Demo(const AdminOptions& options, QTextStream& out) {
    auto session = Open(options, TargetOf(options));
    FillDemoClinic(*session);
    out << "The demo clinic is in place.\n";
    return 0;
}

int Backup(const AdminOptions& options, QTextStream& out) {
    // The parser makes sure that backup has exactly one argument, so first() always has an
    // argument to return.
    const QString folder = options.arguments.first();
    if (!QFileInfo(folder).isDir())
        throw CommandFailed{QString("The backup folder %1 does not exist.").arg(folder)};
    auto session = Open(options, TargetOf(options));
    const BackupResult result = DatabaseBackup(*session).backup(folder, QDateTime::currentDateTime());
    // Adds the row counts of all tables into the total shown next to the table count.
    qint64 rows = 0;
    for (const auto& entry : result.rowCounts)
        rows += entry.second;
    out << "Wrote and verified " << result.file << " (" << result.rowCounts.size() << " tables, " << rows
        << " rows).\n";
    return 0;
}

int Restore(const AdminOptions& options, QTextStream& out) {
    // Restore opens no session; RestoreBackup gets only the target description.
    const ConnectionSpec target = TargetOf(options);
    RestoreBackup(options.arguments.first(), target,
                  options.unverified ? LegacyBackups::RestoreUnchecked : LegacyBackups::Refuse);
    out << "Restored " << options.arguments.first() << " into "
        << (target.backend == Backend::Sqlite ? target.sqlitePath : target.database) << ".\n";
    return 0;
}

} // namespace

int RunAdminCommand(const AdminOptions& options, QTextStream& out, QTextStream& err, QTextStream& in) {
    try {
        if (options.command == "init")
            return Init(options, out, in);
        if (options.command == "upgrade")
            return Upgrade(options, out, err);
        if (options.command == "check")
            return Check(options, out, err);
        if (options.command == "demo")
            return Demo(options, out);
        if (options.command == "backup")
            return Backup(options, out);
        // Any other command goes to Restore, since ParseAdminOptions lets only the six known
        // commands through. Exceptions of other types are not caught here.
        return Restore(options, out);
    } catch (const CommandFailed& failure) {
        err << "medvale-admin: " << failure.message << '\n';
    } catch (const BackupError& error) {
        err << "medvale-admin: " << error.reason() << '\n';
    } catch (const DatabaseError& error) {
        err << "medvale-admin: " << error.description() << '\n';
    }
    return 1;
}

} // namespace medvale::admin
