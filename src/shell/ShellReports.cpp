/*
 * Runs the main window's two report commands inside RunGuarded. The expiry report reads the
 * alert-day setting into the session, computes a cut-off date from today, loads the compiled
 * layout, writes the cut-off into its header and shows the stock rows up to that date.
 */
#include "shell/ShellReports.h"

#include "accounts/AccountsReports.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "ui/GuardedRun.h"
#include "ui/report/CompiledLayout.h"
#include "ui/report/ShowReport.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, so the call sits in this global function,
// which the layout loader receives.
static void LoadShellReportLayouts() {
    Q_INIT_RESOURCE(ShellReports);
}

namespace medvale::shell {

namespace {

ui::report::ReportLayout LoadLayout(const QString& name) {
    return ui::report::CompiledLayout(LoadShellReportLayouts, name);
}

} // namespace

ui::report::ReportPreview* ShowExpiryReport(Session& session, QMdiArea& workArea) {
    SessionValues& values = session.values();
    // The setting is read again each time, so a changed value applies the next time the report is
    // shown.
    values.expiryAlertDays = Settings(session).number(cells::ExpiryAlertDays);
    const QDate upTo = session.clock().today().addDays(values.expiryAlertDays);
    ui::report::ReportLayout report = LoadLayout("rptStockExpiry");
    // The header shows only the month and year, while the query filters by the exact cut-off day.
    report.setLabel("Section4", "Label14",
                    "Company : All   ( Expiry Upto : " + upTo.toString("MMM-yyyy") + ")");
    // Rows on the cut-off date itself are included; rows whose Qty plus Units is zero or less are
    // left out.
    return ui::report::ShowReport(
        workArea, session, std::move(report),
        "SELECT CmpName, Code, Name, Batch, ExpDate, Qty, Units FROM QExpiryM"
        " WHERE ExpDate <= ? AND Qty + Units > 0 ORDER BY CmpName, ExpDate, Name, Batch",
        {upTo}, true, true);
}

// Any other command does nothing; a failing database call is handled by RunGuarded.
void ShowMainWindowReport(Session& session, QMdiArea& workArea, const QString& command) {
    ui::RunGuarded(session, [&] {
        if (command == "SupplierBalances")
            accounts::ShowSupplierBalances(session, workArea);
        else if (command == "ExpiryReport")
            ShowExpiryReport(session, workArea);
    });
}

} // namespace medvale::shell
