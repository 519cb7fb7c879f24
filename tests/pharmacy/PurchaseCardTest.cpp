/*
 * Tests the purchase and purchase return card against the database: committing typed lines, and
 * saving lines, batches, prices, stock and the supplier ledger row. It also covers reloading and
 * editing a saved card, two workstations saving at once, a save that fails midway, restoring an
 * autosaved card, and the reports. A card is built by choosing supplier 5 and committing each
 * Typed line, which the fixture turns into a Line of the purchase layout with fixed expiry and
 * retail. save answers yes to the confirmation and returns the card number.
 */
#include "pharmacy/PurchaseCard.h"
#include "PharmacyTest.h"
#include "documents/PurchaseLines.h"
#include "pharmacy/StockRecount.h"

#include <QSqlRecord>

namespace medvale::test {
namespace {

using namespace documents::PurchaseColumn;
using documents::Line;
using pharmacy::BatchProposal;
using pharmacy::PurchaseCard;
using pharmacy::PurchaseKind;
using Rows = std::vector<std::string>;

// The supplier every card in these tests is made out to.
constexpr qint64 Supplier = 5;

// A line as typed: packs, bonus packs, trade price and discount %.
struct Typed {
    const char* code;
    const char* batch;
    int qty;
    int bonus = 0;
    // Defaults give a trade price of 100 with no discount, so a line of n packs nets n × 100.
    const char* tp = "100";
    const char* disc = "0";
};

class PurchaseCardTest : public PharmacyTest {
protected:
    // Adds supplier 5 and two items: A with a pack of 10 units, B with a pack of 1.
    void SetUp() override {
        PharmacyTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        session().Execute("INSERT INTO Supplier (SID, Name, Address, Balance) VALUES (?, ?, ?, 0)",
                          {Supplier, "O'Neil Traders", "Mall Road"});
        addItem("A", 10);
        addItem("B", 1);
    }

