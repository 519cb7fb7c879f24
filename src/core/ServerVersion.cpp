/*
 * Reads the backend's version through the dialect to tag backup file names, and builds those names
 * from the tag and a time.
 */
#include "core/ServerVersion.h"

#include <QLocale>

namespace medvale {

QString DetectServerVersion(Session& session) {
    try {
        const SqlDialect& dialect = session.dialect();
        QSqlQuery query = session.Execute(dialect.serverVersionQuery());
        const QString tag = query.next() ? dialect.versionTag(query.value(0)) : QString();
        if (!tag.isEmpty())
            return tag;
    } catch (const DatabaseError& error) {
        if (error.connectionLost())
            throw;
    }
    // Reached when the version query fails other than by a lost connection, returns no row, or
    // yields an empty tag.
    return "DB?";
}

QString BackupFileName(const QString& versionTag, const QDateTime& when) {
    // The C locale keeps the month abbreviation the same on every system language.
    const QString day = QLocale::c().toString(when.date(), "dd_MMM_yyyy");
    return QString("MDV_Backup_%1(%2)%3_%4.bak")
        .arg(versionTag, day)
        .arg(when.time().hour())
        .arg(when.time().minute());
}

} // namespace medvale
