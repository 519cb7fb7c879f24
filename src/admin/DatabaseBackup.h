#pragma once

#include "core/Session.h"

#include <map>

#include <QDateTime>
#include <QString>

namespace medvale::admin {

// Rows per base table, by lower-case table name.
using RowCounts = std::map<QString, qint64>;

struct BackupResult {
    QString file;
    RowCounts rowCounts;
};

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

// Consistent copies of a database that is in use. The row counts are taken in the same snapshot the
// copy is made from, and the copy is then checked against them: the embedded database through the
// online backup of its file, the shared one as a plain dump of an exported snapshot.
class DatabaseBackup {
public:
    explicit DatabaseBackup(Session& session)
        : session_(session) {}

    // Writes the backup into `folder` under its dated name and verifies it. Throws BackupError.
    BackupResult backup(const QString& folder, const QDateTime& when);

    // The rows of every base table of the session's database.
    static RowCounts CountRows(Session& session);

    // Restores a backup file into a new database; refuses a target that exists. Throws BackupError.
    static void restore(const QString& file, const ConnectionSpec& target);

private:
    BackupResult backupSqlite(const QString& file);
    BackupResult backupPostgres(const QString& file);

    Session& session_;
};

} // namespace medvale::admin
