#pragma once

#include "admin/BackupFile.h"
#include "core/Session.h"

#include <QDateTime>
#include <QString>

namespace medvale::admin {

struct BackupResult {
    QString file;
    RowCounts rowCounts;
};

// Consistent copies of a database that is in use, written as one backup file: a checked header, then
// the embedded database's file (through SQLite's online backup) or a custom-format dump of an exported
// snapshot. The row counts of the manifest are taken in the same snapshot the copy is made from.
class DatabaseBackup {
public:
    explicit DatabaseBackup(Session& session)
        : session_(session) {}

    // Writes the backup into `folder` under its dated name, then reads it back through the checks a
    // restore makes; a backup that fails them is removed. Throws BackupError.
    BackupResult backup(const QString& folder, const QDateTime& when);

    // The rows of every base table of the session's database.
    static RowCounts CountRows(Session& session);

private:
    void copySqlite(const QString& dataFile, BackupManifest& manifest);
    void copyPostgres(const QString& dataFile, BackupManifest& manifest);

    Session& session_;
};

} // namespace medvale::admin
