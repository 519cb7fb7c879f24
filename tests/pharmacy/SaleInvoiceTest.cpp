/*
 * Tests SaleInvoice, the document behind sales and sale returns, straight against the database on
 * each backend with no screen. SetUp fixes the clock and seeds two patients with their visits and
 * two items stocked in batches. The helpers build a Line as it would be typed, commit it with
 * scripted answers, save it with one Yes, and open a second workstation session for the tests that
 * compete for stock. Checks read InvM, Invoice, InvR, PAccount, Stock, BatchExpiry and the
 * autosave tables TempInv and TempInvR back as text rows, with money shown by withAmounts.
 */
#include "pharmacy/SaleInvoice.h"
#include "PharmacyTest.h"
#include "documents/SaleLines.h"
#include "pharmacy/StockRecount.h"
#include "support/WorkerRun.h"

#include <QSqlRecord>

namespace medvale::test {
namespace {

using namespace documents::SaleColumn;
using documents::Line;
using pharmacy::DiscountKind;
using pharmacy::SaleInvoice;
using pharmacy::SaleKind;
using Rows = std::vector<std::string>;

constexpr qint64 Patient = 7;
constexpr qint64 OtherPatient = 8;

// A line as typed: packs, loose pieces, sale price and discount %.
struct Typed {
    // The defaults, no loose pieces, a price of 150 and no discount, match the retail price set by
    // stockIn.
    const char* code;
    const char* batch;
    int qty;
    int units = 0;
    const char* stp = "150";
    const char* disc = "0";
};

class SaleInvoiceTest : public PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A fixed clock makes the stored invoice time and the slip's date label predictable.
        clock().set(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 5)));
        session().Execute("INSERT INTO Patients (PID, PName, Address) VALUES (?, ?, ?), (?, ?, ?)",
                          {Patient, "Zara O'Brien", "Mall Road", OtherPatient, "Ali Khan", "Canal Bank"});
        // Patient has two visits and OtherPatient one; choosePatient(Patient) leads to PRNo
        // 2612-0009 in the saves below.
        session().Execute("INSERT INTO PHistory (PID, PRNo) VALUES (?, ?), (?, ?), (?, ?)",
                          {Patient, "2612-0001", Patient, "2612-0009", OtherPatient, "2612-0004"});
        // A: 10 pieces a pack, cost 100 and trade price 110 a pack; B: one piece a pack.
        addItem("A", 10);
        addItem("B", 1);
        // Every pack costs 100 with a trade price of 110; the margin of 9.1 and the profit figures
        // below come from these.
        session().Execute("UPDATE Stock SET Cost = 100, TP = 110, Stax = 0 WHERE Code IN ('A', 'B')");
        // Item A holds 5 + 8 = 13 packs over two batches; B holds 20 single-piece packs in B1.
        stockIn("A", "B1", 5);
        stockIn("A", "B2", 8);
        stockIn("B", "B1", 20);
    }

    // Opening stock of an item in one of its batches, with a retail price of 150.
    void stockIn(const QString& code, const QString& batch, int packs) {
        addBatch(code, batch, packs);
        session().Execute("UPDATE BatchExpiry SET Retail = 150 WHERE Code = ? AND Batch = ?", {code, batch});
        // The opening quantity is raised on the item as well as the batch before both are
        // recounted.
        session().Execute("UPDATE Stock SET OpQty = OpQty + ? WHERE Code = ?", {packs, code});
        pharmacy::StockRecount recount(session());
        recount.RecountItem(code);
        recount.RecountBatch(code, batch);
    }
    static Line line(const Typed& typed) {
        // A blank line sized to the sale layout's columns, filled with cost 100, TP 110 and the
        // pack size SetUp gave each item.
        Line line(documents::SaleLineLayout().columnCount());
        line.set(Code, typed.code);
        line.set(Batch, typed.batch);
        line.set(STP, typed.stp);
        line.set(Qty, QString::number(typed.qty));
        line.set(Units, QString::number(typed.units));
        line.set(Disc, typed.disc);
        line.set(Cost, "100");
        line.set(TP, "110");
        line.set(Pack, QString(typed.code) == "B" ? "1" : "10");
        return line;
    }
    documents::LineOutcome commit(SaleInvoice& invoice, const Typed& typed, std::vector<bool> answers = {}) {
        // The answers go to the confirmation prompts in order; none are given by default.
        ScriptedAsk ask(answers);
        return invoice.commit(line(typed), ask.ask());
    }
    // A document for the patient with the lines committed, oldest first.
    std::unique_ptr<SaleInvoice> invoice(SaleKind kind, const std::vector<Typed>& lines,
                                         Session* desk = nullptr) {
        // The optional desk lets the same helper build a document on the second workstation;
        // failures of choosePatient or of a commit are non-fatal.
        auto invoice = std::make_unique<SaleInvoice>(desk ? *desk : session(), kind);
        EXPECT_TRUE(invoice->choosePatient(Patient).done());
        for (const Typed& typed : lines)
            EXPECT_TRUE(commit(*invoice, typed).done()) << typed.code << " " << typed.batch;
        return invoice;
    }
    Outcome<SaleInvoice::Field, qint64> save(SaleInvoice& invoice) {
        // One Yes is scripted for the save confirmation.
        ScriptedAsk ask({true});
        return invoice.save(ask.ask());
    }
    // The rows of a query whose columns from `firstAmount` on are money, shown "0.00", joined by " | ".
    Rows withAmounts(const QString& sql, const QVariantList& values = {}, int firstAmount = 0) {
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
    // Packs and loose pieces of an item, or of one of its batches.
    std::string stock(const QString& code, const QString& batch = {}) {
        // Rows come back as "packs+pieces", for example "10+5", and "none" when the item or batch
        // has no row.
        const Rows found =
            batch.isEmpty() ? rows("SELECT Qty || '+' || Units FROM Stock WHERE Code = ?", {code})
                            : rows("SELECT Qty || '+' || Units FROM BatchExpiry WHERE Code = ? AND Batch = ?",
                                   {code, batch});
        return found.empty() ? "none" : found.front();
    }
    std::unique_ptr<Session> otherDesk() {
        // Its autosave rows carry compN "WS-2", and it has user 0 with every right, so it can sell
        // as this desk does.
        std::unique_ptr<Session> desk = openWorkstation("WS-2");
        desk->values().currentUserId = 0;
        desk->values().currentRights = RightsMatrix::all();
        return desk;
    }
};

