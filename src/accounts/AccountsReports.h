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
struct SupplierLedgerReport;

// rptExp: the expenses of the criteria in number order, the criteria in its report header.
ui::report::ReportPreview* ShowExpenseReport(Session& session, QMdiArea& workArea,
                                             const ExpenseReport& report);
// rptGenExp: the items of one account title in number order, from the catalogue's report query.
// `titleText` is the title as the title list shows it.
ui::report::ReportPreview* ShowSubAccountsReport(Session& session, QMdiArea& workArea, const BoundQuery& list,
                                                 const QString& titleText);
// "Supplier Balances" (rptSupp): every supplier with its address, contact and balance, in supplier
// order.
ui::report::ReportPreview* ShowSupplierBalances(Session& session, QMdiArea& workArea);
// PartyDetail: one supplier's ledger rows in date, entry and serial order, its balance in the footer.
ui::report::ReportPreview* ShowSupplierLedger(Session& session, QMdiArea& workArea,
                                              const SupplierLedgerReport& report);

} // namespace medvale::accounts
