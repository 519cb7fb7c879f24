/*
 * Opens report previews in the work area from layouts compiled into the LaboratoryReports
 * resource; LoadLaboratoryReportLayouts registers that resource and is handed to CompiledLayout.
 * The price list takes its rows from the given ListQuery, while the test picture fills the
 * layout's label and image before showing it.
 */
#include "laboratory/LaboratoryReports.h"

#include "laboratory/ListQuery.h"
#include "ui/report/CompiledLayout.h"
#include "ui/report/ShowReport.h"

#include <QImage>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this loader stays at global scope.
static void LoadLaboratoryReportLayouts() {
    Q_INIT_RESOURCE(LaboratoryReports);
}

namespace medvale::laboratory {

ui::report::ReportPreview* ShowTestPriceList(Session& session, QMdiArea& workArea, const ListQuery& list) {
    return ui::report::ShowReport(workArea, session,
                                  ui::report::CompiledLayout(LoadLaboratoryReportLayouts, "rptTestPrice"),
                                  list.sql, list.values, true, true);
}

ui::report::ReportPreview* ShowTestImage(Session& session, QMdiArea& workArea, const QString& mrNumber,
                                         const QImage& picture) {
    ui::report::ReportLayout layout = ui::report::CompiledLayout(LoadLaboratoryReportLayouts, "rptTestImage");
    layout.setLabel("Section2", "Label1", mrNumber);
    layout.setPicture("Section1", "Image1", picture);
    // One detail band: the query only gives the page its one row.
    return ui::report::ShowReport(workArea, session, std::move(layout), "SELECT Valu FROM Info WHERE SNO = ?",
                                  {1}, false, false);
}

} // namespace medvale::laboratory
