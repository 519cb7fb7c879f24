#include "accounts/AccountsReports.h"

#include "accounts/ExpenseBook.h"
#include "accounts/SubAccountCatalogue.h"
#include "accounts/SupplierLedgerEntry.h"
#include "ui/report/CompiledLayout.h"
#include "ui/report/ShowReport.h"
#include "ui/report/ValueFormat.h"

static void LoadAccountsReportLayouts() {
    Q_INIT_RESOURCE(AccountsReports);
}

namespace medvale::accounts {

namespace {

ui::report::ReportLayout Layout(const QString& name) {
    return ui::report::CompiledLayout(LoadAccountsReportLayouts, name);
}

} // namespace

// The reports carry the clinic's heading and logo.
ui::report::ReportPreview* ShowExpenseReport(Session& session, QMdiArea& workArea,
                                             const ExpenseReport& report) {
    ui::report::ReportLayout layout = Layout("rptExp");
    layout.setLabel("Section4", "Label1", report.dateLine);
    layout.setLabel("Section4", "Label2", report.headLine);
    layout.setLabel("Section4", "Label3", report.userLine);
    layout.setLabel("Section5", "Label13",
                    "Total : " + ui::report::FormatValue(report.total.toString(), "#,##0"));
    return ui::report::ShowReport(workArea, session, std::move(layout), report.sql, report.values, true,
                                  true);
}

ui::report::ReportPreview* ShowSubAccountsReport(Session& session, QMdiArea& workArea, const BoundQuery& list,
                                                 const QString& titleText) {
    ui::report::ReportLayout layout = Layout("rptGenExp");
    layout.setLabel("Section4", "Label6", "Acc Head : " + titleText);
    return ui::report::ShowReport(workArea, session, std::move(layout), list.sql, list.values, true, true);
}

ui::report::ReportPreview* ShowSupplierBalances(Session& session, QMdiArea& workArea) {
    ui::report::ReportLayout layout = Layout("rptSupp");
    QSqlQuery total = session.Execute("SELECT SUM(Balance) FROM Supplier");
    const Money balance = total.next() ? Money::fromSql(total.value(0)) : Money();
    layout.setLabel("Section5", "Label8",
                    "Total : " + ui::report::FormatValue(balance.toString(), "#,##0.00"));
    return ui::report::ShowReport(workArea, session, std::move(layout),
                                  "SELECT SID, Name, Address, Contact, Balance FROM Supplier ORDER BY SID",
                                  {}, true, true);
}

ui::report::ReportPreview* ShowSupplierLedger(Session& session, QMdiArea& workArea,
                                              const SupplierLedgerReport& report) {
    ui::report::ReportLayout layout = Layout("PartyDetail");
    layout.setLabel("Section4", "Label6", report.openingLine);
    layout.setLabel("Section4", "Label11", report.supplierLine);
    layout.setLabel("Section4", "Label15", " ");
    layout.setLabel("Section5", "Label7", report.balanceLine);
    return ui::report::ShowReport(workArea, session, std::move(layout), report.sql, report.values, true,
                                  true);
}

} // namespace medvale::accounts
