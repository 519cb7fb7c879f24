#include "accounts/AccountsReports.h"

#include "accounts/ExpenseBook.h"
#include "accounts/SubAccountCatalogue.h"
#include "ui/report/ShowReport.h"

// The layouts are compiled into this static library; naming their resource keeps the linker from
// dropping it.
static void LoadAccountsReportLayouts() {
    Q_INIT_RESOURCE(AccountsReports);
}

namespace medvale::accounts {

namespace {

ui::report::ReportLayout Layout(const QString& name) {
    LoadAccountsReportLayouts();
    return ui::report::ReportLayout::load(":/reports/" + name + ".json");
}

} // namespace

// Both reports carry the clinic's heading and logo.
ui::report::ReportPreview* ShowExpenseReport(Session& session, QMdiArea& workArea,
                                             const ExpenseReport& report) {
    ui::report::ReportLayout layout = Layout("rptExp");
    layout.setLabel("Section4", "Label1", report.dateLine);
    layout.setLabel("Section4", "Label2", report.headLine);
    layout.setLabel("Section4", "Label3", report.userLine);
    return ui::report::ShowReport(workArea, session, std::move(layout), report.sql, report.values, true,
                                  true);
}

ui::report::ReportPreview* ShowSubAccountsReport(Session& session, QMdiArea& workArea, const BoundQuery& list,
                                                 const QString& titleText) {
    ui::report::ReportLayout layout = Layout("rptGenExp");
    layout.setLabel("Section4", "Label6", "Acc Head : " + titleText);
    return ui::report::ShowReport(workArea, session, std::move(layout), list.sql, list.values, true, true);
}

} // namespace medvale::accounts
