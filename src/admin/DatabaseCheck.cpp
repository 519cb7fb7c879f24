/*
 * Builds a CheckReport for a database. CompareLayout compares its catalog with that of a freshly
 * created in-memory model, and CheckIntegrity adds the dialect's integrity and foreign-key
 * findings. The row counts come from DatabaseBackup::CountRows. The report is ok when no problem
 * was recorded.
 */
#include "admin/DatabaseCheck.h"

#include "database/NewDatabase.h"
#include "database/SchemaCatalog.h"

#include <set>

#include <QDir>

namespace medvale::admin {

namespace {

// The layout of a new database, read from one built in memory.
std::vector<std::string> ExpectedCatalog() {
    // The model is a throwaway in-memory SQLite database built by the same code that creates new
    // databases. The expected layout therefore follows that code rather than a stored list.
    Session model("CHECK-MODEL", BaseFolder(QDir::tempPath()));
    ConnectionSpec connectionSpec;
    connectionSpec.sqlitePath = ":memory:";
    connectionSpec.createIfMissing = true;
    model.open(connectionSpec);
    schema::CreateNewDatabase(model);
    return schema::ReadCatalog(model);
}

void CompareLayout(Session& session, QStringList& problems) {
    const std::vector<std::string> expected = ExpectedCatalog();
    const std::vector<std::string> found = schema::ReadCatalog(session);
    // Catalog lines are compared as sets, so their order and any repeats do not count. Each line
    // missing from the database and each line the model lacks becomes one problem.
    const std::set<std::string> have(found.begin(), found.end());
    const std::set<std::string> want(expected.begin(), expected.end());
    for (const std::string& line : want)
        if (!have.count(line))
            problems << QString("missing from the database: %1").arg(QString::fromStdString(line));
    for (const std::string& line : have)
        if (!want.count(line))
            problems << QString("not part of this program's layout: %1").arg(QString::fromStdString(line));
}

void CheckIntegrity(Session& session, QStringList& problems) {
    const SqlDialect& dialect = session.dialect();
    // A dialect with no integrity statement skips both checks, the foreign-key one included.
    if (dialect.integrityCheck().isEmpty())
        return;
    QSqlQuery integrity = session.Execute(dialect.integrityCheck());
    while (integrity.next())
        if (integrity.value(0).toString() != "ok")
            problems << "integrity: " + integrity.value(0).toString();
    QSqlQuery keys = session.Execute(dialect.foreignKeyCheck());
    // Each foreign-key row is read as the referring table in column 0, the row in column 1 and the
    // referenced table in column 2. Every such row is reported.
    while (keys.next())
        problems << QString("row %1 of %2 refers to a missing row of %3")
                        .arg(keys.value(1).toString(), keys.value(0).toString(), keys.value(2).toString());
}

} // namespace

CheckReport CheckDatabase(Session& session) {
    CheckReport report;
    CompareLayout(session, report.problems);
    CheckIntegrity(session, report.problems);
    report.rowCounts = DatabaseBackup::CountRows(session);
    return report;
}

} // namespace medvale::admin
