/*
 * Holds the program's fixed table of commands and answers two questions about it: which command a
 * place and caption name, and whether a user's rights let it run. BuildCommands fills the table
 * once, the first time AllCommands is called, and every later lookup walks that same vector.
 * FindCommand matches place and caption exactly, and CheckCommand compares the command's required
 * right with the rights matrix to pick its refusal.
 */
#include "core/Commands.h"

namespace medvale {

namespace {

using enum Flag;
using enum CommandPlace;

// Shorthand for one table row: a command needs no right unless one is given, refuses with the
// plain permission message, and opens on no particular tab (-1) unless a tab is given.
Command Cmd(CommandPlace place, const char* caption, const char* target,
            std::optional<Right> right = std::nullopt,
            const Refusal& refusal = refusals::PermissionNotGranted, int tab = -1) {
    return {place, caption, target, right, refusal, tab};
}

// Rows are grouped by place in the order menu, toolbar, pharmacy drop-down, dashboard; since
// FindCommand returns the first match, order only matters for a place and caption given twice.
std::vector<Command> BuildCommands() {
    // Short aliases for the three refusals, passed where a row needs a refusal other than the
    // default or must state one to reach the tab argument.
    const Refusal& section = refusals::SectionNotGranted;
    const Refusal& restriction = refusals::RightsRestriction;
    const Refusal& plain = refusals::PermissionNotGranted;
    // Captions are the exact keys FindCommand compares, trailing blanks included, so "Main Screen
    // " and "Purchase " must be looked up with their blank. The same screen may appear in several
    // places with different required rights, and "frmLabExtra" appears six times, told apart only
    // by its tab from 0 to 5. Rows with no right, such as the toolbar's "Reports", are never
    // refused, and the toolbar's "Consultant" has an empty target, so it opens nothing.
    std::vector<Command> commands = {
        Cmd(Menu, "Main Screen ", "frmMain"),
        Cmd(Menu, "Clinic Information", "frmInfo", S(12, rA)),
        Cmd(Menu, "Departments", "frmDepartment", S(11, Rvw)),
        Cmd(Menu, "Doctors", "frmConsultants", S(11, Rvw)),
        Cmd(Menu, "Options", "frmOptions", S(12, RB)),
        Cmd(Menu, "Management Section", "frmAdminVw"),
        Cmd(Menu, "Change User Login", "frmChangePW"),
        Cmd(Menu, "Log Off User", "LogOff"),
        Cmd(Menu, "Printer Queue", "frmPrinter", S(12, RC)),
        Cmd(Menu, "Change Default Printer", "CycleDefaultPrinter"),
        Cmd(Menu, "Exit", "Exit"),
        Cmd(Menu, "Receiption/Registration", "frmPatient", S(2, Rvw)),
        Cmd(Menu, "Patient Reports", "frmReports", S(2, RRPt), plain, 1),
        Cmd(Menu, "Doctor's Sections", "frmConsultant", S(4, Rvw), section),
        Cmd(Menu, "Patient Accounts", "frmPAccounts", S(2, RB)),
        Cmd(Menu, "Sub Accounts", "frmSubAcc", S(1, Rvw)),
        Cmd(Menu, "Expenses", "frmExp", S(1, Rvw), restriction),
        Cmd(Menu, "Supplier Ledger", "frmSuppAcc", S(7, RL)),
        Cmd(Menu, "Supplier Balances", "SupplierBalances", S(7, RL)),
        Cmd(Menu, "Bank Accounts", "frmBank", S(1, Rvw), restriction),
        Cmd(Menu, "Cash Adjustment", "frmCashTr", S(1, Rvw)),
        Cmd(Menu, "Cash Transactions", "frmCashTransaction", S(1, Rvw)),
        Cmd(Menu, "Test Entry", "frmTestEntry", S(5, RB)),
        Cmd(Menu, "Test Results Entry", "frmTestLabMain", S(5, RC)),
        Cmd(Menu, "Test Reporting", "frmTestRep", S(5, RRPt)),
        Cmd(Menu, "Ultra Sound", "frmLabExtra", S(5, Rvw), plain, 0),
        Cmd(Menu, "X-Ray", "frmLabExtra", S(5, Rvw), plain, 1),
        Cmd(Menu, "ECG", "frmLabExtra", S(5, Rvw), plain, 2),
        Cmd(Menu, "CT Scan", "frmLabExtra", S(5, Rvw), plain, 3),
        Cmd(Menu, "MRI", "frmLabExtra", S(5, Rvw), plain, 4),
        Cmd(Menu, "Test Images", "frmLabExtra", S(5, Rvw), plain, 5),
        Cmd(Menu, "Chart Based Reports", "frmReport2", S(5, RRPt)),
        Cmd(Menu, "Add particulars", "frmAdd", S(7, rA)),
        Cmd(Menu, "Stock Card", "frmStockCard", S(7, RSav)),
        Cmd(Menu, "Purchase Invoice", "frmPurch", S(7, RSav)),
        Cmd(Menu, "Purchase View", "frmPurchVw", S(7, RRPt)),
        Cmd(Menu, "Purchase Return", "frmPurchRet", S(7, RB)),
        Cmd(Menu, "Purchase Return View", "frmPurchRetVw", S(7, RB)),
        Cmd(Menu, "Sale Invoice", "frmInv", S(7, RE)),
        Cmd(Menu, "Invoice View", "frmInvVw", S(7, RE)),
        Cmd(Menu, "Sale Invoice Return", "frmInvR", S(7, RE)),
        Cmd(Menu, "Return View", "frmInvRVw", S(7, RE)),
        Cmd(Menu, "Purchase Reports", "frmPurchRep", S(7, RD)),
        Cmd(Menu, "Sale Reports", "frmSale", S(7, RC)),
        Cmd(Menu, "Stock Positions", "frmStockReport"),
        Cmd(Menu, "Bar Code Printing", "frmBC", S(7, RC)),
        Cmd(Menu, "Manage Database", "frmManageData", S(12, RE)),
        Cmd(Menu, "Make Database Empty", "frmDataClear", S(12, RE)),
        Cmd(Menu, "Data Import", "frmDataImport"),
        Cmd(Menu, "Data Backup", "frmDataSetting", S(12, RF)),
        Cmd(Menu, "Database Update", "UpgradeSchema"),
        Cmd(Menu, "About Us", "About"),

        Cmd(Toolbar, "Main", "frmMain"),
        Cmd(Toolbar, "Receiption", "frmPatient", S(2, Rvw)),
        Cmd(Toolbar, "Consultant", ""),
        Cmd(Toolbar, "Lab", "frmTestLabMain", S(5, RC)),
        Cmd(Toolbar, "Pharmacy", "frmInv", S(7, RE)),
        Cmd(Toolbar, "P.Account", "frmPAccounts", S(1, RSav)),
        Cmd(Toolbar, "Add", "frmAdd", S(7, rA), plain, 0),
        Cmd(Toolbar, "Supp.Acc", "frmSuppAcc", S(7, RL)),
        Cmd(Toolbar, "Bank", "frmBank", S(1, Rvw)),
        Cmd(Toolbar, "Reports", "frmReports", std::nullopt, plain, 1),
        Cmd(Toolbar, "Expiry", "ExpiryReport"),
        Cmd(Toolbar, "Close", "Exit"),

        Cmd(PharmacyMenu, "Add Particular", "frmAdd", S(7, rA)),
        Cmd(PharmacyMenu, "Main Stock Card", "frmStockCard", S(7, RSav)),
        Cmd(PharmacyMenu, "Purchase ", "frmPurch", S(7, RSav)),
        Cmd(PharmacyMenu, "Purch. View", "frmPurchVw", S(7, RRPt)),
        Cmd(PharmacyMenu, "Purchase Return", "frmPurchRet", S(7, RB)),
        Cmd(PharmacyMenu, "Purch. Ret View", "frmPurchRetVw", S(7, RB)),
        Cmd(PharmacyMenu, "Sale Invoice", "frmInv", S(7, RE)),
        Cmd(PharmacyMenu, "Invoice View", "frmInvVw", S(7, RE)),
        Cmd(PharmacyMenu, "Sale Return", "frmInvR", S(7, RE)),

        Cmd(Dashboard, "Reception", "frmPatient", S(2, Rvw), section),
        Cmd(Dashboard, "Laboratory", "frmTestLabMain", S(5, RC)),
        Cmd(Dashboard, "Lab Reports", "frmTestRep", S(5, RRPt)),
        Cmd(Dashboard, "Sale Invoice", "frmInv", S(7, RE), section),
        Cmd(Dashboard, "Sale Return", "frmInvR", S(7, RE), section),
        Cmd(Dashboard, "P. Accounts", "frmPAccounts", S(1, Rvw)),
        Cmd(Dashboard, "Stock Purchase", "frmPurch", S(7, RSav), section),
        Cmd(Dashboard, "Purch. Return", "frmPurchRet", S(7, RB)),
        Cmd(Dashboard, "Supplier Acc.", "frmSuppAcc", S(7, RL)),
        Cmd(Dashboard, "Doctor", "frmConsultant", S(4, Rvw), section),
        Cmd(Dashboard, "Expenses", "frmExp", S(1, Rvw), restriction),
        Cmd(Dashboard, "Close", "Exit"),
    };
    return commands;
}

} // namespace

// A function-local static, so the table is built on the first call, the language makes that
// initialisation happen once even across threads, and the references and pointers handed out stay
// valid until the program ends.
const std::vector<Command>& AllCommands() {
    static const std::vector<Command> commands = BuildCommands();
    return commands;
}

// A linear search that returns nullptr when no row of that place carries the caption, so callers
// must check the pointer before using it.
const Command* FindCommand(CommandPlace place, const QString& caption) {
    for (const Command& command : AllCommands())
        if (command.place == place && command.caption == caption)
            return &command;
    return nullptr;
}

// No right required, or the right held, means the command may run; otherwise the row's own refusal
// is copied out, so the dashboard's "Expenses" gives "User rights restriction." under the title
// "Rights".
std::optional<Refusal> CheckCommand(const RightsMatrix& rights, const Command& command) {
    if (!command.right || rights.has(*command.right))
        return std::nullopt;
    return command.refusal;
}

} // namespace medvale
