/*
 * Brings a database's layout up to the schema's definitions, one object at a time. Each Ensure
 * function first asks the catalogue whether its object is present and issues statements only for
 * what is lacking, so a repeated call skips what an earlier one made. LockSchemaChanges takes the
 * dialect's lock on the schema version table, when the dialect has one, so that concurrent
 * sessions do not change the layout at once. Existing columns get their Null cells filled with
 * their default. A unique key is created only after the table is checked for repeated values.
 */
#include "database/SchemaChanges.h"

#include "database/SchemaCatalog.h"
#include "database/SchemaDdl.h"

#include <algorithm>
#include <map>

namespace medvale::schema {

// An empty lock statement means the dialect offers none, and nothing is executed.
void LockSchemaChanges(Session& session) {
    const QString lock = session.dialect().counterLock();
    if (!lock.isEmpty())
        session.Execute(lock, {SchemaVersionTable});
}

// The check is by name only: an existing table keeps whatever columns it has, which EnsureColumn
// adds one by one.
void EnsureTable(Session& session, const Table& table) {
    if (TableExists(session, table.name))
        return;
    for (const QString& statement : CreateTableStatements(table, session.dialect()))
        session.Execute(statement);
}

// A missing column is added from the schema's definition; an existing one only has its Null cells
// filled, when its definition has a default.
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
    // Without a default there is nothing to fill; a missing column or one declared not null also
    // gives false.
    if (SchemaTable(table).column(column).defaultValue.isEmpty())
        return false;
    const auto state = FindColumn(session, table, column);
    return state && !state->notNull;
}

} // namespace

// LIMIT 1 stops at the first Null, so this tells whether a fill is due without writing anything.
bool HasNullsToFill(Session& session, const QString& table, const QString& column) {
    return FillsNulls(session, table, column) &&
           session.Execute(QString("SELECT 1 FROM %1 WHERE %2 IS NULL LIMIT 1").arg(table, column)).next();
}

void FillNullsWithDefault(Session& session, const QString& table, const QString& column) {
    if (!FillsNulls(session, table, column))
        return;
    const Column& definition = SchemaTable(table).column(column);
    // The default is inserted as SQL text: a default "0" for Qty on Stock gives "UPDATE Stock SET
    // Qty = 0 WHERE Qty IS NULL".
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

namespace {

// Lowering and sorting make key comparison ignore case and order: (Code, Batch) matches (batch,
// code).
QStringList SortedLower(QStringList columns) {
    for (QString& column : columns)
        column = column.toLower();
    columns.sort();
    return columns;
}

// The column lists of the table's primary key and unique indexes.
std::vector<QStringList> UniqueKeysOf(Session& session, const QString& table) {
    const SqlDialect& dialect = session.dialect();
    // The first list is the primary key's columns and stays empty for a table without one; unique
    // indexes follow it.
    std::vector<QStringList> keys(1);
    QSqlQuery primary = session.Execute(dialect.primaryKeyQuery(), {table});
    while (primary.next())
        keys.front() << primary.value(0).toString();
    std::map<QString, QStringList> unique;
    QSqlQuery indexes = session.Execute(dialect.indexesQuery(), {table});
    while (indexes.next())
        if (indexes.value(1).toInt() != 0)
            unique[indexes.value(0).toString()] << indexes.value(2).toString();
    for (const auto& [name, columns] : unique)
        keys.push_back(columns);
    return keys;
}

// The column lists, in lower case and in index order, of the table's plain (not unique) indexes.
std::vector<QStringList> PlainIndexesOf(Session& session, const QString& table) {
    std::map<QString, QStringList> indexes;
    QSqlQuery rows = session.Execute(session.dialect().indexesQuery(), {table});
    while (rows.next())
        if (rows.value(1).toInt() == 0)
            indexes[rows.value(0).toString()] << rows.value(2).toString().toLower();
    std::vector<QStringList> lists;
    for (const auto& [name, columns] : indexes)
        lists.push_back(columns);
    return lists;
}

} // namespace

// Plain indexes are matched by their lowered columns in order, not by name, so an index on (Code,
// Batch) does not stand for one on (Batch, Code), and a unique index does not count as present.
void EnsureIndexes(Session& session, const Table& table) {
    if (table.indexes.empty() || !TableExists(session, table.name))
        return;
    const std::vector<QStringList> present = PlainIndexesOf(session, table.name);
    for (const Index& index : table.indexes) {
        QStringList wanted = index.columns;
        for (QString& column : wanted)
            column = column.toLower();
        if (std::find(present.begin(), present.end(), wanted) != present.end())
            continue;
        session.Execute(CreateIndexStatement(table, index));
    }
}

void EnsureUniqueKey(Session& session, const QString& table, const QStringList& columns) {
    const QStringList wanted = SortedLower(columns);
    for (const QStringList& key : UniqueKeysOf(session, table))
        if (SortedLower(key) == wanted)
            return;
    const QString list = columns.join(", ");
    // Repeated values are sought before the index is created, so the user is told of the first
    // repeated combination, such as "Stock holds more than one row of Code, Batch = 12, A1",
    // instead of meeting a failed create statement.
    QSqlQuery repeated = session.Execute(
        QString("SELECT %1 FROM %2 GROUP BY %1 HAVING count(*) > 1 LIMIT 1").arg(list, table));
    if (repeated.next()) {
        QStringList values;
        for (int i = 0; i < columns.size(); ++i)
            values << repeated.value(i).toString();
        throw DatabaseError(
            DatabaseError::Kind::Statement,
            QString("%1 holds more than one row of %2 = %3; keep one of them and log in again.")
                .arg(table, list, values.join(", ")));
    }
    // The index name comes from the table and its columns: Stock with {Code, Batch} gives
    // UX_Stock_Code_Batch.
    session.Execute(QString("CREATE UNIQUE INDEX UX_%1_%2 ON %1 (%3)").arg(table, columns.join("_"), list));
}

} // namespace medvale::schema
