#include "shell/ShellReports.h"

#include "accounts/AccountsReports.h"
#include "pharmacy/PharmacyReports.h"
#include "ui/GuardedRun.h"

namespace medvale::shell {

void ShowMainWindowReport(Session& session, QMdiArea& workArea, const QString& command) {
    ui::RunGuarded(session, [&] {
        if (command == "SupplierBalances")
            accounts::ShowSupplierBalances(session, workArea);
        else if (command == "ExpiryReport")
            pharmacy::ShowExpiryReport(session, workArea);
    });
}

} // namespace medvale::shell
