#pragma once

#include "core/SqlDialect.h"

namespace medvale {

// How a search by parts of texts is planned on each backend (with the search conditions of
// SqlDialect): the caller counts a part's matches through its index and picks between reading that
// index and reading the rows newest first, checking the part on each.
//
// A text column checked on each row read, kept from reading an index (SQLite; PostgreSQL's indexes of
// such columns do not serve LIKE).
QString WithoutIndex(const SqlDialect& dialect, const QString& expression);
// One row with the number of rows of the table whose column contains the text, counted through its
// trigram index up to `limit`; bound to SqlDialect::containsValue of the column.
QString CountContainsQuery(const SqlDialect& dialect, const QString& table, const QString& column, int limit);

} // namespace medvale
