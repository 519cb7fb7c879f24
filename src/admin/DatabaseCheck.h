#pragma once

#include "admin/DatabaseBackup.h"

#include <QStringList>

namespace medvale::admin {

struct CheckReport {
    QStringList problems;
    RowCounts rowCounts;
    bool ok() const { return problems.isEmpty(); }
};

// Checks a database after a crash or before a restore goes live: its layout against the layout this
// program gives a new database, the embedded file's integrity and foreign keys, and the rows of
// every table.
CheckReport CheckDatabase(Session& session);

} // namespace medvale::admin
