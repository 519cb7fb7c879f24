/*
 * Reads a database's layout through the dialect's catalogue queries, each bound to one table or
 * view name, and turns it into plain lines that can be compared between databases. TableExists,
 * ViewExists, ColumnsOf and FindColumn answer single questions for callers. ReadCatalog walks
 * every table, then the searched columns, then every view. DescribeTable adds each table's
 * columns, primary key, indexes and foreign keys. All lines are lowered and sorted at the end, so
 * neither case nor the order in which the backend returns rows changes the result.
 */
#include "database/SchemaCatalog.h"
#include "database/PostgresVisitText.h"
#include "database/VisitText.h"

#include <algorithm>
#include <map>

namespace medvale::schema {

namespace {

// True as soon as the query, bound to the name, yields one row; the rows themselves are not read.
bool HasRow(Session& session, const QString& sql, const QString& name) {
    return session.Execute(sql, {name}).next();
}

QStringList Names(Session& session, const QString& sql) {
    QStringList names;
    QSqlQuery query = session.Execute(sql);
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// Lowering every line lets names that differ only in case, as the two backends may report them,
// compare equal.
std::string Line(const QString& text) {
    return text.toLower().toStdString();
}

void DescribeTable(Session& session, const QString& table, std::vector<std::string>& lines) {
    const SqlDialect& dialect = session.dialect();
    for (const ColumnState& column : ColumnsOf(session, table))
        lines.push_back(Line(QString("column %1.%2 %3%4")
                                 .arg(table, column.name, column.type, column.notNull ? " not null" : "")));

    QStringList key;
    QSqlQuery primary = session.Execute(dialect.primaryKeyQuery(), {table});
    while (primary.next())
        key << primary.value(0).toString();
    if (!key.isEmpty())
        lines.push_back(Line(QString("primary key %1 (%2)").arg(table, key.join(", "))));

    // Index rows arrive one per column and are grouped by index name, with columns kept in row
    // order and uniqueness taken from the last row seen. The name is left out of the line, so rows
    // (IX_a, 0, Code) and (IX_a, 0, Batch) give "index stock (code, batch)" whatever the index is
    // called.
    std::map<QString, std::pair<bool, QStringList>> indexes;
    QSqlQuery indexRows = session.Execute(dialect.indexesQuery(), {table});
    while (indexRows.next()) {
        auto& index = indexes[indexRows.value(0).toString()];
        index.first = indexRows.value(1).toInt() != 0;
        index.second << indexRows.value(2).toString();
    }
    for (const auto& [name, index] : indexes)
        lines.push_back(Line(
            QString("%1 %2 (%3)").arg(index.first ? "unique" : "index", table, index.second.join(", "))));

    struct Reference {
        QString table, update, remove;
        QStringList from, to;
    };
    // Foreign key rows are grouped by constraint name, so a key over two columns collects both
    // from/to pairs into one line; the target table and actions come from the last row of the
    // group.
    std::map<QString, Reference> references;
    QSqlQuery keyRows = session.Execute(dialect.foreignKeysQuery(), {table});
    while (keyRows.next()) {
        Reference& reference = references[keyRows.value(0).toString()];
        reference.table = keyRows.value(1).toString();
        reference.from << keyRows.value(2).toString();
        reference.to << keyRows.value(3).toString();
        reference.update = keyRows.value(4).toString();
        reference.remove = keyRows.value(5).toString();
    }
    for (const auto& [name, r] : references)
        lines.push_back(
            Line(QString("foreign key %1 (%2) references %3 (%4) on update %5 on delete %6")
                     .arg(table, r.from.join(", "), r.table, r.to.join(", "), r.update, r.remove)));
}

} // namespace

bool TableExists(Session& session, const QString& table) {
    return HasRow(session, session.dialect().tableExistsQuery(), table);
}

bool ViewExists(Session& session, const QString& view) {
    return HasRow(session, session.dialect().viewExistsQuery(), view);
}

std::vector<ColumnState> ColumnsOf(Session& session, const QString& tableOrView) {
    std::vector<ColumnState> columns;
    QSqlQuery query = session.Execute(session.dialect().columnsQuery(), {tableOrView});
    while (query.next())
        columns.push_back(
            {query.value(0).toString(), query.value(1).toInt() != 0, query.value(2).toString()});
    return columns;
}

// Matches the name without regard to case and returns the first column that does.
std::optional<ColumnState> FindColumn(Session& session, const QString& table, const QString& column) {
    for (ColumnState& state : ColumnsOf(session, table))
        if (state.name.compare(column, Qt::CaseInsensitive) == 0)
            return state;
    return std::nullopt;
}

std::vector<std::string> ReadCatalog(Session& session) {
    std::vector<std::string> lines;
    const bool sqlite = session.dialect().isSqlite();
    // Each table gives a "table" line followed by its described facts; sorting later mixes them
    // into one ordered list.
    for (const QString& table : Names(session, session.dialect().tablesQuery())) {
        // The server's table of visits' texts is the search's, compared as SQLite's by the searched
        // columns it indexes.
        if (!sqlite && table.compare(PostgresVisitText::Table, Qt::CaseInsensitive) == 0)
            continue;
        lines.push_back(Line("table " + table));
        DescribeTable(session, table, lines);
    }
    // Each backend lists its own searched columns. On the server the query returns nothing when
    // the keys index or any of the triggers is missing, so such a database shows no "trigram
    // index" lines.
    QSqlQuery trigram = session.Execute(sqlite ? VisitText::SearchedColumnsQuery()
                                               : PostgresVisitText::SearchedColumnsQuery());
    while (trigram.next())
        lines.push_back(Line(
            QString("trigram index %1 (%2)").arg(trigram.value(0).toString(), trigram.value(1).toString())));
    for (const QString& view : Names(session, session.dialect().viewsQuery())) {
        QStringList columns;
        for (const ColumnState& column : ColumnsOf(session, view))
            columns << column.name;
        lines.push_back(Line(QString("view %1: %2").arg(view, columns.join(", "))));
    }
    // Sorting makes the catalogue independent of the order of tables, views and catalogue rows.
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace medvale::schema
