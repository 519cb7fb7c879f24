/*
 * Opens the pharmacy's printed reports from layouts compiled into the PharmacyReports resource.
 * Each function loads a layout by name, fills its header and footer labels, and hands it with a
 * query and its bound values to ShowReport, which opens the preview in the work area. The sale
 * slip can instead go straight to the printer, closing its preview.
 */
#include "pharmacy/PharmacyReports.h"

#include "core/Session.h"
#include "core/Settings.h"
#include "pharmacy/PurchaseCard.h"
#include "pharmacy/SaleInvoice.h"
#include "ui/report/CompiledLayout.h"
#include "ui/report/PrintService.h"
#include "ui/report/ReportPreview.h"
#include "ui/report/ShowReport.h"

#include <QMdiSubWindow>

// Q_INIT_RESOURCE must be called outside any namespace, hence this free static function, which
// Layout passes to CompiledLayout.
static void LoadPharmacyReportLayouts() {
    Q_INIT_RESOURCE(PharmacyReports);
}

namespace medvale::pharmacy {

namespace {

ui::report::ReportLayout Layout(const QString& name) {
    return ui::report::CompiledLayout(LoadPharmacyReportLayouts, name);
}

} // namespace

ui::report::ReportPreview* ShowExpiryReport(Session& session, QMdiArea& workArea) {
    SessionValues& values = session.values();
    // The option is read fresh and stored in the session values, so later readers see the same
    // number of days.
    values.expiryAlertDays = Settings(session).number(cells::ExpiryAlertDays);
    // Example: with 90 alert days, batches expiring up to 90 days from today are listed; the
    // heading shows only that date's month and year.
    const QDate upTo = session.clock().today().addDays(values.expiryAlertDays);
    ui::report::ReportLayout report = Layout("rptStockExpiry");
    report.setLabel("Section4", "Label14",
                    "Company : All   ( Expiry Upto : " + upTo.toString("MMM-yyyy") + ")");
    // Only batches with packs or loose units left (Qty + Units above 0) appear.
    return ui::report::ShowReport(
        workArea, session, std::move(report),
        "SELECT CmpName, Code, Name, Batch, ExpDate, Qty, Units FROM QExpiryM"
        " WHERE ExpDate <= ? AND Qty + Units > 0 ORDER BY CmpName, ExpDate, Name, Batch",
        {upTo}, true, true);
}

ui::report::ReportPreview* ShowCompanyList(Session& session, QMdiArea& workArea) {
    return ui::report::ShowReport(workArea, session, Layout("rptCompany"),
                                  "SELECT ID, Name, Address, Contact, SHTName FROM Company ORDER BY ID", {},
                                  true, true);
}

ui::report::ReportPreview* ShowPurchaseCard(Session& session, QMdiArea& workArea, PurchaseKind kind,
                                            const PurchaseCardReport& report) {
    const bool invoice = kind == PurchaseKind::Invoice;
    ui::report::ReportLayout layout = Layout(invoice ? "rptPurch" : "rptPurchRet");
    layout.setLabel("Section4", "Label7", report.supplier);
    layout.setLabel("Section4", "Label14", report.card);
    layout.setLabel("Section4", "Label15", report.date);
    // Only a purchase invoice carries a reference: Label19 is emptied and Label21 gets the
    // reference number.
    if (invoice) {
        layout.setLabel("Section4", "Label19", {});
        layout.setLabel("Section4", "Label21", report.refNo);
    }
    layout.setLabel("Section5", "Label18", report.total);
    return ui::report::ShowReport(workArea, session, std::move(layout), report.sql, report.values, true,
                                  true);
}

ui::report::ReportPreview* ShowSaleSlip(Session& session, QMdiArea& workArea, const SaleSlip& slip) {
    ui::report::ReportLayout layout = Layout(slip.layout);
    // Label18 and Label36 are footer labels in Section5; every other key goes to the Section4
    // header.
    for (auto label = slip.labels.begin(); label != slip.labels.end(); ++label)
        layout.setLabel(label.key() == "Label18" || label.key() == "Label36" ? "Section5" : "Section4",
                        label.key(), label.value());
    ui::report::ReportPreview* preview =
        ui::report::ShowReport(workArea, session, std::move(layout), slip.sql, slip.values, true, false);
    // After printing the copies, the preview's MDI window closes when it has one, and nullptr
    // tells the caller no preview remains.
    if (slip.printDirectly) {
        ui::report::PrintService(session).print(preview->document(), slip.copies);
        if (auto* window = qobject_cast<QMdiSubWindow*>(preview->parentWidget()))
            window->close();
        return nullptr;
    }
    return preview;
}

} // namespace medvale::pharmacy
