/*
 * Turns schema definitions into SQL text for one dialect, without touching a database. ColumnType
 * writes a column's type and constraints and is shared by table creation and AddColumnStatement,
 * so a column reads the same either way. CreateTableStatements returns CREATE TABLE first and the
 * index statements after it, to be run in that order.
 */
#include "database/SchemaDdl.h"

namespace medvale::schema {

namespace {

// Every enumerator has a case; the empty string after the switch is reached only by a value
// outside the enum.
QString BaseType(ColumnKind kind, const SqlDialect& dialect) {
    switch (kind) {
    case ColumnKind::Identity:
        return dialect.identityColumnType();
    case ColumnKind::Integer:
        return dialect.integerType();
    case ColumnKind::Money:
        return dialect.moneyType();
    case ColumnKind::Text:
        return dialect.caseInsensitiveTextType();
    case ColumnKind::Date:
        return dialect.dateType();
    case ColumnKind::Blob:
        return dialect.blobType();
    }
    return {};
}

QString ColumnDefinition(const Table& table, const Column& column, const SqlDialect& dialect) {
    QString definition = column.name + " " + ColumnType(column, dialect);
    // SQLite would let a key column of another type than INTEGER hold Null.
    if (!column.notNull && table.primaryKey.contains(column.name, Qt::CaseInsensitive))
        definition += " NOT NULL";
    return definition;
}

QString ForeignKeyClause(const ForeignKey& key) {
    QString clause = QString("FOREIGN KEY (%1) REFERENCES %2 (%3)")
                         .arg(key.columns.join(", "), key.table, key.referencedColumns.join(", "));
    if (key.followKeyChange)
        clause += " ON UPDATE CASCADE";
    if (key.deleteWithOwner)
        clause += " ON DELETE CASCADE";
    // Every key is deferrable and initially deferred, so it is checked at commit rather than after
    // each statement.
    return clause + " DEFERRABLE INITIALLY DEFERRED";
}

} // namespace

QString ColumnType(const Column& column, const SqlDialect& dialect) {
    QString type = BaseType(column.kind, dialect);
    // The dialect's identity type is written alone: no NOT NULL or DEFAULT is appended, even
    // though IdentityColumn sets notNull.
    if (column.kind == ColumnKind::Identity)
        return type;
    if (column.notNull)
        type += " NOT NULL";
    // Example: TextColumn("Name").required("''") gives the dialect's text type followed by NOT
    // NULL DEFAULT ''.
    if (!column.defaultValue.isEmpty())
        type += " DEFAULT " + column.defaultValue;
    return type;
}

QStringList CreateTableStatements(const Table& table, const SqlDialect& dialect) {
    QStringList parts;
    for (const Column& column : table.columns)
        parts << ColumnDefinition(table, column, dialect);
    // A table keyed by an identity column has an empty primaryKey, so no PRIMARY KEY clause is
    // written for it.
    if (!table.primaryKey.isEmpty())
        parts << "PRIMARY KEY (" + table.primaryKey.join(", ") + ")";
    for (const QStringList& unique : table.uniqueKeys)
        parts << "UNIQUE (" + unique.join(", ") + ")";
    for (const ForeignKey& key : table.foreignKeys)
        parts << ForeignKeyClause(key);

    QStringList statements{"CREATE TABLE " + table.name + " (\n    " + parts.join(",\n    ") + "\n)"};
    for (const Index& index : table.indexes)
        statements << CreateIndexStatement(table, index);
    return statements;
}

QString CreateIndexStatement(const Table& table, const Index& index) {
    // Example: table Stock with index columns {Code, Name} gives IX_Stock_Code_Name ON Stock
    // (Code, Name).
    return QString("CREATE INDEX IF NOT EXISTS IX_%1_%2 ON %1 (%3)")
        .arg(table.name, index.columns.join("_"), index.columns.join(", "));
}

QString AddColumnStatement(const Table& table, const QString& column, const SqlDialect& dialect) {
    // Throws std::out_of_range when the definition lacks the column; the definition's own spelling
    // of the name is written, whatever case was asked for.
    const Column& definition = table.column(column);
    return QString("ALTER TABLE %1 ADD COLUMN %2 %3")
        .arg(table.name, definition.name, ColumnType(definition, dialect));
}

} // namespace medvale::schema
