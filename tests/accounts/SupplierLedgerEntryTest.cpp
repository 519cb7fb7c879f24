/*
 * Tests SupplierLedgerEntry without widgets. Lines are typed through the same calls the grid's
 * Enter flow makes (typeSupplier or chooseSupplier, setDetails, setAmount, completeLine), and save
 * then writes one entry to SuppAcc and recomputes the balances. Each call returns an outcome whose
 * value, notice and focus the tests inspect. Two suppliers are added before every test. The
 * fixture can also add a purchase row under an existing entry number, so that saves and loads must
 * keep purchase rows apart from the rows this class writes. Concurrency is checked with a second
 * workstation session and with worker processes.
 */
#include "accounts/SupplierLedgerEntry.h"
#include "AccountsTest.h"
#include "core/QueryHelpers.h"
#include "support/WorkerRun.h"

namespace medvale::test {
namespace {

using accounts::SupplierAccounts;
using accounts::SupplierLedgerEntry;
using Field = SupplierLedgerEntry::Field;
using Rows = std::vector<std::string>;

// Supplier ids used by every test and added in SetUp.
constexpr qint64 Noor = 1;
constexpr qint64 Mehran = 2;

class SupplierLedgerEntryTest : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        // Nothing is inserted after the base setup has skipped or failed.
        if (IsSkipped() || HasFatalFailure())
            return;
        addSupplier(Noor, "Al-Noor Distributors");
        addSupplier(Mehran, "Mehran Pharma");
    }
    void addSupplier(qint64 sid, const QString& name) {
        session().Execute("INSERT INTO Supplier (SID, Name, Balance) VALUES (?, ?, 0)", {sid, name});
    }
    // Types a line as the grid's Enter flow does: SID, Details, Paid, Received.
    static void typeLine(SupplierLedgerEntry& entry, int line, qint64 sid, const QString& details,
                         const QString& paid, const QString& received) {
        // A failed step returns from this helper only, not from the calling test.
        ASSERT_TRUE(entry.typeSupplier(line, QString::number(sid)).value);
        entry.setDetails(line, details);
        ASSERT_TRUE(entry.setAmount(line, Field::Paid, paid).done());
        // An empty string is accepted as a blank amount.
        ASSERT_TRUE(entry.setAmount(line, Field::Received, received).done());
        ASSERT_TRUE(entry.completeLine(line).done());
    }
    // A new entry: 400 paid to Al-Noor, 50 received from Mehran.
    qint64 saveTwoSupplierEntry(SupplierLedgerEntry& entry) {
        entry.clear();
        typeLine(entry, 0, Noor, "Ali's cheque", "400", "");
        typeLine(entry, 1, Mehran, "", "", "50");
        ScriptedAsk yes({true});
        // One yes answers the save's confirmation.
        EXPECT_TRUE(entry.save(yes.ask()).done());
        return entry.entryNumber();
    }
    Money balance(qint64 sid) { return SupplierAccounts(session()).balance(sid); }
    // A null EntSNO, as on purchase rows, reads as 0; the amounts are cast to integers so they
    // print without decimals.
    Rows ledger() {
        return rows(
            "SELECT Entry, COALESCE(EntSNO, 0), SID, SNO, RefNo, LOC, Details, CAST(Credit AS INTEGER),"
            " CAST(debit AS INTEGER) FROM SuppAcc ORDER BY Entry, SID, SNO");
    }
    void addPurchaseRow(qint64 sid, qint64 entry, const QString& card, const QString& bill) {
        // Takes the supplier's next serial, uses LOC 1 and an RNDT of "P" followed by the card,
        // then recomputes that supplier's balance.
        session().Execute(
            "INSERT INTO SuppAcc (SNO, SID, Dat, Entry, RefNo, LOC, BillTot, Credit, debit, Ret,"
            " RNDT) VALUES (?, ?, ?, ?, ?, 1, ?, 0, 0, 0, ?)",
            {NextSupplierEntryNo(session(), sid), sid, clock().today(), entry, card, bill, "P" + card});
        SupplierAccounts(session()).RecomputeSupplierBalance(sid);
    }
};

