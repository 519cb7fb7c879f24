#pragma once

#include "admin/DatabaseBackup.h"

#include <QStringList>

namespace medvale::admin {

// Runs one of PostgreSQL's own programs (pg_dump, psql) against the server of `connectionSpec`. The password
// travels in the child's environment, never on its command line. Throws BackupError with the
// program's own message when it fails.
void RunPostgresTool(const QString& program, const ConnectionSpec& connectionSpec,
                     const QStringList& arguments);

// Rows per table in a plain dump, by lower-case table name. Throws BackupError when the dump is
// unfinished.
RowCounts CountDumpRows(const QString& file);

// Whether a text can name a database: letters, digits and "_", not starting with a digit.
bool IsPlainDatabaseName(const QString& name);

// Creates the empty database of `connectionSpec` on its server; refuses a database that exists.
void CreatePostgresDatabase(const ConnectionSpec& connectionSpec);

} // namespace medvale::admin
