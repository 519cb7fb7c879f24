#include "accounts/AccountsScreens.h"

#include "accounts/ExpenseScreen.h"
#include "accounts/SubAccountScreen.h"
#include "accounts/SupplierLedgerScreen.h"
#include "ui/ScreenRegistry.h"

namespace medvale::accounts {

void RegisterAccountsScreens(ui::ScreenRegistry& screens) {
    screens.add("frmSubAcc", [](const ui::ScreenContext& context) { return new SubAccountScreen(context); });
    screens.add("frmExp", [](const ui::ScreenContext& context) { return new ExpenseScreen(context); });
    screens.add("frmSuppAcc",
                [](const ui::ScreenContext& context) { return new SupplierLedgerScreen(context); });
}

} // namespace medvale::accounts