// One entry number and one record token for all lines; a re-save replaces only this screen's rows
// of the entry, so a purchase's row that carries the same number survives it.
TEST_P(SupplierLedgerEntryTest, SaveWritesOneEntryAndAReSaveReplacesOnlyItsOwnRows) {
    SupplierLedgerEntry entry(session());
    // Paid 400 for supplier 1 is written to Credit and received 50 for supplier 2 to debit; each
    // row gets serial 1, its own supplier's first.
    const qint64 number = saveTwoSupplierEntry(entry);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(ledger(), Rows({"1 | 1 | 1 | 1 | 0 | -1 | Ali's cheque | 400 | 0",
                              "1 | 2 | 2 | 1 | 0 | -1 | Opening Bal Adjustment | 0 | 50"}));
    // Both rows share one RNDT token, 20 characters long.
    EXPECT_EQ(rows("SELECT count(DISTINCT RNDT), min(length(RNDT)) FROM SuppAcc"), Rows{"1 | 20"});
    // Paying lowers a supplier's balance and receiving raises it: -400 for supplier 1 and +50 for
    // supplier 2.
    EXPECT_EQ(balance(Noor), -Money::fromWhole(400));
    EXPECT_EQ(balance(Mehran), Money::fromWhole(50));
    EXPECT_EQ(rows("SELECT count(*) FROM TempSupp"), Rows{"0"}) << "the work rows are emptied";
    EXPECT_FALSE(entry.controls().save) << "saved once: Save waits for Edit or Clear";

    // A purchase row of 1000 joins entry 1 under serial 2 for supplier 1.
    addPurchaseRow(Noor, number, "31", "1000");
    ASSERT_TRUE(entry.load(number).done());
    // The loaded line shows 0 before it and -400 after it, so the purchase row of the same entry
    // is not counted in.
    EXPECT_EQ(entry.lines().at(0).previousBalance, Money()) << "derived from the stored balance";
    EXPECT_EQ(entry.lines().at(0).balance, -Money::fromWhole(400));
    ASSERT_TRUE(entry.setAmount(0, Field::Paid, "300").done());
    ASSERT_TRUE(entry.completeLine(0).done());
    ScriptedAsk yes({true});
    // The re-save writes supplier 1's screen row again with serial 3, keeps the purchase row with
    // EntSNO 0 and leaves supplier 2's row as it was.
    ASSERT_TRUE(entry.save(yes.ask()).done());
    EXPECT_EQ(ledger(),
              Rows({"1 | 0 | 1 | 2 | 31 | 1 |  | 0 | 0", "1 | 1 | 1 | 3 | 0 | -1 | Ali's cheque | 300 | 0",
                    "1 | 2 | 2 | 1 | 0 | -1 | Opening Bal Adjustment | 0 | 50"}));
    EXPECT_EQ(balance(Noor), Money::fromWhole(700)) << "1000 bought on credit, 300 paid";
    EXPECT_EQ(balance(Mehran), Money::fromWhole(50));
}

// A supplier taken out of a re-saved entry loses its row and gets its balance recomputed.
TEST_P(SupplierLedgerEntryTest, ASupplierRemovedFromAReSavedEntryIsRecomputed) {
    SupplierLedgerEntry entry(session());
    const qint64 number = saveTwoSupplierEntry(entry);
    ASSERT_TRUE(entry.load(number).done());
    EXPECT_FALSE(entry.typeSupplier(1, "").value);
    ScriptedAsk yes({true});
    ASSERT_TRUE(entry.save(yes.ask()).done());
    EXPECT_EQ(ledger(), Rows({"1 | 1 | 1 | 1 | 0 | -1 | Ali's cheque | 400 | 0"}));
    // With its only row gone, supplier 2 is recomputed to a balance of 0.
    EXPECT_EQ(balance(Mehran), Money());
}

// The number after Clear is a proposal: each workstation draws its own inside its save.
TEST_P(SupplierLedgerEntryTest, TwoWorkstationsSavingAtOnceGetDifferentEntryNumbers) {
    std::unique_ptr<Session> other = openWorkstation("WS-2");
    // The second session needs a user id and rights of its own.
    other->values().currentUserId = 0;
    other->values().currentRights = RightsMatrix::all();
    SupplierLedgerEntry here(session());
    SupplierLedgerEntry there(*other);
    // Both clear calls propose entry 1, since nothing has been saved yet.
    EXPECT_EQ(here.clear().value, 1);
    EXPECT_EQ(there.clear().value, 1);
    // The same supplier on another workstation's entry is no duplicate.
    typeLine(here, 0, Noor, "cash", "100", "");
    typeLine(there, 0, Noor, "cash", "20", "");
    // One script of two yes answers serves both saves, one answer each.
    ScriptedAsk yes({true, true});
    ASSERT_TRUE(here.save(yes.ask()).done());
    ASSERT_TRUE(there.save(yes.ask()).done());
    EXPECT_EQ(here.entryNumber(), 1);
    // The second save draws 2 rather than its proposed 1; supplier 1's serials also run 1 and 2
    // across the workstations, and CompN records which desk wrote each row.
    EXPECT_EQ(there.entryNumber(), 2);
    EXPECT_EQ(rows("SELECT Entry, SNO, CompN FROM SuppAcc ORDER BY Entry"),
              Rows({"1 | 1 | WS-1", "2 | 2 | WS-2"}));
    // -100 - 20 = -120.
    EXPECT_EQ(balance(Noor), -Money::fromWhole(120));
}