    static Line line(const Typed& typed) {
        // The line is sized to the layout's column count before any column is set; expiry and
        // retail are the same on every line.
        Line line(documents::PurchaseLineLayout().columnCount());
        line.set(Code, typed.code);
        line.set(Batch, typed.batch);
        line.set(ExpDate, "Dec-2029");
        line.set(Retail, "150");
        line.set(TP, typed.tp);
        line.set(Qty, QString::number(typed.qty));
        line.set(Bonus, QString::number(typed.bonus));
        line.set(Disc, typed.disc);
        return line;
    }
    // A card of the supplier with the lines committed, oldest first.
    std::unique_ptr<PurchaseCard> card(PurchaseKind kind, const std::vector<Typed>& lines,
                                       bool onCash = false, Session* desk = nullptr) {
        // With no desk given, the card uses the test's own session.
        auto card = std::make_unique<PurchaseCard>(desk ? *desk : session(), kind);
        card->setOnCash(onCash);
        // The supplier is chosen before any line is committed.
        EXPECT_TRUE(card->chooseSupplier(Supplier).done());
        for (const Typed& typed : lines)
            EXPECT_TRUE(commit(*card, typed).done()) << typed.code << " " << typed.batch;
        return card;
    }
    documents::LineOutcome commit(PurchaseCard& card, const Typed& typed) {
        ScriptedAsk ask;
        return card.commit(line(typed), ask.ask());
    }
    qint64 save(PurchaseCard& card) {
        // The single yes answers the save confirmation.
        ScriptedAsk ask({true});
        const auto saved = card.save(ask.ask());
        EXPECT_TRUE(saved.done()) << saved.notice.text.toStdString();
        return saved.value;
    }
    // Opening stock of the item "A" in one of its batches.
    void stockIn(const QString& batch, int packs) {
        addBatch("A", batch, packs);
        // The opening packs go both to the batch and to the item, and both are recounted so their
        // Qty columns hold them before any card runs.
        session().Execute("UPDATE Stock SET OpQty = OpQty + ? WHERE Code = 'A'", {packs});
        pharmacy::StockRecount recount(session());
        recount.RecountItem("A");
        recount.RecountBatch("A", batch);
    }
    // The rows of a query whose columns from `firstAmount` on are money, shown "0.00", joined by " | ".
    Rows withAmounts(const QString& sql, const QVariantList& values, int firstAmount = 0) {
        Rows shown;
        QSqlQuery query = session().Execute(sql, values);
        while (query.next()) {
            QStringList cells;
            for (int i = 0; i < query.record().count(); ++i)
                cells << (i < firstAmount ? query.value(i).toString()
                                          : Money::fromSql(query.value(i)).toString());
            shown.push_back(cells.join(" | ").toStdString());
        }
        return shown;
    }
    // Another workstation with the same user signed in.
    std::unique_ptr<Session> otherDesk() {
        // A second session under the workstation name WS-2, with user 0 and every right.
        std::unique_ptr<Session> desk = openWorkstation("WS-2");
        desk->values().currentUserId = 0;
        desk->values().currentRights = RightsMatrix::all();
        return desk;
    }
    // The item's packs, or those of one of its batches.
    std::string count(const QString& batch = {}) {
        const Rows found = batch.isEmpty()
                               ? rows("SELECT Qty FROM Stock WHERE Code = 'A'")
                               : rows("SELECT Qty FROM BatchExpiry WHERE Code = 'A' AND Batch = ?", {batch});
        // "none" stands for a missing item or batch row.
        return found.empty() ? "none" : found.front();
    }
};

TEST_P(PurchaseCardTest, RefusesADuplicateBatchAndAnUnknownItemAcceptsTheItemInAnotherBatch) {
    struct Case {
        Typed typed;
        const char* refusal; // empty: accepted
    };
    // A lower-case code and a batch with blanks still match A/B1, an unknown code is named in the
    // refusal, and a zero quantity is refused; only the two A lines are kept.
    const Case cases[] = {
        {{"A", "B1", 10}, ""},
        {{"a", " B 1", 3}, "Double: This Item is already entered."},
        {{"A", "B2", 3}, ""},
        {{"Z'1", "B1", 3}, "No Item found: Item with code : Z'1 does not exist"},
        {{"B", "B1", 0}, "Quantity: Enter Quantity Please"},
    };
    auto purchase = card(PurchaseKind::Invoice, {});
    for (const Case& c : cases) {
        const auto outcome = commit(*purchase, c.typed);
        EXPECT_EQ(outcome.done() ? "" : (outcome.notice.title + ": " + outcome.notice.text).toStdString(),
                  c.refusal)
            << c.typed.code << " " << c.typed.batch;
    }
    EXPECT_EQ(purchase->lines().count(), 2);
}

TEST_P(PurchaseCardTest, SaveWritesLinesBatchesPricesAndStockAndBonusIsStockButNotCharged) {
    stockIn("B1", 2);
    auto purchase = card(PurchaseKind::Invoice, {{"A", "B1", 10, 2, "100", "10"}, {"A", "B2", 5, 0, "80"}});
    EXPECT_EQ(purchase->total(), Money::fromWhole(1300));
    const qint64 number = save(*purchase);

    EXPECT_EQ(withAmounts("SELECT SNO, Batch, Qty, Bon, Net, Cost FROM Purchase WHERE Crd = ? ORDER BY SNO",
                          {number}, 4),
              (Rows{"1 | B1 | 10 | 2 | 900.00 | 75.00", "2 | B2 | 5 | 0 | 400.00 | 80.00"}))
        << "the first line entered is SNO 1; bonus lowers the unit cost, not the net";
    // Item A has 2 opening + 10 + 2 bonus + 5 = 19 packs; B1 has 2 + 12 = 14; B2 has 5.
    EXPECT_EQ(count(), "19");
    EXPECT_EQ(count("B1"), "14");
    EXPECT_EQ(count("B2"), "5");
    // The item takes the prices of the last line saved, 80.
    EXPECT_EQ(withAmounts("SELECT TP, Cost FROM Stock WHERE Code = 'A'", {}), Rows{"80.00 | 80.00"});
    // The saved lines are copied to PurchaseTemp under the card number, and the autosave table
    // TempPurch is emptied.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PurchaseTemp WHERE Crd = ?", {number}), Rows{"2"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TempPurch"), Rows{"0"});
    EXPECT_TRUE(purchase->saved());
    // A saved card can no longer be saved from its controls.
    EXPECT_FALSE(purchase->controls().save);

    const auto printed = purchase->report();
    ASSERT_TRUE(printed.done());
    EXPECT_EQ(printed.value.supplier, "5 / O'Neil Traders");
    EXPECT_EQ(printed.value.date, "13-Dec-2026");
    EXPECT_EQ(printed.value.refNo, "");
    // The report SQL is wrapped as a subquery so the test can pick and order its columns.
    EXPECT_EQ(withAmounts("SELECT SNO, Code, Qty, Bon, Net FROM (" + printed.value.sql +
                              ") AS printed ORDER BY SNO",
                          printed.value.values, 4),
              (Rows{"1 | A | 10 | 2 | 900.00", "2 | A | 5 | 0 | 400.00"}));
}

TEST_P(PurchaseCardTest, LedgerRowsOfCashAndCreditCardsAndReturns) {
    struct Case {
        PurchaseKind kind;
        bool onCash;
        // LOC | BillTot | Credit | debit | Ret, then the supplier's balance
        std::string row, balance;
    };
    // Cash cards put the bill total in Credit and expect a balance of 0.00; the credit invoice
    // expects 100.50 and the credit return -101.00. LOC is 1 for invoices and 2 for returns.
    const Case cases[] = {
        {PurchaseKind::Invoice, true, "1 | 100.50 | 100.50 | 0.00 | 0.00", "0.00"},
        {PurchaseKind::Invoice, false, "1 | 100.50 | 0.00 | 101.00 | 0.00", "100.50"},
        {PurchaseKind::Return, true, "2 | 101.00 | 101.00 | 0.00 | 0.00", "0.00"},
        {PurchaseKind::Return, false, "2 | 101.00 | 0.00 | 0.00 | 101.00", "-101.00"},
    };
    // 40 packs, so both return cases have stock to return.
    stockIn("B1", 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The ledger is emptied per case, so the query finds only this card's row.
        session().Execute("DELETE FROM SuppAcc");
        auto document = card(c.kind, {{"A", "B1", 1, 0, "100.50"}}, c.onCash);
        const qint64 number = save(*document);
        EXPECT_EQ(
            withAmounts("SELECT LOC, BillTot, Credit, debit, Ret FROM SuppAcc WHERE SID = ? AND RefNo = ?",
                        {Supplier, QString::number(number)}, 1),
            Rows{c.row});
        EXPECT_EQ(withAmounts("SELECT Balance FROM Supplier WHERE SID = ?", {Supplier}), Rows{c.balance});
    }
    EXPECT_EQ(
        withAmounts("SELECT COUNT(*), Stock.TP FROM Stock JOIN BatchExpiry ON BatchExpiry.Code = Stock.Code"
                    " WHERE Stock.Code = 'A' GROUP BY Stock.TP",
                    {}, 1),
        Rows{"1 | 100.50"})
        << "a return changes no price and creates no batch";
}

TEST_P(PurchaseCardTest, ResavedCardWithoutALineDropsItAndRecountsItsBatch) {
    const qint64 number = save(*card(PurchaseKind::Invoice, {{"A", "B1", 10}, {"A", "B2", 5}}));
    // The ledger entry of the first save, to show the resave updates that same row.
    const Rows entry = rows("SELECT Entry FROM SuppAcc WHERE RefNo = ?", {QString::number(number)});

    PurchaseCard edited(session(), PurchaseKind::Invoice);
    ASSERT_TRUE(edited.load(number).done());
    EXPECT_EQ(edited.supplier()->sid, Supplier);
    ASSERT_EQ(edited.lines().count(), 2);
    EXPECT_EQ(edited.lines().line(1)->text(Cost), "100.00") << "the stored unit cost comes back";
    ScriptedAsk yes({true});
    ASSERT_TRUE(edited.lines().remove(2, yes.ask()).done());
    EXPECT_EQ(save(edited), number);

    EXPECT_EQ(rows("SELECT Batch FROM Purchase WHERE Crd = ?", {number}), Rows{"B1"});
    // B2 recounts to 0 and the item to the remaining 10 packs. The ledger row keeps its entry with
    // the new total 10 × 100 = 1000, which is also the balance.
    EXPECT_EQ(count("B2"), "0");
    EXPECT_EQ(count(), "10");
    EXPECT_EQ(withAmounts("SELECT Entry, BillTot FROM SuppAcc WHERE RefNo = ?", {QString::number(number)}, 1),
              Rows{entry.front() + " | 1000.00"});
    EXPECT_EQ(withAmounts("SELECT Balance FROM Supplier WHERE SID = ?", {Supplier}), Rows{"1000.00"});
}

TEST_P(PurchaseCardTest, TwoDesksSavingNewCardsKeepBothCardsLines) {
    std::unique_ptr<Session> desk = otherDesk();
    auto first = card(PurchaseKind::Invoice, {{"A", "B1", 10}});
    auto second = card(PurchaseKind::Invoice, {{"B", "C1", 3}, {"B", "C2", 4}}, false, desk.get());
    EXPECT_EQ(first->cardNumber(), second->cardNumber()) << "both show the same next number";
    const qint64 firstNumber = save(*first);
    // The second desk saves after the first and gets another number. Each card's lines stay under
    // its own number, with its own ledger entry.
    const qint64 secondNumber = save(*second);

    EXPECT_NE(firstNumber, secondNumber);
    EXPECT_EQ(rows("SELECT Crd, Code, Batch FROM Purchase ORDER BY Crd, SNO"),
              (Rows{QString("%1 | A | B1").arg(firstNumber).toStdString(),
                    QString("%1 | B | C1").arg(secondNumber).toStdString(),
                    QString("%1 | B | C2").arg(secondNumber).toStdString()}));
    EXPECT_EQ(rows("SELECT COUNT(DISTINCT Entry) FROM SuppAcc"), Rows{"2"});
}

TEST_P(PurchaseCardTest, AReturnAboveTheBatchsPacksIsRefusedOnCommitAndAgainInsideTheSave) {
    stockIn("B1", 5);
    auto tooMany = card(PurchaseKind::Return, {});
    // With 5 packs in B1, each of these is refused with focus on the quantity: 6 packs, 4 packs
    // plus 2 bonus, and a batch the item lacks. So bonus counts against the stock.
    for (const Typed& typed : {Typed{"A", "B1", 6}, Typed{"A", "B1", 4, 2}, Typed{"A", "NOPE", 1}}) {
        const auto refused = commit(*tooMany, typed);
        EXPECT_EQ(refused.notice.title, "Less Qty");
        EXPECT_EQ(refused.focus, Qty);
    }
    EXPECT_EQ(commit(*tooMany, {"A", "B1", 6}).notice.text,
              "The given Batch of item has Qty : 5. Please re-verify and try again.");

    std::unique_ptr<Session> desk = otherDesk();
    // Both desks commit returns while B1 still holds 5 packs. After the first saves 4, only 1 is
    // left, so the second desk's 3 are refused inside its save.
    auto first = card(PurchaseKind::Return, {{"A", "B1", 4}});
    auto second = card(PurchaseKind::Return, {{"A", "B1", 3}}, false, desk.get());
    const qint64 number = save(*first);
    ScriptedAsk yes({true});
    const auto refused = second->save(yes.ask());
    EXPECT_EQ(refused.notice.title, "Less Qty");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PRetM"), Rows{"1"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TempPR WHERE CompN = 'WS-2'"), Rows{"1"}) << "the autosave stays";
    // Only the first return's 4 packs left B1: 5 - 4 = 1.
    EXPECT_EQ(count("B1"), "1");

