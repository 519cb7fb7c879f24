#include "reception/ReceptionReports.h"

#include "core/Settings.h"
#include "reception/DepartmentCatalogue.h"
#include "reception/PatientSlip.h"
#include "ui/report/CompiledLayout.h"
#include "ui/report/ShowReport.h"

static void LoadReceptionReportLayouts() {
    Q_INIT_RESOURCE(ReceptionReports);
}

namespace medvale::reception {

namespace {

// Both reports carry the clinic's heading and logo when "heading on all other reports" is set.
ui::report::ReportPreview* Show(Session& session, QMdiArea& workArea, const QString& layout,
                                const QString& sql) {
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

ui::report::ReportPreview* ShowPatientSlip(Session& session, QMdiArea& workArea, const PatientSlip& slip) {
    ui::report::ReportLayout layout = ui::report::CompiledLayout(LoadReceptionReportLayouts, "rptParchi1");
    for (const SlipControl& label : slip.labels)
        layout.setLabel(label.section, label.name, label.text);
    for (const SlipControl& control : slip.hidden)
        layout.hide(control.section, control.name);
    return ui::report::ShowReport(workArea, session, std::move(layout), slip.sql, slip.values, slip.heading,
                                  slip.heading);
}

} // namespace medvale::reception
