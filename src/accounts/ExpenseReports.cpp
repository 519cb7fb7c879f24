#include "accounts/ExpenseReports.h"

#include "accounts/ExpenseBook.h"
#include "ui/report/ShowReport.h"

// The layout is compiled into this static library; naming its resource keeps the linker from
// dropping it.
static void LoadExpenseReportLayouts() {
    Q_INIT_RESOURCE(ExpenseReports);
}

namespace medvale::accounts {

ui::report::ReportPreview* ShowExpenseReport(Session& session, QMdiArea& workArea,
                                             const ExpenseReport& report) {
    LoadExpenseReportLayouts();
    ui::report::ReportLayout layout = ui::report::ReportLayout::load(":/reports/rptExp.json");
    layout.setLabel("Section4", "Label1", report.dateLine);
    layout.setLabel("Section4", "Label2", report.headLine);
    layout.setLabel("Section4", "Label3", report.userLine);
    return ui::report::ShowReport(workArea, session, std::move(layout), report.sql, report.values, true,
                                  true);
}

} // namespace medvale::accounts
