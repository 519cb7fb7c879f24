#include "core/ServerVersion.h"

#include <QLocale>

namespace medvale {

QString DetectServerVersion(Session& session) {
    try {
        if (session.dialect().isSqlite()) {
            QSqlQuery query = session.Execute("SELECT sqlite_version()");
            const QStringList parts = query.next() ? query.value(0).toString().split('.') : QStringList();
            if (parts.size() >= 2)
                return "SQLite" + parts[0] + parts[1];
        } else {
            QSqlQuery query = session.Execute("SHOW server_version_num");
            const int number = query.next() ? query.value(0).toInt() : 0;
            if (number > 0)
                return "PG" + QString::number(number / 10000);
        }
    } catch (const DatabaseError& error) {
        if (error.connectionLost())
            throw;
    }
    return "DB?";
}

QString BackupFileName(const QString& versionTag, const QDateTime& when) {
    const QString day = QLocale::c().toString(when.date(), "dd_MMM_yyyy");
    return QString("MDV_Backup_%1(%2)%3_%4.bak")
        .arg(versionTag, day)
        .arg(when.time().hour())
        .arg(when.time().minute());
}

} // namespace medvale
