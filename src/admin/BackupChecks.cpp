#include "admin/BackupChecks.h"

#include "admin/DatabaseBackup.h"

#include <QDir>
#include <QFileInfo>

namespace medvale::admin {

namespace {

// Reports the first expected table whose count differs. A table missing from found shows as
// "none". If every expected table matches, the difference must be extra tables in found. For
// example, expected Users 5 with no Users found gives "table Users should have 5 rows but has
// none".
QString Describe(const RowCounts& expected, const RowCounts& found) {
    for (const auto& [table, rows] : expected) {
        const auto other = found.find(table);
        const qint64 copied = other == found.end() ? -1 : other->second;
        if (copied != rows)
            return QString("table %1 should have %2 rows but has %3")
                .arg(table)
                .arg(rows)
                .arg(copied < 0 ? QString("none") : QString::number(copied));
    }
    return "it holds tables that are not recorded";
}

} // namespace

RowCounts VerifySqliteFile(const QString& file, const QString& shownName) {
    try {
        // A separate session rooted at the backup's folder, so the check does not touch the
        // working connection.
        Session copy("BACKUP-CHECK", BaseFolder(QFileInfo(file).absolutePath()));
        ConnectionSpec connectionSpec;
        connectionSpec.sqlitePath = file;
        copy.open(connectionSpec);
        QSqlQuery check = copy.Execute("PRAGMA integrity_check");
        // A query that returns no row yields an empty verdict, which also counts as damaged.
        const QString verdict = check.next() ? check.value(0).toString() : QString();
        if (verdict != "ok")
            throw BackupError(QString("The backup %1 is damaged: %2").arg(shownName, verdict));
        return DatabaseBackup::CountRows(copy);
    } catch (const DatabaseError& error) {
        // Database errors while opening, checking or counting become a BackupError that names the
        // backup.
        throw BackupError(QString("The backup %1 is damaged: %2").arg(shownName, error.description()));
    }
}

RowCounts CountRowsOf(const ConnectionSpec& database) {
    Session session("BACKUP-COUNT", BaseFolder(QDir::tempPath()));
    session.open(database);
    return DatabaseBackup::CountRows(session);
}

void CheckCounts(const RowCounts& expected, const RowCounts& found, const QString& file) {
    // The comparison covers both the table names and their counts.
    if (expected != found)
        throw BackupError(
            QString("The backup %1 does not hold what it records: %2.").arg(file, Describe(expected, found)));
}

} // namespace medvale::admin