// Three desks (processes) save 40 entries each at the same moment: every entry has a number of its
// own, its two lines share it and one token, and the balances count every row once.
TEST_P(SupplierLedgerEntryTest, DesksSavingAtTheSameMomentNeverShareAnEntryNumber) {
    constexpr int Desks = 3;
    constexpr int Entries = 40;
    constexpr int Total = Desks * Entries;
    // Three worker processes of SUPPLIER_ENTRY_WORKER each save 40 entries against this database.
    RunWorkers(SUPPLIER_ENTRY_WORKER, databaseSpec(), Desks, Entries, 300000);

    // 240 rows under 120 distinct entries numbered 1 to 120, so no number was lost or shared.
    EXPECT_EQ(rows("SELECT count(*), count(DISTINCT Entry), min(Entry), max(Entry) FROM SuppAcc"),
              Rows{QString("%1 | %2 | 1 | %2").arg(2 * Total).arg(Total).toStdString()});
    // Counts entries that lack exactly two rows, one token and two suppliers; there must be none.
    EXPECT_EQ(rows("SELECT count(*) FROM (SELECT Entry FROM SuppAcc GROUP BY Entry"
                   " HAVING count(*) <> 2 OR count(DISTINCT RNDT) <> 1 OR count(DISTINCT SID) <> 2) odd"),
              Rows{"0"});
    // The expected sums come to 10 paid to supplier 1 and 1 received from supplier 2 per entry:
    // -1200 and +120.
    EXPECT_EQ(balance(Noor), -Money::fromWhole(10 * Total));
    EXPECT_EQ(balance(Mehran), Money::fromWhole(Total));
    // The last row in ledger order must carry the supplier's final balance, so the interleaved
    // saves left the running balances in order.
    QSqlQuery last = session().Execute(
        "SELECT Balance FROM SuppAcc WHERE SID = ? ORDER BY Dat DESC, Entry DESC, SNO DESC", {Noor});
    ASSERT_TRUE(last.next());
    EXPECT_EQ(Money::fromSql(last.value(0)), -Money::fromWhole(10 * Total))
        << "the last row's running balance";
}

TEST_P(SupplierLedgerEntryTest, TheEnterFlowRefusesWhatCannotBeSaved) {
    SupplierLedgerEntry entry(session());
    entry.clear();
    // An unknown id is refused, and the name stays blank.
    EXPECT_FALSE(entry.typeSupplier(0, "99").value) << "unknown supplier";
    EXPECT_EQ(entry.lines().at(0).name, "");
    ASSERT_TRUE(entry.typeSupplier(0, QString::number(Noor)).value);
    EXPECT_EQ(entry.lines().at(0).name, "Al-Noor Distributors");
    // A known supplier fills in its name and the default details "Cash Paid".
    EXPECT_EQ(entry.lines().at(0).details, "Cash Paid");

    const auto double_ = entry.typeSupplier(1, QString::number(Noor));
    EXPECT_EQ(double_.notice.title, "Double");
    EXPECT_EQ(double_.notice.text, "The Code is already entered.");
    EXPECT_FALSE(entry.lines().at(1).sid.has_value());
    EXPECT_EQ(entry.chooseSupplier(1, Noor).notice.text, "The Code is already entered.");

    // A line with neither amount cannot be completed, and the focus goes to Paid.
    const auto noAmount = entry.completeLine(0);
    EXPECT_EQ(noAmount.notice.text, "Enter Amount   please");
    EXPECT_EQ(noAmount.notice.title, "Amount");
    EXPECT_EQ(noAmount.focus, Field::Paid);
    // Letters, a decimal, 11 digits and a minus sign are each refused with the focus on Received.
    for (const char* bad : {"12a", "1.5", "10000000000", "-4"})
        EXPECT_EQ(entry.setAmount(0, Field::Received, bad).focus, Field::Received) << bad;

    ScriptedAsk none;
    // The only line is not complete, so the save is refused.
    EXPECT_EQ(entry.save(none.ask()).focus, Field::Received) << "no complete line";
    // A typed 0 counts as an amount, unlike a blank, so the line now completes.
    ASSERT_TRUE(entry.setAmount(0, Field::Received, "0").done());
    ASSERT_TRUE(entry.setAmount(0, Field::Paid, "0").done());
    ASSERT_TRUE(entry.completeLine(0).done()) << "0 typed into Paid is an amount";

    ScriptedAsk no({false});
    // A declined confirmation writes no ledger row, and the question asked is recorded.
    EXPECT_EQ(entry.save(no.ask()).result, OutcomeResult::Declined);
    EXPECT_EQ(no.asked, QStringList{"Accounts: Do you want to save these records?"});
    EXPECT_TRUE(ledger().empty());
}

