#pragma once

class QMdiArea;

namespace medvale {
class Session;
}

namespace medvale::ui::report {
class ReportPreview;
}

namespace medvale::reception {

// rptDepartments: every department in id order.
ui::report::ReportPreview* ShowDepartmentsReport(Session& session, QMdiArea& workArea);
// rptConsultants: the active consultants with their departments, in department order.
ui::report::ReportPreview* ShowConsultantsReport(Session& session, QMdiArea& workArea);

} // namespace medvale::reception
