#include "admin/DatabaseBackup.h"

#include "admin/PostgresTools.h"
#include "core/QueryHelpers.h"
#include "core/ServerVersion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QTextStream>

#include <sqlite3.h>

namespace medvale::admin {

namespace {

// Ends a read snapshot however the backup leaves.
class ReadSnapshot {
public:
    ReadSnapshot(Session& session, const QString& begin)
        : session_(session) {
        session_.Execute(begin);
    }
    ~ReadSnapshot() {
        try {
            session_.Execute("COMMIT");
        } catch (const DatabaseError&) {
            // Only reads happened: nothing to keep.
        }
    }

private:
    Session& session_;
};

sqlite3* SqliteHandle(Session& session) {
    const QVariant handle = session.database().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw BackupError("The embedded database's handle is not available for a backup.");
    return *static_cast<sqlite3* const*>(handle.constData());
}

QString Describe(const RowCounts& expected, const RowCounts& found) {
    for (const auto& [table, rows] : expected) {
        const auto other = found.find(table);
        const qint64 copied = other == found.end() ? -1 : other->second;
        if (copied != rows)
            return QString("table %1 has %2 rows in the database but %3 in the copy")
                .arg(table)
                .arg(rows)
                .arg(copied < 0 ? QString("none") : QString::number(copied));
    }
    return "the copy holds tables the database does not";
}

void CheckCounts(const RowCounts& expected, const RowCounts& found, const QString& file) {
    if (expected != found)
        throw BackupError(
            QString("The backup %1 does not match the database: %2.").arg(file, Describe(expected, found)));
}

// Opens an embedded database file on its own connection and checks its integrity.
RowCounts VerifySqliteFile(const QString& file) {
    Session copy("BACKUP-CHECK", BaseFolder(QFileInfo(file).absolutePath()));
    ConnectionSpec connectionSpec;
    connectionSpec.sqlitePath = file;
    copy.open(connectionSpec);
    QSqlQuery check = copy.Execute("PRAGMA integrity_check");
    const QString verdict = check.next() ? check.value(0).toString() : QString();
    if (verdict != "ok")
        throw BackupError(QString("The backup %1 is damaged: %2").arg(file, verdict));
    return DatabaseBackup::CountRows(copy);
}

bool IsSqliteFile(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) && in.read(16) == QByteArray("SQLite format 3", 16);
}

} // namespace

RowCounts DatabaseBackup::CountRows(Session& session) {
    QStringList tables;
    QSqlQuery names = session.Execute(session.dialect().tablesQuery());
    while (names.next())
        tables << names.value(0).toString();
    RowCounts counts;
    for (const QString& table : tables)
        counts[table.toLower()] = CountRecords(session, table, {});
    return counts;
}

BackupResult DatabaseBackup::backup(const QString& folder, const QDateTime& when) {
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir())
        throw BackupError(QString("The backup folder \"%1\" does not exist.").arg(folder));
    const QString file = QDir(folder).absoluteFilePath(BackupFileName(DetectServerVersion(session_), when));
    if (QFile::exists(file))
        throw BackupError(QString("The backup file %1 exists already.").arg(file));
    return session_.dialect().isSqlite() ? backupSqlite(file) : backupPostgres(file);
}

BackupResult DatabaseBackup::backupSqlite(const QString& file) {
    BackupResult result{file, {}};
    {
        ReadSnapshot snapshot(session_, "BEGIN");
        result.rowCounts = CountRows(session_);
        sqlite3* target = nullptr;
        if (sqlite3_open(QFile::encodeName(file).constData(), &target) != SQLITE_OK) {
            sqlite3_close(target);
            throw BackupError(QString("The backup file %1 cannot be created.").arg(file));
        }
        sqlite3_backup* copy = sqlite3_backup_init(target, "main", SqliteHandle(session_), "main");
        const int stepped = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(target);
        const int finished = copy ? sqlite3_backup_finish(copy) : SQLITE_ERROR;
        const QString reason = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_close(target);
        if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
            QFile::remove(file);
            throw BackupError(QString("The backup could not be written: %1").arg(reason));
        }
    }
    CheckCounts(result.rowCounts, VerifySqliteFile(file), file);
    return result;
}

BackupResult DatabaseBackup::backupPostgres(const QString& file) {
    BackupResult result{file, {}};
    {
        ReadSnapshot snapshot(session_, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        QSqlQuery exported = session_.Execute("SELECT pg_export_snapshot()");
        if (!exported.next())
            throw BackupError("The database did not export a snapshot for the backup.");
        const QString snapshotId = exported.value(0).toString();
        result.rowCounts = CountRows(session_);
        RunPostgresTool("pg_dump", session_.connectionSpec(),
                        {"--format=plain", "--no-owner", "--no-privileges", "--snapshot=" + snapshotId,
                         "--file=" + file, "--dbname=" + session_.connectionSpec().database});
    }
    CheckCounts(result.rowCounts, CountDumpRows(file), file);
    return result;
}

void DatabaseBackup::restore(const QString& file, const ConnectionSpec& target) {
    if (!QFileInfo(file).isFile())
        throw BackupError(QString("The backup file %1 does not exist.").arg(file));
    const bool sqliteBackup = IsSqliteFile(file);
    if (sqliteBackup != (target.backend == Backend::Sqlite))
        throw BackupError(QString("The backup %1 was made from %2 and cannot be restored into %3.")
                              .arg(file, sqliteBackup ? "an embedded database" : "a PostgreSQL database",
                                   BackendName(target.backend)));
    if (sqliteBackup) {
        if (QFile::exists(target.sqlitePath))
            throw BackupError(
                QString("The database %1 exists already; it is not overwritten.").arg(target.sqlitePath));
        VerifySqliteFile(file);
        QDir().mkpath(QFileInfo(target.sqlitePath).absolutePath());
        if (!QFile::copy(file, target.sqlitePath))
            throw BackupError(QString("The database %1 cannot be written.").arg(target.sqlitePath));
        return;
    }
    const RowCounts expected = CountDumpRows(file);
    CreatePostgresDatabase(target);
    RunPostgresTool("psql", target,
                    {"--no-psqlrc", "--quiet", "--set=ON_ERROR_STOP=1", "--single-transaction",
                     "--file=" + file, "--dbname=" + target.database});
    Session restored("RESTORE-CHECK", BaseFolder(QDir::tempPath()));
    restored.open(target);
    CheckCounts(expected, CountRows(restored), file);
}

} // namespace medvale::admin
