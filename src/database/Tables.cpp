/*
 * Collects the table definitions of every area into one list, built once on first use and kept for
 * the program's life; lookups of tables and columns compare names without regard to case.
 */
#include "database/Tables.h"

#include <stdexcept>

namespace medvale::schema {

const QString SchemaVersionTable = "SchemaVersion";

namespace {

// Version is the key; AppliedOn may be Null.
Table SchemaVersion() {
    return {
        SchemaVersionTable,
        {IntegerColumn("Version").required(), TextColumn("Description").required(), DateColumn("AppliedOn")},
        {"Version"},
        {},
        {},
        {}};
}

std::vector<Table> AllTables() {
    std::vector<Table> tables;
    for (auto group : {CoreTables, LaboratoryTables, PharmacyTables, AccountsTables}) {
        auto part = group();
        tables.insert(tables.end(), part.begin(), part.end());
    }
    // SchemaVersion goes last, after every area's tables.
    tables.push_back(SchemaVersion());
    return tables;
}

} // namespace

const Column& Table::column(const QString& wanted) const {
    for (const Column& c : columns)
        if (c.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return c;
    throw std::out_of_range(QString("%1 has no column %2").arg(name, wanted).toStdString());
}

bool Table::hasColumn(const QString& wanted) const {
    for (const Column& c : columns)
        if (c.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

const std::vector<Table>& SchemaTables() {
    static const std::vector<Table> tables = AllTables();
    return tables;
}

const Table& SchemaTable(const QString& name) {
    for (const Table& table : SchemaTables())
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    throw std::out_of_range(QString("No table %1").arg(name).toStdString());
}

// Takes the table by value and returns the changed copy; the {CompN, UID} index is appended
// whether or not the columns were added. Example: a table that already has UID gains only CompN.
Table WorkTable(Table table) {
    if (!table.hasColumn("CompN"))
        table.columns.push_back(TextColumn("CompN"));
    if (!table.hasColumn("UID"))
        table.columns.push_back(IntegerColumn("UID"));
    table.indexes.push_back({{"CompN", "UID"}});
    return table;
}

} // namespace medvale::schema
