#include "database/SchemaChanges.h"

#include "database/SchemaCatalog.h"
#include "database/SchemaDdl.h"

namespace medvale::schema {

void LockSchemaChanges(Session& session) {
    const QString lock = session.dialect().counterLock();
    if (!lock.isEmpty())
        session.Execute(lock, {SchemaVersionTable});
}

void EnsureTable(Session& session, const Table& table) {
    if (TableExists(session, table.name))
        return;
    for (const QString& statement : CreateTableStatements(table, session.dialect()))
        session.Execute(statement);
}

void EnsureColumn(Session& session, const QString& table, const QString& column) {
    if (!FindColumn(session, table, column)) {
        session.Execute(AddColumnStatement(SchemaTable(table), column, session.dialect()));
        return;
    }
    FillNullsWithDefault(session, table, column);
}

namespace {

// A column whose Null cells take its default: it has one, exists, and allows Null.
bool FillsNulls(Session& session, const QString& table, const QString& column) {
    if (SchemaTable(table).column(column).defaultValue.isEmpty())
        return false;
    const auto state = FindColumn(session, table, column);
    return state && !state->notNull;
}

} // namespace

bool HasNullsToFill(Session& session, const QString& table, const QString& column) {
    return FillsNulls(session, table, column) &&
           session.Execute(QString("SELECT 1 FROM %1 WHERE %2 IS NULL LIMIT 1").arg(table, column)).next();
}

void FillNullsWithDefault(Session& session, const QString& table, const QString& column) {
    if (!FillsNulls(session, table, column))
        return;
    const Column& definition = SchemaTable(table).column(column);
    session.Execute(
        QString("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL").arg(table, column, definition.defaultValue));
}

void EnsureView(Session& session, const View& view) {
    if (ViewExists(session, view.name))
        return;
    session.Execute(CreateViewStatement(view, session.dialect()));
    // SQLite accepts a view whose columns are missing and fails only when it is read; reading it once
    // here makes such a view fail its creation, as on PostgreSQL.
    session.Execute("SELECT * FROM " + view.name + " WHERE 1 = 0");
}

} // namespace medvale::schema
