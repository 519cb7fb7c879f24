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

struct BoundQuery;
struct ExpenseReport;

// rptExp: the expenses of the criteria in number order, the criteria in its report header.
ui::report::ReportPreview* ShowExpenseReport(Session& session, QMdiArea& workArea,
                                             const ExpenseReport& report);
// rptGenExp: the items of one account title in number order, from the catalogue's report query.
// `titleText` is the title as the title list shows it.
ui::report::ReportPreview* ShowSubAccountsReport(Session& session, QMdiArea& workArea, const BoundQuery& list,
                                                 const QString& titleText);

} // namespace medvale::accounts
