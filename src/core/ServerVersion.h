#pragma once

#include "core/Session.h"

#include <QDateTime>
#include <QString>

namespace medvale {

// A short tag of the backend and its version that backup file names carry: "SQLite340" for SQLite
// 3.40, "PG15" for PostgreSQL 15, "DB?" when the version cannot be read.
QString DetectServerVersion(Session& session);

// The name of a backup file made at `when`: "MDV_Backup_" + tag + "(" + dd_MMM_yyyy + ")" + hour +
// "_" + minute + ".bak", hour and minute without leading zeros.
QString BackupFileName(const QString& versionTag, const QDateTime& when);

} // namespace medvale
