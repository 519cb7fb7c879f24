#pragma once

#include "core/Session.h"

namespace medvale::schema {

// Creates the whole layout of a new database on an open, empty database: tables with keys and
// indexes, views, seed rows and the marker that this program created it, then the numbered
// migrations. One transaction for the layout; refuses a database that already holds tables.
void CreateNewDatabase(Session& session);

// Changes whenever the layout a new database gets changes (tables, views, seed rows, migrations on
// either backend): a short hexadecimal text, for caches of prepared databases.
QString SchemaFingerprint();

} // namespace medvale::schema
