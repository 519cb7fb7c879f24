#include "accounts/SubAccountReport.h"

#include "accounts/SubAccountCatalogue.h"
#include "ui/report/ShowReport.h"

// The layout is compiled into this static library; naming its resource keeps the linker from
// dropping it.
static void LoadSubAccountReportLayout() {
    Q_INIT_RESOURCE(SubAccountReports);
}

namespace medvale::accounts {

ui::report::ReportPreview* ShowSubAccountsReport(Session& session, QMdiArea& workArea, int title,
                                                 const QString& titleText) {
    LoadSubAccountReportLayout();
    ui::report::ReportLayout layout = ui::report::ReportLayout::load(":/reports/rptGenExp.json");
    layout.setLabel("Section4", "Label6", "Acc Head : " + titleText);
    const BoundQuery list = SubAccountCatalogue::ReportList(title);
    return ui::report::ShowReport(workArea, session, std::move(layout), list.sql, list.values, true, true);
}

} // namespace medvale::accounts
