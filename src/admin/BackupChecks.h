#pragma once

#include "admin/BackupFile.h"
#include "core/Session.h"

namespace medvale::admin {

// Opens an embedded database file on a connection of its own, checks its integrity and returns its
// rows per table. Problems name `shownName`, the file the administrator knows. Throws BackupError.
RowCounts VerifySqliteFile(const QString& file, const QString& shownName);

// Rows per table of a database that the caller does not hold open.
RowCounts CountRowsOf(const ConnectionSpec& database);

// Throws BackupError naming the first table whose rows in `found` differ from `expected`.
void CheckCounts(const RowCounts& expected, const RowCounts& found, const QString& file);

} // namespace medvale::admin