TEST_P(SaleInvoiceTest, LinesAreCheckedAgainstTheBatchThePackAndTheCostBeforeTheyAreCommitted) {
    struct Case {
        Typed typed;
        std::vector<bool> answers;
        const char* refusal; // empty: committed; "declined": the user said No
    };
    // The cases run in order on one invoice, so the first committed B1 line is what makes the
    // later B1 case a Double; the lower-case "b1" still matches B1.
    const Case cases[] = {
        {{"A", "B1", 6},
         {},
         "Less Qty: The given Batch of item has Qty : 5 and Units : 0. Please re-verify and try again."},
        {{"A", "b1", 4, 9}, {}, ""},
        {{"A", "B1", 0, 9}, {}, "Double: This Item with this batch is already entered."},
        {{"A", "B2", 0, 10}, {}, "Units??: Loose units should be less than packing of 10"},
        {{"B", "B1", 1, 1}, {}, "Units??: Loose units should be less than packing of 1"},
        {{"A", "B2", 0, 0}, {}, "Quantity: Enter Quantity please."},
        {{"A", "", 1}, {}, "Batch: Enter Item Batch Please."},
        {{"Z'1", "B1", 1}, {}, "No Item found: Item with code : Z'1 does not exist"},
        {{"A", "B2", 1, 0, "100"}, {false}, "declined"},
        {{"A", "B2", 1, 0, "150", "40"}, {true}, ""},
    };
    // The patient must be chosen before any line is committed.
    SaleInvoice sale(session(), SaleKind::Invoice);
    ASSERT_TRUE(sale.choosePatient(Patient).done());
    for (const Case& c : cases) {
        const auto outcome = commit(sale, c.typed, c.answers);
        // A line that is neither done nor refused is one the user declined at a question.
        const std::string shown = outcome.done() ? ""
                                  : !outcome.refused()
                                      ? "declined"
                                      : (outcome.notice.title + ": " + outcome.notice.text).toStdString();
        EXPECT_EQ(shown, c.refusal) << c.typed.code << " " << c.typed.batch << " " << c.typed.qty;
    }
    // 4 packs and 9 pieces at 150 a pack; 1 pack at 150 less 40 % makes a loss of 10.
    EXPECT_EQ(withAmounts("SELECT Batch, Qty, Units, Net, Profit FROM TempInv ORDER BY SNO", {}, 3),
              (Rows{"B1 | 4 | 9 | 735.00 | 245.00", "B2 | 1 | 0 | 90.00 | -10.00"}));
    EXPECT_FALSE(sale.saved());
    // 735 + 90 = 825.00.
    EXPECT_EQ(sale.totals().total.toString(), "825.00") << "whole rupees";
}

