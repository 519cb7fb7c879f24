#pragma once

#include "core/Session.h"

#include <QString>

namespace medvale::admin {

// What `--version` prints: the program's name and version, and the database layout version it
// creates and upgrades to on either backend.
QString VersionReport(const QString& program);

// The backend and database a session is open on, with the layout version recorded there, such as
// "SQLite database /var/lib/medvale/MedvaleData.sqlite, layout version 8".
QString OpenDatabaseReport(Session& session);

} // namespace medvale::admin
