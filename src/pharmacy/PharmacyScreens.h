#pragma once

namespace medvale::ui {
class ScreenRegistry;
}

namespace medvale::pharmacy {

// Adds the pharmacy screens: frmAdd, frmStockCard, frmPurch, frmPurchRet.
void RegisterPharmacyScreens(ui::ScreenRegistry& screens);

} // namespace medvale::pharmacy