TEST_P(SaleInvoiceTest, QuantityAndUnitsKeysAreCheckedAsTheyAreTyped) {
    SaleInvoice sale(session(), SaleKind::Invoice);
    const auto shown = [&](const Typed& typed, bool inUnits) {
        const auto outcome = sale.checkQuantity(line(typed), inUnits);
        return outcome.done() ? std::string()
                              : (outcome.notice.title + ": " + outcome.notice.text).toStdString();
    };
    // B1 holds 5 packs of 10 = 50 pieces, so 5 packs fit and 5 packs and 1 piece (51) or 6 packs
    // (60) do not.
    EXPECT_EQ(shown({"A", "B1", 5}, false), "");
    EXPECT_EQ(shown({"A", "B1", 5, 1}, true),
              "Less Quantity: There are only 50 Units in this item. Can not proceed.");
    EXPECT_EQ(shown({"A", "B1", 6}, false),
              "Less Quantity: There are only 50 Items in this item. Can not proceed.");
    EXPECT_EQ(shown({"A", "B1", 0}, true), "Quantity: Enter Quantity Please");
    // 12 loose pieces is not less than the pack of 10.
    EXPECT_EQ(shown({"A", "B1", 0, 12}, true), "Units??: Loose units should be less than packing of 10");
    EXPECT_TRUE(SaleInvoice(session(), SaleKind::Return).checkQuantity(line({"A", "B1", 60}), false).done())
        << "a return is not limited by stock";
}

TEST_P(SaleInvoiceTest, DiscountByAmountOrPercentageAndTheChangeToGive) {
    session().Execute("UPDATE BatchExpiry SET Retail = 1234 WHERE Code = 'B'");
    struct Case {
        DiscountKind kind;
        const char* typed;
        const char* net; // empty: refused
    };
    // The cases run in order and each accepted one replaces the last: 10 % of 1234 leaves 1110.60,
    // shown as 1111.00, and an empty discount gives back the full 1234.00; discounts above the
    // total, above 100 %, negative or not a number are refused.
    const Case cases[] = {
        {DiscountKind::Percentage, "10", "1111.00"}, {DiscountKind::Amount, "34", "1200.00"},
        {DiscountKind::Amount, "1234", "0.00"},      {DiscountKind::Amount, "1234.01", ""},
        {DiscountKind::Percentage, "100.5", ""},     {DiscountKind::Amount, "-1", ""},
        {DiscountKind::Amount, "ten", ""},           {DiscountKind::Amount, "", "1234.00"},
    };
    auto sale = invoice(SaleKind::Invoice, {{"B", "B1", 1, 0, "1234"}});
    for (const Case& c : cases) {
        const auto outcome = sale->setDiscount(c.kind, c.typed);
        EXPECT_EQ(outcome.done(), *c.net != '\0') << c.typed << " " << outcome.notice.text.toStdString();
        if (outcome.done()) {
            EXPECT_EQ(sale->totals().net.toString(), c.net) << c.typed;
        }
    }
    // Net 1200: received 1500 gives 300 change, received 1000 gives −200.
    ASSERT_TRUE(sale->setDiscount(DiscountKind::Amount, "34").done());
    ASSERT_TRUE(sale->setReceived("1500").done());
    EXPECT_EQ(sale->change().toString(), "300.00");
    ASSERT_TRUE(sale->setReceived("1000").done());
    EXPECT_EQ(sale->change().toString(), "-200.00");
    ASSERT_TRUE(sale->setReceived("0").done());
    EXPECT_EQ(sale->change().toString(), "-200.00") << "a Received of 0 leaves Returned as it was";

    // A rights matrix with one other flag set lacks the discount right, so the control is off and
    // the discount is refused while the net stays 1200.00.
    session().values().currentRights = RightsMatrix();
    session().values().currentRights.set(S(7, Flag::RSav), true);
    EXPECT_FALSE(sale->controls().discount);
    EXPECT_EQ(sale->setDiscount(DiscountKind::Amount, "1").notice.title,
              refusals::PermissionNotGranted.title);
    EXPECT_EQ(sale->totals().net.toString(), "1200.00");
}

