#pragma once

#include <memory>

namespace medvale {
class Session;
}

namespace medvale::ui::report {
class ReportDocument;
}

namespace medvale::laboratory {

struct TestReport;

// Lays a built test report out on its layout (rptSingle, rptMulti, rptTestM, rptTestMLR or
// rptJointRep2): the patient block, the clinic's heading and logo when the report carries them, the
// remark or note, and the groups and lines. Texts longer than their column, and ranges of several
// lines, continue on the rows below, so nothing is cut.
std::shared_ptr<ui::report::ReportDocument> FillTestReport(Session& session, const TestReport& report);

} // namespace medvale::laboratory
