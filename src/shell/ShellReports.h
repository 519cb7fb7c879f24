#pragma once

#include <QString>

class QMdiArea;

namespace medvale {
class Session;
}

namespace medvale::shell {

// The main window's report commands, "SupplierBalances" and "ExpiryReport", with the standard
// handling of a failed database call.
void ShowMainWindowReport(Session& session, QMdiArea& workArea, const QString& command);

} // namespace medvale::shell