TEST_P(SaleInvoiceTest, ASaleIsWrittenWithItsAccountRowAndItsStockRecounted) {
    auto sale = invoice(SaleKind::Invoice, {{"A", "B1", 2, 5}, {"B", "B1", 3, 0, "150", "10"}});
    ASSERT_TRUE(sale->setDiscount(DiscountKind::Amount, "25").done());
    ASSERT_TRUE(sale->setReceived("1000").done());
    ScriptedAsk unanswered;
    // With no answers scripted, a fresh SaleInvoice is refused with the same notice as an already
    // saved one.
    EXPECT_EQ(SaleInvoice(session(), SaleKind::Invoice).save(unanswered.ask()).notice.text,
              "Invoice is already saved.");
    const auto saved = save(*sale);
    ASSERT_TRUE(saved.done()) << saved.notice.text.toStdString();
    // The first saved invoice gets number 1.
    EXPECT_EQ(saved.value, 1);

    // 2.5 packs at 150 = 375; 3 pieces at 135 = 405; total 780, net 755.
    EXPECT_EQ(
        withAmounts("SELECT InvNo, InvTime, PID, PRNo, RefNO, DiscType, Disc, DiscAmount, Net, Rec, Returned,"
                    " Total FROM InvM",
                    {}, 6),
        Rows{"1 | 10:30:05 | 7 | 2612-0009 | 0 | 1 | 25.00 | 25.00 | 755.00 | 1000.00 | 245.00 | 780.00"});
    // Profit is the net less the pieces at cost: 375 − 2.5 × 100 = 125 and 405 − 3 × 100 = 105.
    EXPECT_EQ(
        withAmounts("SELECT SNO, Code, Batch, Qty, Units, Pack, STP, Disc, NET, Cost, Profit FROM Invoice"
                    " ORDER BY SNO",
                    {}, 6),
        (Rows{"1 | A | B1 | 2 | 5 | 10 | 150.00 | 0.00 | 375.00 | 100.00 | 125.00",
              "2 | B | B1 | 3 | 0 | 1 | 150.00 | 10.00 | 405.00 | 100.00 | 105.00"}));
    // The account row stores the total 780, the discount 25 and the net 755 both as charged and as
    // received, not the 1000 handed over.
    EXPECT_EQ(
        withAmounts(
            "SELECT PRNo, ActNo, Dat, Details, LOC, RefNo, Amount, Disc, Amountin, AmtRec FROM PAccount", {},
            6),
        Rows{"2612-0009 | 108 | 2026-12-14 | Medicine Invoice | 11 | 1 | 780.00 | 25.00 | 755.00 | 755.00"});
    // 5 packs − 2 packs 5 pieces leaves 2+5 in B1; the item goes from 13 to 10+5 and B from 20 to
    // 17.
    EXPECT_EQ(stock("A", "B1"), "2+5");
    EXPECT_EQ(stock("A"), "10+5");
    EXPECT_EQ(stock("B"), "17+0");
    // Saving empties the autosave table.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TempInv"), Rows{"0"});
    EXPECT_TRUE(sale->saved());
    EXPECT_FALSE(sale->controls().save);
    EXPECT_EQ(save(*sale).notice.text, "Invoice is already saved.");
    // 125 + 105 = 230; the invoice discount of 25 is not taken off.
    EXPECT_EQ(sale->dayProfit().toString(), "230.00");
}

