#pragma once

class QMdiArea;

namespace medvale {
class Session;
}

namespace medvale::ui::report {
class ReportPreview;
}

namespace medvale::reception {

struct Receipt;
struct PatientHistoryReport;

// rptDepartments: every department in id order.
ui::report::ReportPreview* ShowDepartmentsReport(Session& session, QMdiArea& workArea);
// rptConsultants: the active consultants with their departments, in department order.
ui::report::ReportPreview* ShowConsultantsReport(Session& session, QMdiArea& workArea);
// A receipt or slip of the reception with its captions, hidden controls and the MR number's bar code.
// When its options print it directly, it goes to the workstation's printer once per copy and its
// preview closes (nullptr); else its preview stays open.
ui::report::ReportPreview* ShowReceipt(Session& session, QMdiArea& workArea, const Receipt& receipt);
// rptPatHistory: the patient's visits, each with its texts, under the clinic's heading and logo.
ui::report::ReportPreview* ShowPatientHistory(Session& session, QMdiArea& workArea,
                                              const PatientHistoryReport& report);

} // namespace medvale::reception
