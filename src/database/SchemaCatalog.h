#pragma once

#include "core/Session.h"

#include <optional>
#include <string>
#include <vector>

namespace medvale::schema {

// What a database holds, read from its catalogue. Names are compared without regard to case.
bool TableExists(Session& session, const QString& table);
bool ViewExists(Session& session, const QString& view);

struct ColumnState {
    QString name;
    bool notNull = false;
    // "integer", "numeric(18,2)", "text", "date" or "blob" (other types as the backend names them).
    QString type;
};
std::vector<ColumnState> ColumnsOf(Session& session, const QString& tableOrView);
std::optional<ColumnState> FindColumn(Session& session, const QString& table, const QString& column);

// The whole layout as sorted lines in lower case, one fact each, alike on both backends: tables with
// their columns (types and not null; not their order, since an upgrade adds columns last), primary keys,
// unique and plain indexes (by columns, not by name), the columns searched through trigram
// indexes, foreign keys with their actions, and views with their
// columns.
std::vector<std::string> ReadCatalog(Session& session);

} // namespace medvale::schema
