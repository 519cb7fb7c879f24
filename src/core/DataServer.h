#pragma once

#include "core/SqlDialect.h"

#include <QString>

namespace medvale {

// Where the "Data Server:" text of a workstation points.
struct DataServer {
    Backend backend = Backend::Sqlite;
    QString host; // PostgreSQL only
    int port = 5432;
};

// The backend rule: an empty text, "LOCAL" or this workstation's own computer name (compared without
// regard to case) means the embedded database in the base folder; any other text is a PostgreSQL
// server written as host or host:port ("[v6-address]:port" for IPv6). Throws DatabaseError when the
// port is not a number from 1 to 65535.
DataServer ResolveDataServer(const QString& dataServerText, const QString& computerName);

// The operating system's name of this computer, as a fresh workstation proposes it.
QString LocalComputerName();

} // namespace medvale
