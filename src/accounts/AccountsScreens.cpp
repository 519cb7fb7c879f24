#include "accounts/AccountsScreens.h"

#include "ui/ScreenRegistry.h"

namespace medvale::accounts {

void RegisterAccountsScreens(ui::ScreenRegistry& screens) {
    (void)screens;
}

} // namespace medvale::accounts
