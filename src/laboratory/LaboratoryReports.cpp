#include "laboratory/LaboratoryReports.h"

#include "laboratory/ListQuery.h"
#include "ui/report/ShowReport.h"

// The layouts are compiled into this static library; naming their resource keeps the linker from
// dropping it.
static void LoadLaboratoryReportLayouts() {
    Q_INIT_RESOURCE(LaboratoryReports);
}

namespace medvale::laboratory {

ui::report::ReportPreview* ShowTestPriceList(Session& session, QMdiArea& workArea, const ListQuery& list) {
    LoadLaboratoryReportLayouts();
    return ui::report::ShowReport(workArea, session,
                                  ui::report::ReportLayout::load(":/reports/rptTestPrice.json"), list.sql,
                                  list.values, true, true);
}

} // namespace medvale::laboratory
