#include "pharmacy/PharmacyScreens.h"

#include "pharmacy/ParticularsScreen.h"
#include "pharmacy/StockCardScreen.h"
#include "ui/ScreenRegistry.h"

namespace medvale::pharmacy {

void RegisterPharmacyScreens(ui::ScreenRegistry& screens) {
    screens.add("frmAdd", [](const ui::ScreenContext& context) { return new ParticularsScreen(context); });
    screens.add("frmStockCard",
                [](const ui::ScreenContext& context) { return new StockCardScreen(context); });
}

} // namespace medvale::pharmacy
