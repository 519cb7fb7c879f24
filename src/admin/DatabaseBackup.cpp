/*
 * Writes a backup of a live database as one checked file. backup checks the folder and names the
 * file. copySqlite or copyPostgres then fills a temporary data file from one snapshot and takes
 * the row counts from that same snapshot. WriteBackupFile wraps the data with its manifest, and
 * VerifyBackup reads the result back as a restore would. A file that fails the read-back is
 * deleted, so only a verified backup keeps the dated name.
 */
#include "admin/DatabaseBackup.h"

#include "admin/BackupChecks.h"
#include "admin/PostgresTools.h"
#include "core/QueryHelpers.h"
#include "core/ServerVersion.h"
#include "database/Migrations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QTemporaryFile>

#include <sqlite3.h>

namespace medvale::admin {

namespace {

// Ends a read snapshot however the backup leaves.
class ReadSnapshot {
public:
    // The constructor starts the transaction and the destructor commits it. This keeps the row
    // counts and the copy inside one snapshot and ends it even when a step throws.
    ReadSnapshot(Session& session, const QString& begin)
        : session_(session) {
        session_.Execute(begin);
    }
    ~ReadSnapshot() {
        // A failed COMMIT is swallowed: the destructor may run while a BackupError is unwinding,
        // and throwing again there would terminate the program.
        try {
            session_.Execute("COMMIT");
        } catch (const DatabaseError&) {
            // Only reads happened: nothing to keep.
        }
    }

private:
    Session& session_;
};

// The online backup API needs the raw sqlite3 connection behind the Qt driver. A handle of any
// other type raises a BackupError rather than a bad cast.
sqlite3* SqliteHandle(Session& session) {
    const QVariant handle = session.database().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw BackupError("The embedded database's handle is not available for a backup.");
    return *static_cast<sqlite3* const*>(handle.constData());
}

// Reads a written backup back as a restore would, and checks that its data holds the rows its
// manifest records and that those are the rows counted in the snapshot.
void VerifyBackup(const QString& file, const BackupManifest& written) {
    // Two count checks: the manifest read back must match the one written, and the rows found in
    // the extracted data must match that manifest.
    const CheckedBackup backup = CheckBackupFile(file, written.backend);
    CheckCounts(written.rowCounts, backup.manifest.rowCounts, file);
    // The extracted data goes into the backup's own folder and is deleted when the QTemporaryFile
    // goes out of scope.
    QTemporaryFile data(QFileInfo(file).absolutePath() + "/MDV_Backup_XXXXXX.check");
    if (!data.open())
        throw BackupError(QString("The backup %1 cannot be read back into the folder.").arg(file));
    ExtractBackupData(backup, data);
    data.close();
    const RowCounts found = written.backend == Backend::Sqlite ? VerifySqliteFile(data.fileName(), file)
                                                               : CountArchiveRows(data.fileName());
    CheckCounts(backup.manifest.rowCounts, found, file);
}

} // namespace

// Table names are all read before any count query runs. Keys are lower-cased, so a table matches
// however the backend spells its name.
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
    // The name comes from the server version and the time. An existing file with that name is
    // refused rather than overwritten.
    const QString file = QDir(folder).absoluteFilePath(BackupFileName(DetectServerVersion(session_), when));
    if (QFile::exists(file))
        throw BackupError(QString("The backup file %1 exists already.").arg(file));
    // The data is first written to a temporary file in the target folder. It is closed here so the
    // copy routines can open it by name, and QTemporaryFile still removes it when backup returns.
    QTemporaryFile data(QDir(folder).absoluteFilePath("MDV_Backup_XXXXXX.data"));
    if (!data.open())
        throw BackupError(QString("The backup folder %1 cannot be written.").arg(folder));
    data.close();

    BackupManifest manifest;
    manifest.backend = session_.dialect().isSqlite() ? Backend::Sqlite : Backend::Postgres;
    manifest.programVersion = MEDVALE_VERSION;
    manifest.made = when;
    if (manifest.backend == Backend::Sqlite)
        copySqlite(data.fileName(), manifest);
    else
        copyPostgres(data.fileName(), manifest);
    // WriteBackupFile returns the manifest as it was written, and that is what the read-back is
    // checked against.
    manifest = WriteBackupFile(file, manifest, data.fileName());
    try {
        VerifyBackup(file, manifest);
    } catch (const BackupError& error) {
        // Deleting the failed file keeps it from holding the dated name, which a later run would
        // refuse as already existing.
        QFile::remove(file);
        throw BackupError(error.reason() + " The backup was removed.");
    }
    return {file, manifest.rowCounts};
}

void DatabaseBackup::copySqlite(const QString& dataFile, BackupManifest& manifest) {
    ReadSnapshot snapshot(session_, "BEGIN");
    manifest.rowCounts = CountRows(session_);
    manifest.schemaVersion = schema::RecordedSchemaVersion(session_);
    sqlite3* target = nullptr;
    // sqlite3_open may return a connection even when it fails, so the target is closed on this
    // path as well.
    if (sqlite3_open(QFile::encodeName(dataFile).constData(), &target) != SQLITE_OK) {
        sqlite3_close(target);
        throw BackupError(QString("The backup's copy %1 cannot be created.").arg(dataFile));
    }
    // A step of -1 copies every page in one call, so the whole source is read inside the
    // transaction opened above.
    sqlite3_backup* copy = sqlite3_backup_init(target, "main", SqliteHandle(session_), "main");
    const int stepped = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(target);
    const int finished = copy ? sqlite3_backup_finish(copy) : SQLITE_ERROR;
    // The message is read before the target is closed, because closing frees the connection the
    // message belongs to.
    const QString reason = QString::fromUtf8(sqlite3_errmsg(target));
    sqlite3_close(target);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK)
        throw BackupError(QString("The backup could not be written: %1").arg(reason));
}

void DatabaseBackup::copyPostgres(const QString& dataFile, BackupManifest& manifest) {
    // The repeatable-read transaction exports its snapshot so that pg_dump, running as a separate
    // process, sees exactly the rows counted here. The snapshot lasts only while this transaction
    // is open, and ReadSnapshot keeps it open until the function returns.
    ReadSnapshot snapshot(session_, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    QSqlQuery exported = session_.Execute("SELECT pg_export_snapshot()");
    if (!exported.next())
        throw BackupError("The database did not export a snapshot for the backup.");
    const QString snapshotId = exported.value(0).toString();
    manifest.rowCounts = CountRows(session_);
    manifest.schemaVersion = schema::RecordedSchemaVersion(session_);
    RunPostgresTool("pg_dump", session_.connectionSpec(),
                    {"--format=custom", "--no-owner", "--no-privileges", "--snapshot=" + snapshotId,
                     "--file=" + dataFile, "--dbname=" + session_.connectionSpec().database});
}

} // namespace medvale::admin
