#include "laboratory/LaboratoryReports.h"

#include "laboratory/ListQuery.h"
#include "ui/report/CompiledLayout.h"
#include "ui/report/ShowReport.h"

static void LoadLaboratoryReportLayouts() {
    Q_INIT_RESOURCE(LaboratoryReports);
}

namespace medvale::laboratory {

ui::report::ReportPreview* ShowTestPriceList(Session& session, QMdiArea& workArea, const ListQuery& list) {
    return ui::report::ShowReport(workArea, session,
                                  ui::report::CompiledLayout(LoadLaboratoryReportLayouts, "rptTestPrice"),
                                  list.sql, list.values, true, true);
}

} // namespace medvale::laboratory
