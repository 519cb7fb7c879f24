/*
 * Drives PostgreSQL's command-line programs and the server's maintenance SQL for backup and
 * restore. RunProgram finds a program under the newest installed version, runs it to the end, and
 * turns a failed start, a crash or a nonzero exit into BackupError carrying the program's error
 * output. RunPostgresTool puts the connection options in front of it. CountDumpRows counts rows
 * per table in a plain dump, and CountArchiveRows first turns a custom-format archive into such a
 * dump. Creating and dropping a database go through OnServerOf, which checks the name and connects
 * to the postgres database instead.
 */
#include "admin/PostgresTools.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextStream>

namespace medvale::admin {

namespace {

const QString PostgresPrograms = "/usr/lib/postgresql";

// The program of the newest PostgreSQL installed in its fixed place; never looked up in PATH.
QString ProgramPath(const QString& program) {
    QStringList versions = QDir(PostgresPrograms).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    // Newest first by numeric compare, so folders 9.6, 13 and 16 are tried as 16, 13, 9.6, where a
    // plain text compare would put 9.6 first. A version folder without the program is passed over
    // for the next one.
    std::sort(versions.begin(), versions.end(),
              [&](const QString& a, const QString& b) { return numeric.compare(a, b) > 0; });
    for (const QString& version : versions) {
        const QString path = QString("%1/%2/bin/%3").arg(PostgresPrograms, version, program);
        if (QFileInfo(path).isExecutable())
            return path;
    }
    throw BackupError(
        QString("The PostgreSQL program %1 is not installed in %2.").arg(program, PostgresPrograms));
}

void RunProgram(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment) {
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(ProgramPath(program), arguments);
    if (!tool.waitForStarted())
        throw BackupError(QString("%1 could not be started.").arg(program));
    // No input is ever sent. Closing the channel lets a program that reads standard input see its
    // end instead of waiting, because the wait below has no time limit.
    tool.closeWriteChannel();
    tool.waitForFinished(-1);
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        throw BackupError(QString("%1 failed: %2")
                              .arg(program, QString::fromLocal8Bit(tool.readAllStandardError()).trimmed()));
}

// The lines a newer pg_dump writes around a plain dump to put psql into restricted mode and out again.
bool IsRestrictLine(const QByteArray& line) {
    // Matches a whole line holding restrict or unrestrict after a backslash, then one key, then an
    // optional line end. Latin-1 below turns any byte into a character, so every line converts.
    static const QRegularExpression restrict(R"(^\\(un)?restrict \S+\r?\n?$)");
    return restrict.match(QString::fromLatin1(line)).hasMatch();
}

// Runs `work` on the maintenance database of the server of `connectionSpec`, once its database name
// is known to be plain. Database errors become BackupError.
template <typename Work> void OnServerOf(const ConnectionSpec& connectionSpec, Work work) {
    if (!IsPlainDatabaseName(connectionSpec.database))
        throw BackupError(QString("\"%1\" is not a usable database name.").arg(connectionSpec.database));
    ConnectionSpec maintenance = connectionSpec;
    // PostgreSQL cannot drop the database a session is connected to, so the work runs from the
    // postgres database.
    maintenance.database = "postgres";
    Session server("ADMIN", BaseFolder(QDir::tempPath()));
    try {
        server.open(maintenance);
        work(server);
    } catch (const DatabaseError& error) {
        throw BackupError(error.description());
    }
}

} // namespace

void RunPostgresTool(const QString& program, const ConnectionSpec& connectionSpec,
                     const QStringList& arguments) {
    QStringList args;
    if (!connectionSpec.host.isEmpty())
        args << "--host=" + connectionSpec.host;
    args << "--port=" + QString::number(connectionSpec.port);
    if (!connectionSpec.user.isEmpty())
        args << "--username=" + connectionSpec.user;
    // With --no-password the program fails rather than prompts when the server wants a password it
    // was not given. The caller's arguments follow the connection options.
    args << "--no-password" << arguments;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!connectionSpec.password.isEmpty())
        environment.insert("PGPASSWORD", connectionSpec.password);
    RunProgram(program, args, environment);
}

