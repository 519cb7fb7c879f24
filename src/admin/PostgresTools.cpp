#include "admin/PostgresTools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>

namespace medvale::admin {

namespace {

QString FindProgram(const QString& program) {
    const QString versioned = "/usr/lib/postgresql/15/bin/" + program;
    if (QFile::exists(versioned))
        return versioned;
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        throw BackupError(QString("The PostgreSQL program %1 is not installed.").arg(program));
    return found;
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
    args << "--no-password" << arguments;

    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!connectionSpec.password.isEmpty())
        env.insert("PGPASSWORD", connectionSpec.password);
    tool.setProcessEnvironment(env);
    tool.start(FindProgram(program), args);
    if (!tool.waitForStarted())
        throw BackupError(QString("%1 could not be started.").arg(program));
    tool.closeWriteChannel();
    tool.waitForFinished(-1);
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        throw BackupError(QString("%1 failed: %2")
                              .arg(program, QString::fromLocal8Bit(tool.readAllStandardError()).trimmed()));
}

RowCounts CountDumpRows(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        throw BackupError(QString("The backup %1 cannot be read.").arg(file));
    QTextStream lines(&in);
    static const QRegularExpression copyLine(R"re(^COPY (?:"?[^".\s]+"?\.)?"?([^"\s]+)"? )re");
    RowCounts counts;
    QString table;
    bool complete = false;
    while (!lines.atEnd()) {
        const QString line = lines.readLine();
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
            counts[table] += 0;
        } else if (line.startsWith("-- PostgreSQL database dump complete")) {
            complete = true;
        }
    }
    if (!complete || !table.isEmpty())
        throw BackupError(QString("The backup %1 is unfinished or damaged.").arg(file));
    return counts;
}

bool IsPlainDatabaseName(const QString& name) {
    static const QRegularExpression plain("^[A-Za-z_][A-Za-z0-9_]{0,62}$");
    return plain.match(name).hasMatch();
}

void CreatePostgresDatabase(const ConnectionSpec& connectionSpec) {
    if (!IsPlainDatabaseName(connectionSpec.database))
        throw BackupError(QString("\"%1\" is not a usable database name.").arg(connectionSpec.database));
    ConnectionSpec maintenance = connectionSpec;
    maintenance.database = "postgres";
    Session server("ADMIN", BaseFolder(QDir::tempPath()));
    try {
        server.open(maintenance);
        if (server.Execute("SELECT 1 FROM pg_database WHERE datname = ?", {connectionSpec.database}).next())
            throw BackupError(QString("The database %1 exists already; it is not overwritten.")
                                  .arg(connectionSpec.database));
        // The name was checked above: CREATE DATABASE takes no bound name.
        server.Execute("CREATE DATABASE \"" + connectionSpec.database +
                       "\" ENCODING 'UTF8' TEMPLATE template0");
    } catch (const DatabaseError& error) {
        throw BackupError(error.description());
    }
}

} // namespace medvale::admin