TEST_P(SaleInvoiceTest, AReloadedInvoiceKeepsItsReceivedAmountAndItsOwnStockAndFollowsANewPatient) {
    // A and B total 5 × 150 + 2 × 150 = 1050, so received 1200 leaves 150 change, as the reload
    // shows.
    auto first = invoice(SaleKind::Invoice, {{"A", "B1", 5}, {"B", "B1", 2}});
    ASSERT_TRUE(first->setReceived("1200").done());
    ASSERT_TRUE(save(*first).done());
    ASSERT_EQ(stock("A", "B1"), "0+0");

    SaleInvoice edit(session(), SaleKind::Invoice);
    ASSERT_TRUE(edit.load(1).done());
    EXPECT_EQ(edit.received().toString(), "1200.00");
    EXPECT_EQ(edit.change().toString(), "150.00");
    EXPECT_EQ(edit.lines().count(), 2);
    // B1 is empty after the save, yet the loaded invoice's own 5 packs, 50 pieces, still count as
    // available to it.
    EXPECT_EQ(edit.availablePieces("A", "B1"), 50) << "its own packs count as available";
    // The last packs of B1 sold again, one more piece of B, and the patient changed.
    ScriptedAsk yes({true});
    ASSERT_TRUE(edit.removeLine(2, yes.ask()).done());
    ASSERT_TRUE(commit(edit, {"B", "B1", 3}).done());
    ASSERT_TRUE(edit.choosePatient(OtherPatient).done());
    const auto saved = save(edit);
    ASSERT_TRUE(saved.done()) << saved.notice.text.toStdString();
    EXPECT_EQ(saved.value, 1);
    EXPECT_EQ(stock("A", "B1"), "0+0");
    // B ends at 17, not 15: the 2 pieces of the removed line went back and the new 3 were taken.
    EXPECT_EQ(stock("B"), "17+0");
    // The account row moves to the new patient's visit, with 750 + 3 × 150 = 1200.
    EXPECT_EQ(withAmounts("SELECT PRNo, Amount FROM PAccount WHERE LOC = 11", {}, 1),
              Rows{"2612-0004 | 1200.00"});
    EXPECT_EQ(rows("SELECT PID, PRNo FROM InvM"), Rows{"8 | 2612-0004"});

    // Removing a line gives its stock back.
    ASSERT_TRUE(edit.load(1).done());
    ScriptedAsk again({true});
    ASSERT_TRUE(edit.removeLine(1, again.ask()).done());
    ASSERT_TRUE(save(edit).done());
    EXPECT_EQ(stock("A", "B1"), "5+0");
    EXPECT_EQ(stock("A"), "13+0");
    EXPECT_EQ(SaleInvoice(session(), SaleKind::Invoice).load(99).notice.text, "Record does not exist");
}

TEST_P(SaleInvoiceTest, TwoDesksSellingTheLastPacksOfABatchCannotBothSucceed) {
    std::unique_ptr<Session> desk = otherDesk();
    auto here = invoice(SaleKind::Invoice, {{"A", "B1", 3}});
    auto there = invoice(SaleKind::Invoice, {{"A", "B1", 4}}, desk.get());
    // Each desk typed its line while B1 still held 5 packs; here's save leaves 2 packs, 20 pieces,
    // so there's 4 packs (40 pieces) are refused at save time.
    ASSERT_TRUE(save(*here).done());
    const auto refused = save(*there);
    EXPECT_EQ(refused.notice.title, "Less Qty");
    EXPECT_EQ(refused.notice.text,
              "The batch B1 of item A holds only 20 Units; the invoice sells 40. It was not saved.");
    EXPECT_FALSE(there->saved());
    EXPECT_EQ(stock("A", "B1"), "2+0");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM InvM"), Rows{"1"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TempInv WHERE compN = 'WS-2'"), Rows{"1"})
        << "the typed line is kept";
}

