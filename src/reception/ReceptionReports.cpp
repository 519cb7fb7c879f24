/*
 * Opens the reception's report previews from layouts compiled out of the ReceptionReports
 * resource: two list reports, receipts described by a Receipt, and the two-level patient history.
 * Captions, hidden controls and the bar-code picture are applied to the layout before ShowReport
 * runs the query. A receipt's print settings then decide whether it is printed straight away or
 * its preview stays open.
 */
#include "reception/ReceptionReports.h"

#include "core/Settings.h"
#include "reception/DepartmentCatalogue.h"
#include "reception/DoctorPage.h"
#include "reception/Receipt.h"
#include "ui/BarCode.h"
#include "ui/report/CompiledLayout.h"
#include "ui/report/PrintService.h"
#include "ui/report/ReportPreview.h"
#include "ui/report/ShowReport.h"

#include <QMdiSubWindow>

// Q_INIT_RESOURCE must be called outside any namespace, so the loader sits at file scope and is
// handed to CompiledLayout.
static void LoadReceptionReportLayouts() {
    Q_INIT_RESOURCE(ReceptionReports);
}

namespace medvale::reception {

namespace {

// Both reports carry the clinic's heading and logo when "heading on all other reports" is set.
ui::report::ReportPreview* Show(Session& session, QMdiArea& workArea, const QString& layout,
                                const QString& sql) {
    // The one flag is passed for both the heading and the logo.
    const bool heading = Settings(session).flag(cells::PrintReportHeading);
    return ui::report::ShowReport(workArea, session,
                                  ui::report::CompiledLayout(LoadReceptionReportLayouts, layout), sql, {},
                                  heading, heading);
}

} // namespace

ui::report::ReportPreview* ShowDepartmentsReport(Session& session, QMdiArea& workArea) {
    return Show(session, workArea, "rptDepartments", DepartmentCatalogue::ListSql);
}

ui::report::ReportPreview* ShowConsultantsReport(Session& session, QMdiArea& workArea) {
    return Show(session, workArea, "rptConsultants",
                "SELECT Consultants.DID, Consultants.DName, Departments.DepName, Consultants.profTag,"
                " Consultants.Degree, Consultants.Fee FROM Consultants"
                " INNER JOIN Departments ON Consultants.DepID = Departments.DepID"
                " WHERE Act = 1 ORDER BY Departments.DepID, Consultants.DID");
}

ui::report::ReportPreview* ShowReceipt(Session& session, QMdiArea& workArea, const Receipt& receipt) {
    ui::report::ReportLayout layout = ui::report::CompiledLayout(LoadReceptionReportLayouts, receipt.layout);
    for (const SlipControl& label : receipt.labels)
        layout.setLabel(label.section, label.name, label.text);
    for (const SlipControl& control : receipt.hidden)
        layout.hide(control.section, control.name);
    // A receipt whose bar-code control has no name gets no picture.
    if (!receipt.barCode.name.isEmpty())
        layout.setPicture(receipt.barCode.section, receipt.barCode.name,
                          ui::BarCodeImage(receipt.barCode.text));
    ui::report::ReportPreview* preview = ui::report::ShowReport(
        workArea, session, std::move(layout), receipt.sql, receipt.values, receipt.heading, receipt.heading);
    // Direct printing needs both cells set and the print-directly setting on; otherwise the
    // preview is returned open.
    if (!receipt.printDirectly || !receipt.copies)
        return preview;
    const ui::report::PrintService printing(session);
    if (!printing.printsDirectly(*receipt.printDirectly))
        return preview;
    printing.print(preview->document(), printing.copies(*receipt.copies));
    // After printing, the preview's subwindow is closed, and nullptr tells the caller that nothing
    // stays open.
    if (auto* window = qobject_cast<QMdiSubWindow*>(preview->parentWidget()))
        window->close();
    return nullptr;
}

ui::report::ReportPreview* ShowPatientHistory(Session& session, QMdiArea& workArea,
                                              const PatientHistoryReport& report) {
    ui::report::ReportLayout layout = ui::report::CompiledLayout(LoadReceptionReportLayouts, "rptPatHistory");
    for (const SlipControl& label : report.labels)
        layout.setLabel(label.section, label.name, label.text);
    // Both levels bind the same values; the notes level is linked to the visits level through
    // PRNo.
    const std::vector<ui::report::ReportLevel> levels{{report.visitsSql, report.values, {}, {}},
                                                      {report.notesSql, report.values, {"PRNo"}, {"PRNo"}}};
    return ui::report::ShowReport(workArea, session, std::move(layout), levels, true, true);
}

} // namespace medvale::reception
