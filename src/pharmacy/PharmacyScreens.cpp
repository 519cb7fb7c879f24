/*
 * Registers the pharmacy screens under their form names, each with a factory that builds the
 * screen from the context it is given. The purchase and sale screens are each registered twice,
 * once per kind, so one class serves both the invoice and the return form.
 */
#include "pharmacy/PharmacyScreens.h"

#include "pharmacy/ParticularsScreen.h"
#include "pharmacy/PurchaseCardScreen.h"
#include "pharmacy/SaleInvoiceScreen.h"
#include "pharmacy/StockCardScreen.h"
#include "ui/ScreenRegistry.h"

namespace medvale::pharmacy {

void RegisterPharmacyScreens(ui::ScreenRegistry& screens) {
    screens.add("frmAdd", [](const ui::ScreenContext& context) { return new ParticularsScreen(context); });
    screens.add("frmStockCard",
                [](const ui::ScreenContext& context) { return new StockCardScreen(context); });
    screens.add("frmPurch", [](const ui::ScreenContext& context) {
        return new PurchaseCardScreen(context, PurchaseKind::Invoice);
    });
    screens.add("frmPurchRet", [](const ui::ScreenContext& context) {
        return new PurchaseCardScreen(context, PurchaseKind::Return);
    });
    screens.add("frmInv", [](const ui::ScreenContext& context) {
        return new SaleInvoiceScreen(context, SaleKind::Invoice);
    });
    screens.add("frmInvR", [](const ui::ScreenContext& context) {
        return new SaleInvoiceScreen(context, SaleKind::Return);
    });
}

} // namespace medvale::pharmacy
