#pragma once

#include "core/SqlDialect.h"

#include <map>
#include <stdexcept>

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QString>

namespace medvale::admin {

// Rows per base table, by lower-case table name.
using RowCounts = std::map<QString, qint64>;

// A backup that could not be made, verified or restored; the text says why.
class BackupError : public std::runtime_error {
public:
    explicit BackupError(const QString& reason)
        : std::runtime_error(reason.toStdString())
        , reason_(reason) {}
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

// The version of the backup file's layout this program writes and reads.
inline constexpr int BackupFormatVersion = 1;

// What a backup holds, written as JSON into its header.
struct BackupManifest {
    Backend backend = Backend::Sqlite;
    int schemaVersion = 0;
    QString programVersion;
    QDateTime made;
    RowCounts rowCounts;
    qint64 dataSize = 0;
    QByteArray dataSha256; // lower-case hex
};

// The header of a backup file, three lines: "MEDVALE-BACKUP <format version>", the manifest as one
// line of JSON, and "sha256 <hex>" over the first two lines, so that a changed byte anywhere in the
// header is found. The data follows the header: the SQLite file or a custom-format dump.
QByteArray EncodeBackupHeader(const BackupManifest& manifest, int formatVersion = BackupFormatVersion);

// A backup file whose header and data passed every check.
struct CheckedBackup {
    QString file;
    BackupManifest manifest;
    qint64 dataOffset = 0;
};

// Reads and checks a backup file before anything is made from it: its header, its data's size and
// SHA-256, that it comes from the `target` backend and from a program no newer than this one.
// Throws BackupError saying what is wrong.
CheckedBackup CheckBackupFile(const QString& file, Backend target);

// Writes the header of `manifest` and then the content of `dataFile` into the new file `file`;
// returns the manifest with the data's size and digest filled in. Throws BackupError.
BackupManifest WriteBackupFile(const QString& file, BackupManifest manifest, const QString& dataFile);

// Copies the data of a checked backup into `out`, hashing it again on the way: the file may have
// changed since it was checked. Throws BackupError.
void ExtractBackupData(const CheckedBackup& backup, QIODevice& out);

// Files written before backups carried a header: the bare SQLite file, or a plain-text dump.
enum class LegacyBackup { None, SqliteFile, PostgresScript };
LegacyBackup DetectLegacyBackup(const QString& file);

} // namespace medvale::admin
