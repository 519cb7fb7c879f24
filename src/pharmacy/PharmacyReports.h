#pragma once

class QMdiArea;

namespace medvale {
class Session;
}

namespace medvale::ui::report {
class ReportPreview;
}

namespace medvale::pharmacy {

enum class PurchaseKind;
struct PurchaseCardReport;
struct SaleSlip;

// The "Expiry" button's report (rptStockExpiry): the batches with stock left that expire within the
// expiry-alert days (read again from the options) from today, by company and expiry.
ui::report::ReportPreview* ShowExpiryReport(Session& session, QMdiArea& workArea);

// rptCompany: every company with its address, contact and short name, in code order.
ui::report::ReportPreview* ShowCompanyList(Session& session, QMdiArea& workArea);

// rptPurch (a purchase card) or rptPurchRet (a purchase return): the card's lines under its supplier,
// number, date and, on a purchase, its reference; the total in the report footer.
ui::report::ReportPreview* ShowPurchaseCard(Session& session, QMdiArea& workArea, PurchaseKind kind,
                                            const PurchaseCardReport& report);

// rptInvTherm1 (a sale invoice) or rptInvThermSR (a sale return): the roll-paper slip with the
// clinic's heading, its header and footer labels and its lines. When the options print it directly,
// it goes to the workstation's printer once per copy and its preview closes; else the preview stays.
ui::report::ReportPreview* ShowSaleSlip(Session& session, QMdiArea& workArea, const SaleSlip& slip);

} // namespace medvale::pharmacy
