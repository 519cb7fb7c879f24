#pragma once

#include "AdminOptions.h"

#include <QTextStream>

namespace medvale::admin {

// Runs one parsed command; returns the exit code. Reports go to `out`, failures to `err`; the
// administrator password of init may come from `in`.
int RunAdminCommand(const AdminOptions& options, QTextStream& out, QTextStream& err, QTextStream& in);

} // namespace medvale::admin