    // The loaded card's own packs count as returnable again.
    PurchaseCard edited(session(), PurchaseKind::Return);
    ASSERT_TRUE(edited.load(number).done());
    ASSERT_TRUE(edited.lines().correct(1));
    EXPECT_TRUE(commit(edited, {"A", "B1", 5}).done());
    save(edited);
    EXPECT_EQ(count("B1"), "0");
    EXPECT_EQ(count(), "0");
}

TEST_P(PurchaseCardTest, SavingNeedsASupplierAndTheSaveRight) {
    PurchaseCard purchase(session(), PurchaseKind::Invoice);
    ScriptedAsk none;
    // An empty card is refused before the missing supplier is reported; an unknown supplier code
    // is refused when chosen.
    EXPECT_EQ(purchase.save(none.ask()).notice.text, "There are no lines to save.");
    ASSERT_TRUE(commit(purchase, {"A", "B1", 1}).done());
    EXPECT_EQ(purchase.save(none.ask()).notice.text, "Enter Supplier Code Please");
    EXPECT_EQ(purchase.chooseSupplier(77).notice.text, " Supplier with code 77 does not exist.");
    ASSERT_TRUE(purchase.chooseSupplier(Supplier).done());
    ScriptedAsk no({false});
    // A no to the confirmation declines the save; with rights cleared it is refused, and no card
    // header is ever written.
    EXPECT_EQ(purchase.save(no.ask()).result, OutcomeResult::Declined);
    session().values().currentRights = RightsMatrix();
    EXPECT_EQ(purchase.save(none.ask()).notice.title, refusals::PermissionNotGranted.title);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PurchM"), Rows{"0"});
}