TEST_P(SaleInvoiceTest, LoosePiecesAreCheckedAgainstThePackInsideTheSave) {
    auto sale = invoice(SaleKind::Invoice, {{"A", "B2", 1, 5}});
    // The item was repacked after the line was typed.
    session().Execute("UPDATE Stock SET Pack = 5 WHERE Code = 'A'");
    // The autosaved line takes the new pack of 5 as well, and restoreUnsaved reloads it, so its 5
    // loose pieces are no longer fewer than a pack.
    session().Execute("UPDATE TempInv SET Pack = 5");
    ASSERT_TRUE(sale->restoreUnsaved().done());
    const auto refused = save(*sale);
    // The check is repeated inside the save, which writes no invoice.
    EXPECT_EQ(refused.notice.title, "Units??");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM InvM"), Rows{"0"});
}

TEST_P(SaleInvoiceTest, AFailedSaveWritesNothingAndKeepsTheAutosave) {
    // Each backend gets a trigger that makes every PAccount insert fail, so the save breaks after
    // the invoice rows would have been written.
    if (backend() == Backend::Sqlite) {
        session().Execute("CREATE TRIGGER RefuseAccount BEFORE INSERT ON PAccount BEGIN"
                          " SELECT RAISE(ABORT, 'account refused'); END");
    } else {
        session().Execute("CREATE FUNCTION RefuseAccount() RETURNS trigger AS $$ BEGIN"
                          " RAISE EXCEPTION 'account refused'; END $$ LANGUAGE plpgsql");
        session().Execute("CREATE TRIGGER RefuseAccount BEFORE INSERT ON PAccount FOR EACH ROW"
                          " EXECUTE FUNCTION RefuseAccount()");
    }
    auto sale = invoice(SaleKind::Invoice, {{"A", "B1", 2}, {"B", "B1", 1}});
    ScriptedAsk yes({true});
    // The database error escapes save as a DatabaseError.
    EXPECT_THROW(sale->save(yes.ask()), DatabaseError);
    EXPECT_FALSE(sale->saved());
    // None of the three tables keeps a row and B1 keeps its stock, so the failed save left nothing
    // behind, while the 2 typed lines stay in TempInv.
    for (const char* table : {"InvM", "Invoice", "PAccount"})
        EXPECT_EQ(rows(QString("SELECT COUNT(*) FROM %1").arg(table)), Rows{"0"}) << table;
    EXPECT_EQ(stock("A", "B1"), "5+0");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TempInv"), Rows{"2"});
}

TEST_P(SaleInvoiceTest, ProposedBatchesAndTheItemsFigures) {
    SaleInvoice sale(session(), SaleKind::Invoice);
    SaleInvoice ret(session(), SaleKind::Return);
    // A sale proposes B2 with its 8 packs; a return proposes B1.
    EXPECT_EQ(sale.startLine("A")->text(Batch), "B2") << "the batch with the most pieces";
    EXPECT_EQ(sale.startLine("A")->text(STP), "150.00");
    EXPECT_EQ(ret.startLine("A")->text(Batch), "B1") << "the first batch that holds stock";
    // An unknown code gives no line to start.
    EXPECT_FALSE(sale.startLine("Z"));
    EXPECT_EQ(ret.chooseBatch(line({"A", "B9", 1})).notice.text,
              "Item with given batch does not exit is record. Please correct Batch.");
    // The batch is matched whatever its case and yields its retail of 150.00.
    EXPECT_EQ(ret.chooseBatch(line({"A", "b2", 1})).value.toString(), "150.00");
    const auto figures = sale.itemFigures("A");
    ASSERT_TRUE(figures);
    // Trade price 110 over cost 100: 10 / 110 = 9.09 %, shown as 9.1.
    EXPECT_EQ(figures->margin, "9.1");
    EXPECT_EQ(figures->packs, 13);
    EXPECT_EQ(sale.batchesOnHand("A").size(), 2u);
    // The % in the search is matched as a character, not as a wildcard.
    EXPECT_EQ(sale.findItems("a%").size(), 0u) << "taken literally";
    EXPECT_EQ(sale.findPatients("zara").size(), 2u) << "one row per visit";
    EXPECT_EQ(sale.chooseVisit("2612-0001").done(), true);
    EXPECT_EQ(sale.patient()->prNo, "2612-0001");
    EXPECT_EQ(sale.choosePatient(99).notice.text, " Patients with code 99 does not exist.");
}

