/*
 * Checks SupplierAccounts against rows written straight into Supplier and SuppAcc.
 * RecomputeSupplierBalance rebuilds the running Balance of each row for one supplier in date,
 * entry and serial order, stores the final figure on the supplier and returns it; balance and find
 * then read that stored figure. The fixture inserts ledger rows with amounts given as text or left
 * null, and reads the running balances back in the same order the recompute uses.
 */
#include "accounts/SupplierAccounts.h"
#include "AccountsTest.h"

namespace medvale::test {
namespace {

using accounts::SupplierAccounts;

class SupplierAccountsTest : public AccountsTest {
protected:
    void addSupplier(qint64 sid, const QString& name, const QString& balance = "0") {
        session().Execute(
            "INSERT INTO Supplier (SID, Name, Address, Contact, Balance) VALUES (?, ?, ?, ?, ?)",
            {sid, name, "Mall Road", "555", balance});
    }
    struct Row {
        qint64 sno;
        int daysAgo;
        qint64 entry;
        const char* refNo;
        int loc;
        const char* bill;
        const char* paid;
        const char* received;
        const char* returned;
    };
    void addRow(qint64 sid, const Row& row) {
        // A null text becomes a SQL NULL, so a row can leave an amount unset.
        const auto amount = [](const char* text) {
            return text ? QVariant(text) : QVariant();
        };
        // paid is written to Credit, received to debit and returned to Ret.
        session().Execute(
            "INSERT INTO SuppAcc (SNO, SID, Dat, Entry, RefNo, LOC, BillTot, Credit, debit, Ret)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {row.sno, sid, clock().today().addDays(-row.daysAgo), row.entry, row.refNo, row.loc,
             amount(row.bill), amount(row.paid), amount(row.received), amount(row.returned)});
    }
    std::vector<Money> runningBalances(qint64 sid) {
        std::vector<Money> balances;
        // Uses the same order as the recompute, so the vector lists the running balance after each
        // step.
        QSqlQuery query =
            session().Execute("SELECT Balance FROM SuppAcc WHERE SID = ? ORDER BY Dat, Entry, SNO", {sid});
        while (query.next())
            balances.push_back(Money::fromSql(query.value(0)));
        return balances;
    }
};

// The rows as the purchase screens and the ledger screen write them, put in out of serial order: the
// running balance follows date, then entry, then serial, in exact money; Null amounts count as 0.
TEST_P(SupplierAccountsTest, RecomputeFollowsTheLedgerRuleInDateEntryAndSerialOrder) {
    // The stored balances 999 and 70 are replaced only by a recompute.
    addSupplier(4, "Mehran Pharma", "999");
    addSupplier(5, "Other Traders", "70");
    // serial, days ago, entry, RefNo, LOC, bill, paid, received, returned
    addRow(4, {5, 9, 11, "31", 1, "1000", nullptr, nullptr, nullptr}); // credit purchase
    addRow(4, {2, 9, 12, "0", -1, "0", "0", "50", "0"});               // received on the screen
    addRow(4, {4, 4, 13, "0", -1, "0", "400", "0", "0"});              // paid on the screen
    addRow(4, {1, 4, 14, "7", 2, "100", "0", "0", "100"});             // return on account
    addRow(4, {3, 1, 15, "32", 1, "250", "250", "0", "0"});            // cash purchase
    addRow(5, {1, 9, 10, "0", -1, "0", "0", "70", "0"});

    // The running balance adds bill and received and subtracts paid and returned: 1000, then +50 =
    // 1050, -400 = 650, +100-100 = 550, +250-250 = 550, visiting serials 5, 2, 4, 1, 3 in that
    // order.
    SupplierAccounts suppliers(session());
    EXPECT_EQ(suppliers.RecomputeSupplierBalance(4), Money::fromWhole(550));
    EXPECT_EQ(runningBalances(4),
              (std::vector<Money>{Money::fromWhole(1000), Money::fromWhole(1050), Money::fromWhole(650),
                                  Money::fromWhole(550), Money::fromWhole(550)}));
    EXPECT_EQ(suppliers.balance(4), Money::fromWhole(550));
    EXPECT_EQ(suppliers.find(4)->balance, Money::fromWhole(550));
    // Supplier 5 was not recomputed, so its one row still has an unset Balance, which reads as
    // Money().
    EXPECT_EQ(runningBalances(5), std::vector<Money>{Money()}) << "another supplier's rows are left alone";
}

// Amounts with cents add up exactly, and a supplier whose rows are gone has 0, whatever its row said.
TEST_P(SupplierAccountsTest, RecomputeIsExactAndASupplierWithoutRowsHasZero) {
    addSupplier(6, "Cents & Co", "5");
    // Ten receipts of 0.10 each must add up to exactly 1.
    for (int i = 1; i <= 10; ++i)
        addRow(6, {i, 1, i, "0", -1, "0", "0", "0.10", "0"});
    addSupplier(7, "Never Used", "123.45");

    SupplierAccounts suppliers(session());
    EXPECT_EQ(suppliers.RecomputeSupplierBalance(6), Money::fromWhole(1));
    // Supplier 7 has no rows, so its stored 123.45 is replaced by 0.
    EXPECT_EQ(suppliers.RecomputeSupplierBalance(7), Money());
    EXPECT_EQ(suppliers.balance(7), Money());
    EXPECT_EQ(suppliers.RecomputeSupplierBalance(404), Money()) << "an unknown supplier";
}

TEST_P(SupplierAccountsTest, FindsBySidAndSearchesNamesByTheirStartTakenLiterally) {
    // The stored text "-250.5" is read as -25050 cents.
    addSupplier(3, "D'Souza & Sons", "-250.5");
    addSupplier(8, "d_Ray Traders");
    addSupplier(9, "Dawn Medical");
    addSupplier(10, "General Suppliers");

    SupplierAccounts suppliers(session());
    const auto found = suppliers.find(3);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->name, "D'Souza & Sons");
    EXPECT_EQ(found->balance, -Money::fromCents(25050));
    EXPECT_FALSE(suppliers.find(77).has_value());

    const auto sids = [&suppliers](const QString& prefix) {
        std::vector<qint64> sids;
        for (const auto& supplier : suppliers.search(prefix))
            sids.push_back(supplier.sid);
        return sids;
    };
    // Matching ignores case, and results come back in name order with case set aside.
    EXPECT_EQ(sids("d"), (std::vector<qint64>{3, 8, 9})) << "name order, either case";
    EXPECT_EQ(sids("D'"), std::vector<qint64>{3});
    // Prefixes are taken literally: "d_" matches only the name that has an underscore, and "%"
    // matches no name.
    EXPECT_EQ(sids("d_"), std::vector<qint64>{8}) << "_ is no wildcard";
    EXPECT_EQ(sids("%"), std::vector<qint64>{});
    EXPECT_EQ(sids("Gen"), std::vector<qint64>{10}) << "the catch-all supplier 0 is never listed";
}

MEDVALE_ON_BOTH_BACKENDS(SupplierAccountsTest);

} // namespace
} // namespace medvale::test