TEST_P(PurchaseCardTest, ItemsAreFoundLiterallyAndALineStartsWithTheItemsPricesAndBatch) {
    session().Execute("UPDATE Stock SET Name = ?, TP = 80, Retail = 100 WHERE Code = 'A'", {"50% Dextrose"});
    session().Execute("UPDATE Stock SET Name = ? WHERE Code = 'B'", {"500 Tabs"});
    const auto codes = [&](PurchaseKind kind, const QString& text) {
        std::vector<std::string> found;
        for (const auto& item : PurchaseCard(session(), kind).findItems(text))
            found.push_back(item.code.toStdString());
        return found;
    };
    // "50" finds both names that start with 50; "50%" finds only the literal one.
    EXPECT_EQ(codes(PurchaseKind::Invoice, "50"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(codes(PurchaseKind::Invoice, "50%"), std::vector<std::string>{"A"}) << "% is no wildcard";
    EXPECT_EQ(codes(PurchaseKind::Return, "B"), std::vector<std::string>{"B"}) << "by its code";

    // The clock is fixed, so a new line's expiry three years on is Dec-2029.
    clock().set(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    stockIn("OLD", 0);
    // Batch OLD holds no packs and NEW holds 3, both with the Jun-2028 expiry that addBatch
    // writes.
    stockIn("NEW", 3);
    const auto started = [&](PurchaseKind kind) {
        const std::optional<Line> line = PurchaseCard(session(), kind).startLine("A");
        return (line->text(Batch) + " " + line->text(ExpDate) + " " + line->text(TP)).toStdString();
    };
    // An invoice line starts with no batch, the default expiry and the item's trade price, 80.
    EXPECT_EQ(started(PurchaseKind::Invoice), " Dec-2029 80.00");
    EXPECT_EQ(started(PurchaseKind::Return), "NEW Jun-2028 80.00") << "the first batch that holds packs";
    // An unknown item gives no line.
    EXPECT_FALSE(PurchaseCard(session(), PurchaseKind::Invoice).startLine("Z"));
}

TEST_P(PurchaseCardTest, AFailedSaveWritesNothingAndKeepsTheAutosave) {
    // The ledger row is written last; refusing it must undo everything before it.
    if (backend() == Backend::Sqlite) {
        // A trigger aborts every insert into SuppAcc: through RAISE(ABORT) on SQLite, and through
        // a plpgsql function on the other backend.
        session().Execute("CREATE TRIGGER RefuseLedger BEFORE INSERT ON SuppAcc BEGIN"
                          " SELECT RAISE(ABORT, 'ledger refused'); END");
    } else {
        session().Execute("CREATE FUNCTION RefuseLedger() RETURNS trigger AS $$ BEGIN"
                          " RAISE EXCEPTION 'ledger refused'; END $$ LANGUAGE plpgsql");
        session().Execute("CREATE TRIGGER RefuseLedger BEFORE INSERT ON SuppAcc FOR EACH ROW"
                          " EXECUTE FUNCTION RefuseLedger()");
    }
    stockIn("B1", 2);
    auto purchase = card(PurchaseKind::Invoice, {{"A", "B1", 10, 0, "90"}, {"A", "B2", 5}});
    ScriptedAsk yes({true});
    // The error reaches the caller as DatabaseError.
    EXPECT_THROW(purchase->save(yes.ask()), DatabaseError);

    // Everything written before the ledger row is undone: no header, lines, copy or ledger row,
    // and no batch B2. B1 still holds 2 packs and the item's trade price is still 0.00, while both
    // autosaved lines stay in TempPurch.
    EXPECT_FALSE(purchase->saved());
    for (const char* table : {"PurchM", "Purchase", "PurchaseTemp", "SuppAcc"})
        EXPECT_EQ(rows(QString("SELECT COUNT(*) FROM %1").arg(table)), Rows{"0"}) << table;
    EXPECT_EQ(rows("SELECT Batch FROM BatchExpiry WHERE Code = 'A'"), Rows{"B1"});
    EXPECT_EQ(count("B1"), "2");
    EXPECT_EQ(withAmounts("SELECT TP FROM Stock WHERE Code = 'A'", {}), Rows{"0.00"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TempPurch"), Rows{"2"});
}

TEST_P(PurchaseCardTest, AnUnsavedCardComesBackWithItsSupplierAndTheLedgerReportShowsItsBalance) {
    { auto interrupted = card(PurchaseKind::Invoice, {{"A", "B1", 2}, {"B", "B1", 3}}); }
    PurchaseCard restored(session(), PurchaseKind::Invoice);
    ASSERT_TRUE(restored.restoreUnsaved().done());
    ASSERT_TRUE(restored.supplier());
    EXPECT_EQ(restored.supplier()->name, "O'Neil Traders");
    // 2 packs of A and 3 of B at the default 100 make 500.00.
    EXPECT_EQ(restored.total().toString(), "500.00");
    // A restored card counts as new, not as a loaded one.
    EXPECT_FALSE(restored.loaded());
    save(restored);

    PurchaseCard nothingLeft(session(), PurchaseKind::Invoice);
    // After the save nothing is left to restore.
    EXPECT_EQ(nothingLeft.restoreUnsaved().notice.text, "Record does not exist");
    EXPECT_EQ(nothingLeft.ledgerReport().notice.text, "Enter Supplier Code Please");
    ASSERT_TRUE(nothingLeft.chooseSupplier(Supplier).done());
    // With the supplier chosen, the balance line shows the 500.00 just saved, and the query
    // returns that one ledger row.
    const auto ledger = nothingLeft.ledgerReport();
    ASSERT_TRUE(ledger.done());
    EXPECT_EQ(ledger.value.supplierLine, "Supplier : 5 / O'Neil Traders");
    EXPECT_EQ(ledger.value.balanceLine, "Final Balance Rs : 500.00");
    EXPECT_EQ(rows(ledger.value.sql, ledger.value.values).size(), 1u);
    session().values().currentRights = RightsMatrix();
    EXPECT_EQ(nothingLeft.ledgerReport().notice.title, refusals::PermissionNotGranted.title);
}

TEST_P(PurchaseCardTest, ABatchProposesItsStoredExpiryAndRetailAndANewBatchThreeYearsAhead) {
    clock().set(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    stockIn("B1", 2);
    session().Execute("UPDATE BatchExpiry SET Retail = 120 WHERE Code = 'A' AND Batch = 'B1'");
    PurchaseCard purchase(session(), PurchaseKind::Invoice);
    // Blanks around the batch are ignored. B1 proposes its stored Jun-2028 expiry from addBatch
    // and the retail of 120 set above.
    const BatchProposal stored = purchase.proposeBatch("A", " B1 ");
    EXPECT_EQ(stored.expiry, "Jun-2028");
    EXPECT_EQ(stored.retail, "120.00");
    const BatchProposal fresh = purchase.proposeBatch("A", "B9");
    // An unknown batch proposes the clock date plus three years, Dec-2029, and no retail.
    EXPECT_EQ(fresh.expiry, "Dec-2029");
    EXPECT_FALSE(fresh.retail);
}

MEDVALE_ON_BOTH_BACKENDS(PurchaseCardTest);

} // namespace
} // namespace medvale::test
