#pragma once

#include "database/SchemaTypes.h"

namespace medvale::schema {

// Every table of a new database, owners before the rows that refer to them.
const std::vector<Table>& SchemaTables();
// The definition of one table (names compared without regard to case); throws std::out_of_range.
const Table& SchemaTable(const QString& name);

// The tables by area, in the order SchemaTables lists them.
std::vector<Table> CoreTables();
std::vector<Table> LaboratoryTables();
std::vector<Table> PharmacyTables();
std::vector<Table> AccountsTables();

// A work table holds lines being typed, kept apart by workstation (`CompN`) and user (`UID`): both
// columns are added when the listed ones lack them, with an index on the pair.
Table WorkTable(Table table);

// The table of numbered migrations; version 0 marks a database created by this program.
extern const QString SchemaVersionTable;

} // namespace medvale::schema
