#pragma once

#include <QString>

class QMdiArea;

namespace medvale {
class Session;
}

namespace medvale::ui::report {
class ReportPreview;
}

namespace medvale::shell {

// The "Expiry" button's report (rptStockExpiry): the batches with stock left that expire within the
// expiry-alert days (read again from the options) from today, by company and expiry.
ui::report::ReportPreview* ShowExpiryReport(Session& session, QMdiArea& workArea);

// The main window's report commands, "SupplierBalances" and "ExpiryReport", with the standard
// handling of a failed database call.
void ShowMainWindowReport(Session& session, QMdiArea& workArea, const QString& command);

} // namespace medvale::shell
