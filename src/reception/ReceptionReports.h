#pragma once

class QMdiArea;

namespace medvale {
class Session;
}

namespace medvale::ui::report {
class ReportPreview;
}

namespace medvale::reception {

struct PatientSlip;

// rptDepartments: every department in id order.
ui::report::ReportPreview* ShowDepartmentsReport(Session& session, QMdiArea& workArea);
// rptConsultants: the active consultants with their departments, in department order.
ui::report::ReportPreview* ShowConsultantsReport(Session& session, QMdiArea& workArea);
// rptParchi1: the patient slip of a visit with the captions and hidden controls of `slip`.
ui::report::ReportPreview* ShowPatientSlip(Session& session, QMdiArea& workArea, const PatientSlip& slip);

} // namespace medvale::reception