TEST_P(SaleInvoiceTest, AReturnFromASaleGoesToTheSalesVisitWithNegativeAmounts) {
    // A: 2 × 150 = 300 and B: 4 × 150 = 600, so the sale's profits are 100 and 200.
    auto sale = invoice(SaleKind::Invoice, {{"A", "B1", 2}, {"B", "B1", 4}});
    ASSERT_TRUE(sale->setDiscount(DiscountKind::Percentage, "10").done());
    ASSERT_TRUE(save(*sale).done());
    // The patient comes back on a later visit.
    session().Execute("INSERT INTO PHistory (PID, PRNo) VALUES (?, ?)", {Patient, "2612-0020"});
    const Rows saleBefore = rows("SELECT SNO, Code, Batch, Qty, Units, Pack, NET FROM Invoice ORDER BY SNO");

    SaleInvoice ret(session(), SaleKind::Return);
    // A failed load leaves the return with no lines.
    EXPECT_EQ(ret.LoadInvForRet(42).notice.text, "Record does not exist");
    EXPECT_TRUE(ret.lines().empty());
    ASSERT_TRUE(ret.LoadInvForRet(1).done());
    // The return takes the sale's visit, not the later 2612-0020.
    EXPECT_EQ(ret.patient()->prNo, "2612-0009");
    EXPECT_EQ(ret.discountKind(), DiscountKind::Percentage);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TempInvR"), Rows{"2"});
    EXPECT_EQ(rows("SELECT SNO, Code, Batch, Qty, Units, Pack, NET FROM Invoice ORDER BY SNO"), saleBefore)
        << "opening a return never writes to the sale";
    ScriptedAsk yes({true});
    ASSERT_TRUE(ret.removeLine(2, yes.ask()).done()) << "only the packs of A come back";
    const auto saved = save(ret);
    ASSERT_TRUE(saved.done()) << saved.notice.text.toStdString();

    // 2 packs of A = 300, less the sale's 10 % = 30, nets 270; DiscType 2 is what a percentage
    // discount stores.
    EXPECT_EQ(withAmounts("SELECT InvNo, PID, PRNo, DiscType, Disc, DiscAmount, Net FROM InvR", {}, 4),
              Rows{"1 | 7 | 2612-0009 | 2 | 10.00 | 30.00 | 270.00"});
    EXPECT_EQ(rows("SELECT Code, Batch, Qty FROM InvoiceR"), Rows{"A | B1 | 2"});
    // The return is posted at LOC 12 with every amount negated.
    EXPECT_EQ(withAmounts("SELECT PRNo, Details, LOC, RefNo, Amount, Disc, Amountin, AmtRec FROM PAccount"
                          " WHERE LOC = 12",
                          {}, 4),
              Rows{"2612-0009 | Medicine (Returned) | 12 | 1 | -300.00 | -30.00 | -270.00 | -270.00"});
    // The 2 returned packs bring B1 from 3 back to 5.
    EXPECT_EQ(stock("A", "B1"), "5+0");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TempInvR"), Rows{"0"});
    EXPECT_EQ(sale->dayProfit().toString(), "200.00") << "sale 100 + 200, return -100";
}

