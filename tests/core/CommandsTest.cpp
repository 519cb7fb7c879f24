#include "core/Commands.h"

#include <gtest/gtest.h>

namespace medvale {
namespace {

struct Expected {
    CommandPlace place;
    const char* caption;
    const char* right; // "" when the command needs none
    char refusal; // 'P' "Permission not granted.", 'S' "... to this section", 'R' "User rights restriction."
};

using enum CommandPlace;

// The main window's commands as the clinic's rights sheet lists them.
const Expected Sheet[] = {
    {Menu, "Main Screen ", "", 'P'},
    {Menu, "Clinic Information", "S12.rA", 'P'},
    {Menu, "Departments", "S11.Rvw", 'P'},
    {Menu, "Doctors", "S11.Rvw", 'P'},
    {Menu, "Options", "S12.RB", 'P'},
    {Menu, "Management Section", "", 'P'},
    {Menu, "Change User Login", "", 'P'},
    {Menu, "Log Off User", "", 'P'},
    {Menu, "Printer Queue", "S12.RC", 'P'},
    {Menu, "Change Default Printer", "", 'P'},
    {Menu, "Exit", "", 'P'},
    {Menu, "Receiption/Registration", "S2.Rvw", 'P'},
    {Menu, "Patient Reports", "S2.RRPt", 'P'},
    {Menu, "Doctor's Sections", "S4.Rvw", 'S'},
    {Menu, "Patient Accounts", "S2.RB", 'P'},
    {Menu, "Sub Accounts", "S1.Rvw", 'P'},
    {Menu, "Expenses", "S1.Rvw", 'R'},
    {Menu, "Supplier Ledger", "S7.RL", 'P'},
    {Menu, "Supplier Balances", "S7.RL", 'P'},
    {Menu, "Bank Accounts", "S1.Rvw", 'R'},
    {Menu, "Cash Adjustment", "S1.Rvw", 'P'},
    {Menu, "Cash Transactions", "S1.Rvw", 'P'},
    {Menu, "Test Entry", "S5.RB", 'P'},
    {Menu, "Test Results Entry", "S5.RC", 'P'},
    {Menu, "Test Reporting", "S5.RRPt", 'P'},
    {Menu, "Ultra Sound", "S5.Rvw", 'P'},
    {Menu, "X-Ray", "S5.Rvw", 'P'},
    {Menu, "ECG", "S5.Rvw", 'P'},
    {Menu, "CT Scan", "S5.Rvw", 'P'},
    {Menu, "MRI", "S5.Rvw", 'P'},
    {Menu, "Test Images", "S5.Rvw", 'P'},
    {Menu, "Chart Based Reports", "S5.RRPt", 'P'},
    {Menu, "Add particulars", "S7.rA", 'P'},
    {Menu, "Stock Card", "S7.RSav", 'P'},
    {Menu, "Purchase Invoice", "S7.RSav", 'P'},
    {Menu, "Purchase View", "S7.RRPt", 'P'},
    {Menu, "Purchase Return", "S7.RB", 'P'},
    {Menu, "Purchase Return View", "S7.RB", 'P'},
    {Menu, "Sale Invoice", "S7.RE", 'P'},
    {Menu, "Invoice View", "S7.RE", 'P'},
    {Menu, "Sale Invoice Return", "S7.RE", 'P'},
    {Menu, "Return View", "S7.RE", 'P'},
    {Menu, "Purchase Reports", "S7.RD", 'P'},
    {Menu, "Sale Reports", "S7.RC", 'P'},
    {Menu, "Stock Positions", "", 'P'},
    {Menu, "Bar Code Printing", "S7.RC", 'P'},
    {Menu, "Manage Database", "S12.RE", 'P'},
    {Menu, "Make Database Empty", "S12.RE", 'P'},
    {Menu, "Data Import", "", 'P'},
    {Menu, "Data Backup", "S12.RF", 'P'},
    {Menu, "Database Update", "", 'P'},
    {Menu, "About Us", "", 'P'},
    {Toolbar, "Main", "", 'P'},
    {Toolbar, "Receiption", "S2.Rvw", 'P'},
    {Toolbar, "Consultant", "", 'P'},
    {Toolbar, "Lab", "S5.RC", 'P'},
    {Toolbar, "Pharmacy", "S7.RE", 'P'},
    {Toolbar, "P.Account", "S1.RSav", 'P'},
    {Toolbar, "Add", "S7.rA", 'P'},
    {Toolbar, "Supp.Acc", "S7.RL", 'P'},
    {Toolbar, "Bank", "S1.Rvw", 'P'},
    {Toolbar, "Reports", "", 'P'},
    {Toolbar, "Expiry", "", 'P'},
    {Toolbar, "Close", "", 'P'},
    {PharmacyMenu, "Add Particular", "S7.rA", 'P'},
    {PharmacyMenu, "Main Stock Card", "S7.RSav", 'P'},
    {PharmacyMenu, "Purchase ", "S7.RSav", 'P'},
    {PharmacyMenu, "Purch. View", "S7.RRPt", 'P'},
    {PharmacyMenu, "Purchase Return", "S7.RB", 'P'},
    {PharmacyMenu, "Purch. Ret View", "S7.RB", 'P'},
    {PharmacyMenu, "Sale Invoice", "S7.RE", 'P'},
    {PharmacyMenu, "Invoice View", "S7.RE", 'P'},
    {PharmacyMenu, "Sale Return", "S7.RE", 'P'},
    {Dashboard, "Reception", "S2.Rvw", 'S'},
    {Dashboard, "Laboratory", "S5.RC", 'P'},
    {Dashboard, "Lab Reports", "S5.RRPt", 'P'},
    {Dashboard, "Sale Invoice", "S7.RE", 'S'},
    {Dashboard, "Sale Return", "S7.RE", 'S'},
    {Dashboard, "P. Accounts", "S1.Rvw", 'P'},
    {Dashboard, "Stock Purchase", "S7.RSav", 'S'},
    {Dashboard, "Purch. Return", "S7.RB", 'P'},
    {Dashboard, "Supplier Acc.", "S7.RL", 'P'},
    {Dashboard, "Doctor", "S4.Rvw", 'S'},
    {Dashboard, "Expenses", "S1.Rvw", 'R'},
    {Dashboard, "Close", "", 'P'},
};

Refusal RefusalOf(char kind) {
    switch (kind) {
    case 'S':
        return {"Permission not granted to this section", "User Rights"};
    case 'R':
        return {"User rights restriction.", "Rights"};
    default:
        return {"Permission not granted.", "User Rights"};
    }
}

TEST(CommandMap, EveryCommandNeedsItsRightAndShowsItsRefusal) {
    for (const Expected& expected : Sheet) {
        SCOPED_TRACE(expected.caption);
        const Command* command = FindCommand(expected.place, expected.caption);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->right ? RightName(*command->right) : QString(), QString(expected.right));
        if (!command->right)
            continue;
        EXPECT_EQ(CheckCommand(RightsMatrix(), *command), RefusalOf(expected.refusal));
        RightsMatrix holder;
        holder.set(*command->right, true);
        EXPECT_FALSE(CheckCommand(holder, *command));
    }
    EXPECT_EQ(AllCommands().size(), std::size(Sheet));
}

TEST(CommandMap, OneFlagDoesNotGrantItsNeighbours) {
    RightsMatrix labOnly;
    labOnly.set(S(5, Flag::Rvw), true);
    EXPECT_FALSE(CheckCommand(labOnly, *FindCommand(Menu, "Ultra Sound")));
    EXPECT_EQ(CheckCommand(labOnly, *FindCommand(Menu, "Test Entry")), RefusalOf('P'));
    labOnly.set(S(5, Flag::RB), true);
    EXPECT_FALSE(CheckCommand(labOnly, *FindCommand(Menu, "Test Entry")));
    EXPECT_EQ(CheckCommand(labOnly, *FindCommand(Dashboard, "Laboratory")), RefusalOf('P'));
}

} // namespace
} // namespace medvale
