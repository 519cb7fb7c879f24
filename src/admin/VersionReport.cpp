/*
 * Builds the text reports of the program's version and of the database a session has open.
 */
#include "admin/VersionReport.h"

#include "database/Migrations.h"

namespace medvale::admin {

QString VersionReport(const QString& program) {
    // arg(program, version) fills %1 and %2, then the integer arg fills %3.
    return QString("%1 %2\nDatabase layout version %3 (SQLite or PostgreSQL)\n")
        .arg(program, MEDVALE_VERSION)
        .arg(schema::NewestSchemaVersion());
}

QString OpenDatabaseReport(Session& session) {
    const ConnectionSpec& target = session.connectionSpec();
    QString database;
    // An empty host means a local socket, as in "PostgreSQL database clinic over the local
    // socket".
    if (target.backend == Backend::Sqlite)
        database = QString("SQLite database %1").arg(target.sqlitePath);
    else if (target.host.isEmpty())
        database = QString("PostgreSQL database %1 over the local socket").arg(target.database);
    else
        database =
            QString("PostgreSQL database %1 on %2:%3").arg(target.database, target.host).arg(target.port);
    // The version comes from what the open database records, not from the program.
    return QString("%1, layout version %2").arg(database).arg(schema::RecordedSchemaVersion(session));
}

} // namespace medvale::admin
