/*
 * Builds a new database's layout and a fingerprint of that layout from one list of statements.
 * CreateNewDatabase runs the list, the seed rows and the version 0 record in one transaction.
 * SchemaFingerprint hashes the same list for both backends, along with the seed rows and the
 * migration list.
 */
#include "database/NewDatabase.h"

#include "core/Transaction.h"
#include "database/Migrations.h"
#include "database/SchemaDdl.h"
#include "database/SeedRows.h"
#include "database/Tables.h"
#include "database/Views.h"

#include <QCryptographicHash>

namespace medvale::schema {

namespace {

QStringList LayoutStatements(const SqlDialect& dialect) {
    QStringList statements = dialect.schemaSetup();
    for (const Table& table : SchemaTables())
        statements << CreateTableStatements(table, dialect);
    for (const View& view : SchemaViews())
        statements << CreateViewStatement(view, dialect);
    return statements;
}

} // namespace

void CreateNewDatabase(Session& session) {
    // An existing database is refused before any statement runs, so its tables are never mixed
    // with a second layout.
    if (session.Execute(session.dialect().tablesQuery()).next())
        throw DatabaseError(
            DatabaseError::Kind::Statement,
            "The database already holds tables; a new database is only created in an empty one.");
    Transaction create(session);
    for (const QString& statement : LayoutStatements(session.dialect()))
        session.Execute(statement);
    InsertSeedRows(session);
    MarkCreatedByProgram(session);
    create.commit();
    // At this point only version 0 is recorded, so every migration is applied and recorded here,
    // each after the layout has committed.
    ApplyMigrations(session);
}

QString SchemaFingerprint() {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (Backend backend : {Backend::Sqlite, Backend::Postgres})
        hash.addData(LayoutStatements(SqlDialect(backend)).join(";\n").toUtf8());
    for (const SeedRow& row : SeedRows()) {
        QStringList values;
        for (const QVariant& value : row.values)
            values << (value.isNull() ? "NULL" : value.toString());
        hash.addData(
            QString("%1 (%2) %3\n").arg(row.table, row.columns.join(","), values.join(",")).toUtf8());
    }
    for (const Migration& migration : SchemaMigrations())
        hash.addData(QString("%1 %2\n").arg(migration.version).arg(migration.description).toUtf8());
    // Returns the first 16 hex digits of the SHA-256 digest.
    return QString::fromLatin1(hash.result().toHex().left(16));
}

} // namespace medvale::schema
