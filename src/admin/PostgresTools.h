#pragma once

#include "admin/BackupFile.h"
#include "core/Session.h"

#include <QStringList>

namespace medvale::admin {

// Runs one of PostgreSQL's own programs (pg_dump, pg_restore, psql) against the server of
// `connectionSpec`. The password travels in the child's environment, never on its command line. Throws
// BackupError with the program's own message when it fails.
void RunPostgresTool(const QString& program, const ConnectionSpec& connectionSpec,
                     const QStringList& arguments);

// Rows per table in a plain dump, by lower-case table name. Throws BackupError when the dump is
// unfinished.
RowCounts CountDumpRows(const QString& file);

// Rows per table in a custom-format dump, read through pg_restore without a server.
RowCounts CountArchiveRows(const QString& archive);

// Runs a plain dump into the database of `connectionSpec` with psql in restricted mode, under a key the
// dump cannot know, so that no psql command put into the dump can run. Throws BackupError.
void RunPlainDump(const QString& dump, const ConnectionSpec& connectionSpec);

// Whether a text can name a database: letters, digits and "_", not starting with a digit.
bool IsPlainDatabaseName(const QString& name);

// Creates the empty database of `connectionSpec` on its server; refuses a database that exists.
void CreatePostgresDatabase(const ConnectionSpec& connectionSpec);

// Removes the database of `connectionSpec`, ending its connections. Throws BackupError.
void DropPostgresDatabase(const ConnectionSpec& connectionSpec);

} // namespace medvale::admin
