/*
 * Restores a backup into a new database by one of two routes. Checked files pass through
 * CheckBackupFile and must end with the row counts their manifest records; legacy files get the
 * checks they allow. An embedded target is built in a temporary file that takes the database's
 * name only after checking. A server target is created first and dropped again if filling or
 * counting fails.
 */
#include "admin/DatabaseRestore.h"

#include "admin/BackupChecks.h"
#include "admin/PostgresTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace medvale::admin {

namespace {

void RefuseExistingFile(const QString& path) {
    if (QFile::exists(path))
        throw BackupError(QString("The database %1 exists already; it is not overwritten.").arg(path));
}

// Writes the embedded database through a temporary file beside it, which `fill` fills and `check`
// checks; only a checked file takes the database's name.
template <typename Fill, typename Check>
void PlaceSqliteFile(const ConnectionSpec& target, Fill fill, Check check) {
    // The target is refused before anything is written and again just before the rename, since
    // another process may create it while the copy is being filled.
    RefuseExistingFile(target.sqlitePath);
    QDir().mkpath(QFileInfo(target.sqlitePath).absolutePath());
    QTemporaryFile copy(target.sqlitePath + ".restoring-XXXXXX");
    if (!copy.open())
        throw BackupError(QString("The database %1 cannot be written.").arg(target.sqlitePath));
    fill(copy);
    copy.close();
    check(copy.fileName());
    RefuseExistingFile(target.sqlitePath);
    // QFile::rename does not overwrite an existing file, so a target that appears after the second
    // check also ends here.
    if (!QFile::rename(copy.fileName(), target.sqlitePath))
        throw BackupError(QString("The database %1 cannot be written.").arg(target.sqlitePath));
    // Auto-remove is turned off only after a successful rename. Any throw before this point leaves
    // the temporary file to be deleted.
    copy.setAutoRemove(false);
}

// The reason a restore failed, followed by what became of the database it had created.
QString RemoveCreated(const ConnectionSpec& target, const QString& reason) {
    // A full stop is added when missing so the two sentences join. For example, "pg_restore
    // failed" becomes "pg_restore failed. The new database x was removed again."
    const QString failure = reason.endsWith('.') ? reason : reason + '.';
    try {
        DropPostgresDatabase(target);
        return QString("%1 The new database %2 was removed again.").arg(failure, target.database);
    } catch (const BackupError& error) {
        return QString("%1 The new database %2 could not be removed: %3")
            .arg(failure, target.database, error.reason());
    }
}

// Creates the target database and runs `fill` on it; when anything fails, the database goes again.
template <typename Fill> void FillNewPostgresDatabase(const ConnectionSpec& target, Fill fill) {
    CreatePostgresDatabase(target);
    try {
        // Both backup and database errors become one BackupError that also says whether the drop
        // succeeded.
        fill();
    } catch (const BackupError& error) {
        throw BackupError(RemoveCreated(target, error.reason()));
    } catch (const DatabaseError& error) {
        throw BackupError(RemoveCreated(target, error.description()));
    }
}

void RestoreChecked(const CheckedBackup& backup, const ConnectionSpec& target) {
    const RowCounts& expected = backup.manifest.rowCounts;
    if (target.backend == Backend::Sqlite) {
        PlaceSqliteFile(
            target, [&](QIODevice& copy) { ExtractBackupData(backup, copy); },
            [&](const QString& copy) {
                CheckCounts(expected, VerifySqliteFile(copy, backup.file), backup.file);
            });
        return;
    }
    // pg_restore reads from a path, so the archive is extracted to a temporary file first. This
    // happens before the database is created, so a broken archive fails with nothing to drop.
    QTemporaryFile archive;
    if (!archive.open())
        throw BackupError("No temporary file can be written for the restore.");
    ExtractBackupData(backup, archive);
    archive.close();
    FillNewPostgresDatabase(target, [&] {
        RunPostgresTool("pg_restore", target,
                        {"--exit-on-error", "--single-transaction", "--no-owner", "--no-privileges",
                         "--dbname=" + target.database, archive.fileName()});
        // The counts are checked inside fill, so a mismatch also drops the new database.
        CheckCounts(expected, CountRowsOf(target), backup.file);
    });
}

// A file from before backups carried a header has no digest and no manifest: the embedded database
// gets its integrity check, a dump the completeness and row counts of its own text.
void RestoreLegacy(const QString& file, LegacyBackup kind, const ConnectionSpec& target) {
    // A legacy file's kind decides which backend it was made from, and it must match the target's
    // backend.
    const Backend made = kind == LegacyBackup::SqliteFile ? Backend::Sqlite : Backend::Postgres;
    if (made != target.backend)
        throw BackupError(QString("The file %1 was made from a %2 database and cannot be restored into %3.")
                              .arg(file, BackendName(made), BackendName(target.backend)));
    if (kind == LegacyBackup::SqliteFile) {
        // The source file is verified before the target is touched, and the copy is verified again
        // once written.
        VerifySqliteFile(file, file);
        PlaceSqliteFile(
            target,
            [&](QIODevice& copy) {
                QFile in(file);
                if (!in.open(QIODevice::ReadOnly))
                    throw BackupError(QString("The backup %1 cannot be read.").arg(file));
                while (!in.atEnd()) {
                    // The file is copied in 1 MiB chunks. An empty read before the end, or a short
                    // write, stops the restore.
                    const QByteArray chunk = in.read(1 << 20);
                    if (chunk.isEmpty() || copy.write(chunk) != chunk.size())
                        throw BackupError(QString("The backup %1 cannot be copied.").arg(file));
                }
            },
            [&](const QString& copy) { VerifySqliteFile(copy, file); });
        return;
    }
    // The expected counts are taken from the dump's own text before the database is created.
    const RowCounts expected = CountDumpRows(file);
    FillNewPostgresDatabase(target, [&] {
        RunPlainDump(file, target);
        CheckCounts(expected, CountRowsOf(target), file);
    });
}

} // namespace

void RestoreBackup(const QString& file, const ConnectionSpec& target, LegacyBackups legacy) {
    // Only RestoreUnchecked routes a legacy file to RestoreLegacy. With Refuse, every file, legacy
    // or not, goes to CheckBackupFile.
    const LegacyBackup kind = DetectLegacyBackup(file);
    if (legacy == LegacyBackups::RestoreUnchecked && kind != LegacyBackup::None)
        RestoreLegacy(file, kind, target);
    else
        RestoreChecked(CheckBackupFile(file, target.backend), target);
}

} // namespace medvale::admin
