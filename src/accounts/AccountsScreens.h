#pragma once

namespace medvale::ui {
class ScreenRegistry;
}

namespace medvale::accounts {

// Adds the accounts screens: frmSubAcc, frmExp.
void RegisterAccountsScreens(ui::ScreenRegistry& screens);

} // namespace medvale::accounts
