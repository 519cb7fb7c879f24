#pragma once

#include "core/SqlDialect.h"

namespace medvale {

// How a search by parts of texts is planned on each backend (with the search conditions of
// SqlDialect).
//
// Whether the server picks between reading an index and scanning newest first by its own statistics
// (PostgreSQL); otherwise the caller picks by counting the index's matches (SQLite).
bool PlansSearchesItself(const SqlDialect& dialect);
// The expression, kept from reading an index on SQLite so that its plan follows the order asked for.
QString WithoutIndex(const SqlDialect& dialect, const QString& expression);

} // namespace medvale
