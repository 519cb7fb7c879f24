#pragma once

#include <QString>

class QMdiArea;

namespace medvale {
class Session;
}

namespace medvale::ui::report {
class ReportPreview;
}

namespace medvale::accounts {

// rptGenExp: the items of one account title in number order, under the clinic's heading and logo.
// `titleText` is the title as the title list shows it.
ui::report::ReportPreview* ShowSubAccountsReport(Session& session, QMdiArea& workArea, int title,
                                                 const QString& titleText);

} // namespace medvale::accounts