TEST_P(SaleInvoiceTest, AFailedReturnKeepsItsTypedLinesAndAReturnIsNotLimitedByStock) {
    // 60 packs of B1, which holds only 5, is committed because a return does not check stock.
    auto ret = invoice(SaleKind::Return, {{"A", "B1", 60}});
    // B7 is not a batch of A, so the line is refused as a batch error.
    EXPECT_EQ(commit(*ret, {"A", "B7", 1}).notice.title, "Batch ??");
    session().Execute("DELETE FROM PHistory WHERE PID = ?", {Patient});
    session().Execute("DELETE FROM Patients WHERE PID = ?", {Patient});
    // Removing the patient makes the save fail; nothing reaches InvR and the typed line stays in
    // TempInvR and in the document.
    EXPECT_EQ(save(*ret).notice.text, " Patients with code 7 does not exist.");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM InvR"), Rows{"0"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TempInvR"), Rows{"1"});
    EXPECT_EQ(ret->lines().count(), 1);
}

TEST_P(SaleInvoiceTest, TheSlipOnlyReadsAndPrintsAtLeastOneCopy) {
    // These two option rows lead to the one-copy, direct-print layout expected below.
    session().Execute("UPDATE DefOptions SET Valu1 = '0' WHERE SNO = 5");
    session().Execute("UPDATE DefOptions SET Valu2 = '1' WHERE SNO = 8");
    auto sale = invoice(SaleKind::Invoice, {{"A", "B1", 1, 5}});
    // A slip is refused until the invoice is saved.
    EXPECT_EQ(sale->slip().notice.text, "Save the invoice before printing it.");
    ASSERT_TRUE(sale->setDiscount(DiscountKind::Amount, "25").done());
    ASSERT_TRUE(save(*sale).done());
    // The stored net is overwritten after the save; the slip must report the table as it stands.
    session().Execute("UPDATE Invoice SET NET = 1");
    const auto slip = sale->slip();
    ASSERT_TRUE(slip.done()) << slip.notice.text.toStdString();
    EXPECT_EQ(slip.value.layout, "rptInvTherm1");
    EXPECT_EQ(slip.value.copies, 1);
    EXPECT_TRUE(slip.value.printDirectly);
    EXPECT_EQ(slip.value.labels.value("Label7"), "7--Zara O'Brien");
    EXPECT_EQ(slip.value.labels.value("Label15"), "14-Dec-26/10:30:05");
    EXPECT_EQ(slip.value.labels.value("Label18"), "25.00");
    // The stored net 1 less the discount of 25 gives −24.00.
    EXPECT_EQ(slip.value.labels.value("Label36"), "-24.00") << "the stored nets as they are";
    EXPECT_EQ(withAmounts("SELECT NET FROM Invoice"), Rows{"1.00"}) << "printing never rewrites a net";
    // The slip's own query, run with its values, finds the invoice's one line.
    EXPECT_EQ(rows(slip.value.sql, slip.value.values).size(), 1u);
}

// Four desks sell from one batch until it is empty.
TEST_P(SaleInvoiceTest, FourDesksSellingOneBatchSellExactlyItsStock) {
    // Four workers compete to sell from A's batch B2.
    RunWorkers(SALE_WORKER, databaseSpec(), 4, 200, 300000);
    // B2 held 8 packs of 10, so exactly 80 pieces may be sold in total, leaving 0+0 and no batch
    // below zero.
    EXPECT_EQ(rows("SELECT SUM(Qty * 10 + Units) FROM Invoice WHERE Code = 'A' AND Batch = 'B2'"),
              Rows{"80"});
    EXPECT_EQ(stock("A", "B2"), "0+0");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BatchExpiry WHERE Qty < 0 OR Units < 0"), Rows{"0"});
}

// Instantiates every TEST_P in this fixture over the backend parameter.
MEDVALE_ON_BOTH_BACKENDS(SaleInvoiceTest);

} // namespace
} // namespace medvale::test
