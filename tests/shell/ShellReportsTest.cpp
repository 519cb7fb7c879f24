/*
 * Checks two of the main window's own reports, Supplier Balances from the menu and the expiry
 * report from a toolbar button, on both backends. Each test writes rows straight into the
 * session's database, logs in as user 21 and triggers the command. It then reads the preview that
 * becomes the work area's active window. The detail rows, header and footer texts are compared
 * with fixed strings whose numbers and dates follow from the seeded rows and the fake clock's
 * today.
 */
#include "core/Passwords.h"
#include "core/Settings.h"
#include "shell/ShellTest.h"
#include "support/ShownReport.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace medvale::test {
namespace {

using enum Flag;
using Lines = std::vector<std::string>;

// The main window's own reports, run from its menu entry and toolbar button by a logged-in user.
class ShellReportsTest : public ShellTest {
protected:
    // Returns early when the base setup skipped the case, as it does for PostgreSQL with no server
    // named, or failed fatally, since there is then no session to write to.
    void SetUp() override {
        ShellTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        admin::SetAdministratorPassword(session(), AdministratorPassword);
        // User 21 with password "pass-ph" is the account each test logs in with; login passes the
        // plain text that HashPassword hashed here.
        addUser(21, "Pharmacist", HashPassword("pass-ph"), {S(7, RL), S(7, RRPt)});
        // The clinic name is read back from the report header, label Lbsc of Section4.
        Settings(session()).write(cells::ClinicName, "Riverside Clinic");
    }

    // ShownReport already records a failure and returns null; throwing here ends the test instead
    // of dereferencing that null.
    const ui::report::ReportDocument& shownReport(const QString& name) {
        const ui::report::ReportDocument* report = ShownReport(*window->workArea(), name);
        if (report == nullptr)
            throw std::runtime_error(name.toStdString() + " is not shown");
        return *report;
    }
};

// Suppliers are inserted out of SID order (7 before 3), so the expected rows show that the report
// sorts by SID.
TEST_P(ShellReportsTest, SupplierBalancesListsEverySupplierInOrder) {
    session().Execute("INSERT INTO Supplier (SID, Name, Address, Contact, Balance) VALUES (?, ?, ?, ?, ?)",
                      {7, "Zenith Pharma", "4 Dock St", "555-7", "12345.5"});
    session().Execute("INSERT INTO Supplier (SID, Name, Address, Contact, Balance) VALUES (?, ?, ?, ?, ?)",
                      {3, "Apex Medical", "9 Hill Rd", "555-3", "-250"});
    login("21", "Pharmacist", "pass-ph");
    window->entry(CommandPlace::Menu, "Supplier Balances")->trigger();

    const auto& report = shownReport("rptSupp");
    // Supplier 0, "General", is not inserted here, so the fresh database already holds it.
    // Balances are formatted with two decimals and thousands separators: "12345.5" becomes
    // 12,345.50 and "-250" becomes -250.00.
    EXPECT_EQ(DetailRows(report),
              Lines({"0 | General | Local | 000 | 0.00", "3 | Apex Medical | 9 Hill Rd | 555-3 | -250.00",
                     "7 | Zenith Pharma | 4 Dock St | 555-7 | 12,345.50"}));
    EXPECT_EQ(report.texts("Section4", "Lbsc").join("").toStdString(), "Riverside Clinic");
    // The footer total is 0 + (-250) + 12345.5 = 12,095.50.
    EXPECT_EQ(report.texts("Section5", "Label8").join("").toStdString(), "Total : 12,095.50");
}

TEST_P(ShellReportsTest, ExpiryReportsBatchesWithStockLeftUpToTheAlertDays) {
    // Before login the alert window is 30 days, which would leave out LATER at 31 days.
    Settings(session()).write(cells::ExpiryAlertDays, 30);
    const QDate today = clock().today();
    // CMP in Stock points at a Company ID: P100 belongs to Hale & Sons (1) and C200 to Birch Labs
    // (2).
    session().Execute("INSERT INTO Company (ID, Name) VALUES (?, ?), (?, ?)",
                      {1, "Hale & Sons", 2, "Birch Labs"});
    session().Execute("INSERT INTO Stock (Code, Name, CMP) VALUES (?, ?, ?), (?, ?, ?)",
                      {"P100", "Paracetamol 500", 1, "C200", "Cough Syrup", 2});
    const struct {
        const char* code;
        const char* batch;
        int days;
        int qty;
        int units;
    } batches[] = {
        {"P100", "SOON", 10, 4, 0},  // shown
        {"P100", "EMPTY", 5, 0, 0},  // nothing left: not shown
        {"P100", "LOOSE", 20, 0, 6}, // loose units only: shown
        {"C200", "EDGE", 30, 1, 0},  // on the last day: shown
        {"C200", "LATER", 31, 9, 0}, // shown: the days become 31 after login
        {"C200", "PAST", -3, 2, 0},  // expired already: shown
    };
    // Expiry dates are today plus each batch's days, so the rows stay fixed whatever date the fake
    // clock starts on.
    for (const auto& b : batches)
        session().Execute("INSERT INTO BatchExpiry (Code, Batch, ExpDate, Qty, Units) VALUES (?, ?, ?, ?, ?)",
                          {b.code, b.batch, today.addDays(b.days), b.qty, b.units});
    login("21", "Pharmacist", "pass-ph");
    // The button reads the days again: a change after login counts.
    Settings(session()).write(cells::ExpiryAlertDays, 31);
    // The toolbar button at position 16 is the one that opens rptStockExpiry, as the check below
    // requires.
    window->toolbarPosition(16)->trigger();

    const auto& report = shownReport("rptStockExpiry");
    // Formats a date the way the report's expiry column does, for example "Dec-2026".
    const auto month = [&today](int days) {
        return today.addDays(days).toString("MMM-yyyy").toStdString();
    };
    // Rows are ordered by company name, Birch Labs before Hale & Sons, and within a company by
    // expiry date: PAST (-3), EDGE (30), LATER (31), then SOON (10), LOOSE (20). EMPTY, with no
    // Qty and no Units, is absent.
    EXPECT_EQ(DetailRows(report),
              Lines({"Birch Labs | C200 | Cough Syrup | PAST | " + month(-3) + " | 2 | 0",
                     "Birch Labs | C200 | Cough Syrup | EDGE | " + month(30) + " | 1 | 0",
                     "Birch Labs | C200 | Cough Syrup | LATER | " + month(31) + " | 9 | 0",
                     "Hale & Sons | P100 | Paracetamol 500 | SOON | " + month(10) + " | 4 | 0",
                     "Hale & Sons | P100 | Paracetamol 500 | LOOSE | " + month(20) + " | 0 | 6"}));
    // The header's "Expiry Upto" month is today plus the 31 days read when the button was pressed.
    EXPECT_EQ(
        report.texts("Section4", "Label14"),
        QStringList({"Company : All   ( Expiry Upto : " + today.addDays(31).toString("MMM-yyyy") + ")"}));
    // The button also stores the re-read days in the session's values.
    EXPECT_EQ(session().values().expiryAlertDays, 31);
}

// Each test runs once against SQLite and once against PostgreSQL.
MEDVALE_ON_BOTH_BACKENDS(ShellReportsTest);

} // namespace
} // namespace medvale::test
