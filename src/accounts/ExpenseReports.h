#pragma once

class QMdiArea;

namespace medvale {
class Session;
}

namespace medvale::ui::report {
class ReportPreview;
}

namespace medvale::accounts {

struct ExpenseReport;

// rptExp: the expenses of the criteria in number order, the criteria in its report header.
ui::report::ReportPreview* ShowExpenseReport(Session& session, QMdiArea& workArea,
                                             const ExpenseReport& report);

} // namespace medvale::accounts
