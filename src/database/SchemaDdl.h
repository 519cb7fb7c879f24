#pragma once

#include "core/SqlDialect.h"
#include "database/SchemaTypes.h"

namespace medvale::schema {

// The type and constraints of one column, as written after its name.
QString ColumnType(const Column& column, const SqlDialect& dialect);
// CREATE TABLE followed by CREATE INDEX for each lookup index.
QStringList CreateTableStatements(const Table& table, const SqlDialect& dialect);
// CREATE INDEX of one lookup index, named after its table and columns; nothing when that name exists.
QString CreateIndexStatement(const Table& table, const Index& index);
// Adds one column of the definition to an existing table; rows already there take its default.
QString AddColumnStatement(const Table& table, const QString& column, const SqlDialect& dialect);

} // namespace medvale::schema