RowCounts CountDumpRows(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        throw BackupError(QString("The backup %1 cannot be read.").arg(file));
    QTextStream lines(&in);
    // Captures the table name after an optional schema, without quotes: COPY public."Users" (UID,
    // Name) FROM stdin; gives users.
    static const QRegularExpression copyLine(R"re(^COPY (?:"?[^".\s]+"?\.)?"?([^"\s]+)"? )re");
    RowCounts counts;
    QString table;
    bool complete = false;
    while (!lines.atEnd()) {
        const QString line = lines.readLine();
        // A non-empty table means the loop is inside a COPY block, where every line up to the \.
        // terminator is one row.
        if (!table.isEmpty()) {
            if (line == "\\.")
                table.clear();
            else
                ++counts[table];
            continue;
        }
        const QRegularExpressionMatch match = copyLine.match(line);
        if (match.hasMatch()) {
            table = match.captured(1).toLower();
            // A table whose block holds no rows still appears, with 0; a table copied twice adds
            // up both blocks.
            counts[table] += 0;
        } else if (line.startsWith("-- PostgreSQL database dump complete")) {
            complete = true;
        }
    }
    // Without the closing footer, or when the file ends inside a COPY block, the dump was cut
    // short.
    if (!complete || !table.isEmpty())
        throw BackupError(QString("The backup %1 is unfinished or damaged.").arg(file));
    return counts;
}

RowCounts CountArchiveRows(const QString& archive) {
    // The temporary file is opened only to get a name, then closed so pg_restore can write it. It
    // is removed when script goes out of scope after counting.
    QTemporaryFile script;
    if (!script.open())
        throw BackupError("No temporary file can be written to read the backup's data.");
    script.close();
    RunProgram("pg_restore", {"--data-only", "--file=" + script.fileName(), archive},
               QProcessEnvironment::systemEnvironment());
    return CountDumpRows(script.fileName());
}

void RunPlainDump(const QString& dump, const ConnectionSpec& connectionSpec) {
    QFile in(dump);
    QTemporaryFile script;
    if (!in.open(QIODevice::ReadOnly) || !script.open())
        throw BackupError(QString("The backup %1 cannot be read.").arg(dump));
    const QByteArray key = QByteArray::number(QRandomGenerator::system()->generate64(), 16) +
                           QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    script.write("\\restrict " + key + "\n");
    // Every restrict or unrestrict line of the dump itself is dropped, so only the key written
    // above is in force.
    while (!in.atEnd()) {
        const QByteArray line = in.readLine();
        if (!IsRestrictLine(line))
            script.write(line);
    }
    if (!script.flush())
        throw BackupError(QString("The backup %1 cannot be prepared for psql.").arg(dump));
    // With ON_ERROR_STOP and one transaction, the first failing statement rolls the whole restore
    // back. --no-psqlrc keeps the user's psql startup file out.
    RunPostgresTool("psql", connectionSpec,
                    {"--no-psqlrc", "--quiet", "--set=ON_ERROR_STOP=1", "--single-transaction",
                     "--file=" + script.fileName(), "--dbname=" + connectionSpec.database});
}

bool IsPlainDatabaseName(const QString& name) {
    // One letter or underscore and up to 62 more, so 63 characters at most; clinic_db passes,
    // while 2db and my-db fail.
    static const QRegularExpression plain("^[A-Za-z_][A-Za-z0-9_]{0,62}$");
    return plain.match(name).hasMatch();
}

// Refused when pg_database already lists the name. template0 lets the new database take UTF8
// whatever the template's encoding, and the quoted name keeps its case.
void CreatePostgresDatabase(const ConnectionSpec& connectionSpec) {
    OnServerOf(connectionSpec, [&](Session& server) {
        if (server.Execute("SELECT 1 FROM pg_database WHERE datname = ?", {connectionSpec.database}).next())
            throw BackupError(QString("The database %1 exists already; it is not overwritten.")
                                  .arg(connectionSpec.database));
        // OnServerOf checked the name: CREATE DATABASE takes no bound name.
        server.Execute("CREATE DATABASE \"" + connectionSpec.database +
                       "\" ENCODING 'UTF8' TEMPLATE template0");
    });
}

// IF EXISTS makes a missing database no error, and WITH (FORCE) ends the other sessions connected
// to it first.
void DropPostgresDatabase(const ConnectionSpec& connectionSpec) {
    OnServerOf(connectionSpec, [&](Session& server) {
        // OnServerOf checked the name: DROP DATABASE takes no bound name.
        server.Execute("DROP DATABASE IF EXISTS \"" + connectionSpec.database + "\" WITH (FORCE)");
    });
}

} // namespace medvale::admin