// Completing the last line adds one more; lines up to the first without a supplier are recomputed.
TEST_P(SupplierLedgerEntryTest, CompletingALineFillsTheBlanksAndTheLastLineAddsOne) {
    SupplierLedgerEntry entry(session());
    entry.clear();
    // chooseSupplier picks by id and fills in the details "Opening Bal Adjustment" for supplier 2.
    ASSERT_TRUE(entry.chooseSupplier(0, Mehran).done());
    EXPECT_EQ(entry.lines().at(0).details, "Opening Bal Adjustment");
    ASSERT_TRUE(entry.setAmount(0, Field::Received, "75").done());
    const auto completed = entry.completeLine(0);
    ASSERT_TRUE(completed.done());
    // value is the index of the line the cursor moves to.
    EXPECT_EQ(completed.value, 1) << "the cursor goes to the first line without a supplier";
    // The blank Paid becomes 0, and the line's balance is 0 + 75 = 75.
    EXPECT_EQ(entry.lines().at(0).paid, Money());
    EXPECT_EQ(entry.lines().at(0).balance, Money::fromWhole(75));
    EXPECT_EQ(entry.totals().received, Money::fromWhole(75));

    // Each remaining cleared line gets its own supplier and 1 paid; since 99 lines end up paid,
    // ClearedLineCount is 100.
    for (int line = 1; line < SupplierLedgerEntry::ClearedLineCount; ++line) {
        const qint64 sid = 100 + line;
        addSupplier(sid, QString("Supplier %1").arg(sid));
        ASSERT_TRUE(entry.typeSupplier(line, QString::number(sid)).value);
        ASSERT_TRUE(entry.setAmount(line, Field::Paid, "1").done());
    }
    ASSERT_TRUE(entry.completeLine(99).done());
    EXPECT_EQ(entry.lines().size(), 101u);
    EXPECT_EQ(entry.totals().paid, Money::fromWhole(99));
    EXPECT_EQ(rows("SELECT count(*) FROM TempSupp WHERE Bal IS NOT NULL"), Rows{"100"});
}

TEST_P(SupplierLedgerEntryTest, SaveStopsWhenALineCannotBeSavedAndWritesNothing) {
    SupplierLedgerEntry entry(session());
    entry.clear();
    typeLine(entry, 0, Noor, "cash", "100", "");
    typeLine(entry, 1, Mehran, "cash", "200", "");
    // Supplier 2 is deleted after its line was typed but before the save.
    session().Execute("DELETE FROM Supplier WHERE SID = ?", {Mehran});
    ScriptedAsk yes({true});
    const auto outcome = entry.save(yes.ask());
    EXPECT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.notice.text, "Line 2: supplier 2 no longer exists, so nothing was saved.");
    EXPECT_TRUE(ledger().empty());
    EXPECT_EQ(balance(Noor), Money());
    // Save stays enabled so the lines can be corrected.
    EXPECT_TRUE(entry.controls().save) << "the lines stay to be corrected";
}

