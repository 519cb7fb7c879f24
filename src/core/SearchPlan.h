#pragma once

#include "core/SqlDialect.h"

namespace medvale {

// The expression, kept from reading an index on SQLite so that its plan follows the order asked for.
QString WithoutIndex(const SqlDialect& dialect, const QString& expression);

} // namespace medvale