TEST_P(SupplierLedgerEntryTest, LoadingPagesThroughEntriesAndAPurchaseEntryIsOnlyShown) {
    SupplierLedgerEntry entry(session());
    saveTwoSupplierEntry(entry);
    // The purchase row makes entry 2 exist, so the next save takes 3.
    addPurchaseRow(Mehran, 2, "32", "500");
    saveTwoSupplierEntry(entry);
    EXPECT_EQ(entry.entryNumber(), 3);

    // A number with no rows is refused, and the entry on screen stays as it was.
    const auto missing = entry.load(9);
    EXPECT_EQ(missing.notice.title, "Record?");
    EXPECT_EQ(missing.notice.text, "Record does not exist");
    EXPECT_EQ(entry.entryNumber(), 3) << "nothing changes";

    // previous steps to entry 2, the purchase's entry, which loads for viewing only: save is
    // disabled and refused.
    ASSERT_TRUE(entry.previous().done());
    EXPECT_EQ(entry.entryNumber(), 2);
    EXPECT_EQ(entry.lines().at(0).sid, Mehran);
    EXPECT_FALSE(entry.controls().save);
    ScriptedAsk none;
    EXPECT_TRUE(entry.save(none.ask()).refused());

    // Entry 1 was written by this class, so save is enabled again.
    ASSERT_TRUE(entry.previous().done());
    EXPECT_EQ(entry.entryNumber(), 1);
    EXPECT_TRUE(entry.controls().save);
    EXPECT_EQ(entry.lines().at(0).details, "Ali's cheque");
    // previous at the first entry and next at the last leave the entry where it is.
    ASSERT_TRUE(entry.previous().done());
    EXPECT_EQ(entry.entryNumber(), 1) << "no entry before the first";
    ASSERT_TRUE(entry.next().done());
    ASSERT_TRUE(entry.next().done());
    ASSERT_TRUE(entry.next().done());
    EXPECT_EQ(entry.entryNumber(), 3) << "no entry after the last";
}

TEST_P(SupplierLedgerEntryTest, RightsDecideSaveAndEverythingNeedsTheLedgerRight) {
    SupplierLedgerEntry entry(session());
    const qint64 number = saveTwoSupplierEntry(entry);
    // Only S7's RL and RSav: enough to save a new entry but not a loaded one.
    RightsMatrix rights;
    rights.set(S(7, Flag::RL), true);
    rights.set(S(7, Flag::RSav), true);
    session().values().currentRights = rights;
    ASSERT_TRUE(entry.load(number).done());
    EXPECT_FALSE(entry.controls().save) << "a loaded entry needs S7.REDT";
    ScriptedAsk none;
    // The refusal carries the standard NotPermitted text.
    EXPECT_EQ(entry.save(none.ask()).notice.text, Outcome<>::NotPermitted().notice.text);
    ASSERT_TRUE(entry.clear().done());
    EXPECT_TRUE(entry.controls().save);

    // Without any right, clear, load and report are all refused.
    session().values().currentRights = RightsMatrix();
    EXPECT_TRUE(entry.clear().refused());
    EXPECT_TRUE(entry.load(number).refused());
    EXPECT_TRUE(entry.report(0).refused());
}

// The footer shows the supplier's balance, not the balance of its row with the highest entry number.
TEST_P(SupplierLedgerEntryTest, TheReportNamesTheSupplierAndShowsItsBalance) {
    SupplierLedgerEntry entry(session());
    entry.clear();
    // Dated one day after today, the payment sorts after the purchase that is added below with
    // today's date.
    typeLine(entry, 0, Noor, "cash", "400", "");
    entry.setDate(clock().today().addDays(1));
    ScriptedAsk yes({true});
    ASSERT_TRUE(entry.save(yes.ask()).done());
    // A purchase of 1000 for supplier 1 under entry 2.
    addPurchaseRow(Noor, 2, "31", "1000");

    EXPECT_EQ(entry.report(1).notice.text, "Select a valid ID please");
    const auto report = entry.report(0);
    ASSERT_TRUE(report.done());
    EXPECT_EQ(report.value.supplierLine, "Supplier : 1 / Al-Noor Distributors");
    EXPECT_EQ(report.value.openingLine, "Opening Balance :  0");
    // In ledger order the purchase comes first (1000) and the payment last (1000 - 400 = 600), so
    // the footer shows 600, while the entry-2 row's running balance is 1000.
    EXPECT_EQ(report.value.balanceLine, "Rs : 600.00");
    // The report's query returns both of supplier 1's rows.
    EXPECT_EQ(rows(report.value.sql, report.value.values).size(), 2u);
}

MEDVALE_ON_BOTH_BACKENDS(SupplierLedgerEntryTest);

} // namespace
} // namespace medvale::test
