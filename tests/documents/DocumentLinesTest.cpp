/*
 * Drives DocumentLines, the in-memory lines of an entry screen, through add, correct, delete,
 * load, clear, discard and restore. After each step it checks that the autosave table holds
 * exactly the shown lines for the signed-in user and workstation. Desk wraps one screen's lines on
 * a session; crash replaces them with a fresh object, so restore must rebuild them from the
 * autosave rows alone. Further tests cover separate users and workstations, the net, cost and
 * profit arithmetic, refused and declined lines, header values copied onto every row, and a failed
 * insert that must leave earlier rows untouched.
 */
#include "DocumentLinesTestSupport.h"
#include "support/ScriptedAsk.h"
#include "support/SignedInTest.h"

#include <functional>
#include <memory>

namespace medvale::test {
namespace {

using documents::DocumentLines;
using documents::Line;
using documents::LineLayout;
using documents::LineOutcome;
using Texts = std::vector<std::string>;

// Confirmations answered at once with Yes or No, so deletions and loss prompts can be driven
// without a dialog.
const Ask Yes = [](const QString&, const QString&) {
    return true;
};
const Ask No = [](const QString&, const QString&) {
    return false;
};

// One entry screen's lines on a session; a crash throws the lines away and a new screen starts.
struct Desk {
    Session& session;
    LineLayout layout;
    // Declared after session and layout because members initialise in declaration order, so both
    // are set before the lines are built from them.
    std::unique_ptr<DocumentLines> lines = std::make_unique<DocumentLines>(session, layout);

    void add(const QString& code, const QString& batch, int packs) {
        const LineOutcome done = lines->commit(TypedLine(layout, code, batch, packs), Yes);
        // Every add here must succeed; when one is refused, the notice text is printed to show
        // why.
        ASSERT_TRUE(done.done()) << done.notice.text.toStdString();
    }
    // Opens the line, changes its packs (and batch, when given) and commits it.
    void correct(int serial, int packs, const QString& batch = {}) {
        // correct returns null for a serial with no line. The copy is edited and then committed,
        // so the stored line changes only through commit.
        const Line* line = lines->correct(serial);
        ASSERT_NE(line, nullptr);
        Line typed = *line;
        typed.set(PacksColumn(layout), QString::number(packs));
        if (!batch.isEmpty())
            typed.set(layout.column("Batch"), batch);
        ASSERT_TRUE(lines->commit(typed, Yes).done());
    }
    // Only the in-memory lines are thrown away; the autosave rows written so far stay in the
    // database for restore to read.
    void crash() { lines = std::make_unique<DocumentLines>(session, layout); }
    Texts rows() {
        // Reads the rows of the session's current user and workstation only, so rows of other
        // users never show here.
        return AutosaveRows(session, layout, session.values().currentUserId, session.workstation());
    }
};

class DocumentLinesTest : public SignedInTest {};

// After every step of every sequence, on each document's autosave table, the autosave rows of the
// user equal the lines on screen (clearing alone keeps the rows of the unsaved document).
TEST_P(DocumentLinesTest, AutosaveRowsEqualTheLinesAfterEveryStep) {
    struct Step {
        const char* what;
        std::function<void(Desk&)> act;
        Texts lines;
        // Set only where the rows differ from the screen, as after clear (screen empty, rows kept)
        // or discardAutosave (rows gone, screen kept).
        std::optional<Texts> rows = std::nullopt; // when not the lines
    };
    struct Sequence {
        const char* what;
        std::vector<Step> steps;
    };
    const auto add = [](const char* code, const char* batch, int packs) {
        return [=](Desk& desk) {
            desk.add(code, batch, packs);
        };
    };
    // Simulates a restart: the lines are rebuilt empty, then restore must read them back from the
    // rows.
    const auto restore = [](Desk& desk) {
        desk.crash();
        ASSERT_TRUE(desk.lines->restore().done());
    };
    const auto remove = [](int serial) {
        return [=](Desk& desk) {
            ASSERT_TRUE(desk.lines->remove(serial, Yes).done());
        };
    };
    const std::vector<Sequence> sequences{
        {"add three, correct the second, delete the first, restore",
         {{"add", add("A", "B1", 1), {"1 A B1 1"}},
          {"add", add("B", "B1", 2), {"1 A B1 1", "2 B B1 2"}},
          {"add", add("C", "B1", 3), {"1 A B1 1", "2 B B1 2", "3 C B1 3"}},
          {"correct 2", [](Desk& desk) { desk.correct(2, 7); }, {"1 A B1 1", "2 B B1 7", "3 C B1 3"}},
          {"delete 1", remove(1), {"1 B B1 7", "2 C B1 3"}},
          {"restore", restore, {"1 B B1 7", "2 C B1 3"}}}},
        {"a correction after a deletion rewrites the renumbered line",
         {{"add", add("A", "B1", 1), {"1 A B1 1"}},
          {"add", add("B", "B1", 2), {"1 A B1 1", "2 B B1 2"}},
          {"add", add("C", "B1", 3), {"1 A B1 1", "2 B B1 2", "3 C B1 3"}},
          {"delete 2", remove(2), {"1 A B1 1", "2 C B1 3"}},
          {"correct 2", [](Desk& desk) { desk.correct(2, 9, "X9"); }, {"1 A B1 1", "2 C X9 9"}},
          {"delete the newest", remove(2), {"1 A B1 1"}},
          {"add", add("D", "B1", 4), {"1 A B1 1", "2 D B1 4"}},
          {"restore", restore, {"1 A B1 1", "2 D B1 4"}}}},
        {"lines go on after a restore",
         {{"add", add("A", "B1", 1), {"1 A B1 1"}},
          {"add", add("B", "B1", 2), {"1 A B1 1", "2 B B1 2"}},
          {"restore", restore, {"1 A B1 1", "2 B B1 2"}},
          {"add", add("C", "B1", 3), {"1 A B1 1", "2 B B1 2", "3 C B1 3"}},
          {"delete 1", remove(1), {"1 B B1 2", "2 C B1 3"}},
          {"correct 1", [](Desk& desk) { desk.correct(1, 5); }, {"1 B B1 5", "2 C B1 3"}},
          {"delete every line",
           [](Desk& desk) {
               for (int serial : {2, 1})
                   ASSERT_TRUE(desk.lines->remove(serial, Yes).done());
           },
           {}},
          {"nothing to restore",
           [](Desk& desk) {
               desk.crash();
               // With every row deleted, a restore after the crash finds nothing and reports that
               // no record exists rather than succeeding.
               const Outcome<> none = desk.lines->restore();
               EXPECT_EQ(none.notice.title, "Record?");
               EXPECT_EQ(none.notice.text, "Record does not exist");
           },
           {}}}},
        {"a new document keeps the unsaved rows until its first line",
         {{"add", add("A", "B1", 1), {"1 A B1 1"}},
          {"add", add("B", "B1", 2), {"1 A B1 1", "2 B B1 2"}},
          {"clear", [](Desk& desk) { desk.lines->clear(); }, {}, Texts{"1 A B1 1", "2 B B1 2"}},
          {"restore",
           [](Desk& desk) { ASSERT_TRUE(desk.lines->restore().done()); },
           {"1 A B1 1", "2 B B1 2"}},
          {"clear", [](Desk& desk) { desk.lines->clear(); }, {}, Texts{"1 A B1 1", "2 B B1 2"}},
          {"first line", add("C", "B2", 3), {"1 C B2 3"}},
          {"discard after a save", [](Desk& desk) { desk.lines->discardAutosave(); }, {"1 C B2 3"}, Texts{}},
          {"a correction after that writes every line again",
           [](Desk& desk) { desk.correct(1, 4); },
           {"1 C B2 4"}},
          {"so does a new line after the rows went missing",
           [](Desk& desk) {
               // The rows are deleted behind the lines' back, yet the next add must write both
               // lines, not only the new one.
               desk.session.Execute("DELETE FROM " + desk.layout.autosaveTable);
               desk.add("D", "B2", 5);
           },
           {"1 C B2 4", "2 D B2 5"}}}},
        {"removing by code takes the newest line with it",
         {{"add", add("A", "B1", 1), {"1 A B1 1"}},
          {"add", add("B", "B1", 2), {"1 A B1 1", "2 B B1 2"}},
          {"add", add("A", "B2", 3), {"1 A B1 1", "2 B B1 2", "3 A B2 3"}},
          {"remove a",
           [](Desk& desk) { ASSERT_TRUE(desk.lines->removeCode(" a ", Yes).done()); },
           {"1 A B1 1", "2 B B1 2"}},
          {"remove a again",
           [](Desk& desk) { ASSERT_TRUE(desk.lines->removeCode("A", Yes).done()); },
           {"1 B B1 2"}},
          {"an unknown code",
           [](Desk& desk) { ASSERT_TRUE(desk.lines->removeCode("Z", Yes).done()); },
           {"1 B B1 2"}}}},
        {"a loaded document replaces the rows",
         {{"add", add("A", "B1", 1), {"1 A B1 1"}},
          {"load",
           [](Desk& desk) {
               // Loading replaces both the lines and the rows with the loaded document; line A is
               // gone from both.
               desk.lines->load({TypedLine(desk.layout, "X", "L1", 4), TypedLine(desk.layout, "Y", "L2", 5)});
           },
           {"1 X L1 4", "2 Y L2 5"}},
          {"correct 1", [](Desk& desk) { desk.correct(1, 6); }, {"1 X L1 6", "2 Y L2 5"}},
          {"delete 1", remove(1), {"1 Y L2 5"}},
          {"restore", restore, {"1 Y L2 5"}}}},
        {"refused, declined and abandoned steps change nothing",
         {{"add", add("A", "B1", 1), {"1 A B1 1"}},
          {"add", add("B", "B1", 2), {"1 A B1 1", "2 B B1 2"}},
          {"a duplicate",
           [](Desk& desk) {
               EXPECT_TRUE(desk.lines->commit(TypedLine(desk.layout, "a", " B1 ", 3), Yes).refused());
           },
           {"1 A B1 1", "2 B B1 2"}},
          {"a correction onto another line's batch",
           [](Desk& desk) {
               Line typed = *desk.lines->correct(2);
               typed.set(desk.layout.codeColumn, "A");
               EXPECT_TRUE(desk.lines->commit(typed, Yes).refused());
               desk.lines->endCorrection();
           },
           {"1 A B1 1", "2 B B1 2"}},
          {"No to the deletion",
           [](Desk& desk) {
               // A No leaves the lines and rows as they were and reports Declined, distinct from a
               // refusal.
               EXPECT_EQ(desk.lines->remove(1, No).result, OutcomeResult::Declined);
               EXPECT_EQ(desk.lines->removeCode("B", No).result, OutcomeResult::Declined);
           },
           {"1 A B1 1", "2 B B1 2"}},
          {"then a new line", add("C", "B1", 3), {"1 A B1 1", "2 B B1 2", "3 C B1 3"}}}},
    };
    // Every sequence runs on every layout with a fresh desk. Its leftover rows are discarded
    // first, so one run cannot leak rows into the next.
    for (const NamedLayout& layout : AllLineLayouts())
        for (const Sequence& sequence : sequences) {
            SCOPED_TRACE(std::string(layout.name) + ": " + sequence.what);
            Desk desk{session(), layout.layout()};
            desk.lines->discardAutosave();
            for (const Step& step : sequence.steps) {
                SCOPED_TRACE(step.what);
                step.act(desk);
                // An ASSERT inside a step's lambda returns only from that lambda; this stops the
                // sequence once a step has failed fatally.
                ASSERT_FALSE(HasFatalFailure());
                EXPECT_EQ(LinesOldestFirst(*desk.lines), step.lines);
                EXPECT_EQ(desk.rows(), step.rows.value_or(step.lines));
            }
        }
}

// Two users on one workstation, and one user on two workstations: each keeps its own rows, whatever
// the others add, delete, load, discard or restore.
TEST_P(DocumentLinesTest, UsersAndWorkstationsKeepTheirRowsApart) {
    // Three sessions in all: the fixture's own session for user 0 on WS-1, the clerk (user 7) on
    // WS-1, and user 0 again on WS-2. Rows are kept apart by UID and CompN together.
    constexpr qint64 Clerk = 7;
    std::unique_ptr<Session> clerkHere = openWorkstation("WS-1");
    clerkHere->values().currentUserId = Clerk;
    std::unique_ptr<Session> adminThere = openWorkstation("WS-2");
    adminThere->values().currentUserId = 0;
    for (const NamedLayout& layout : AllLineLayouts()) {
        SCOPED_TRACE(layout.name);
        Desk admin{session(), layout.layout()};
        Desk clerk{*clerkHere, layout.layout()};
        Desk elsewhere{*adminThere, layout.layout()};
        admin.add("A", "B1", 1);
        admin.add("B", "B1", 2);
        clerk.add("C", "B1", 3);
        // A saved document loaded on the same workstation replaces only the clerk's rows.
        clerk.lines->load({TypedLine(clerk.layout, "E", "B1", 5), TypedLine(clerk.layout, "F", "B1", 6)});
        elsewhere.add("D", "B1", 4);
        ASSERT_TRUE(clerk.lines->remove(1, Yes).done());
        clerk.add("G", "B1", 7);
        admin.correct(1, 8);
        elsewhere.add("H", "B1", 9);
        ASSERT_TRUE(elsewhere.lines->remove(1, Yes).done());
        // Each desk must restore to the lines it had, so no desk's restore picks up another user's
        // or workstation's rows.
        for (Desk* desk : {&admin, &clerk, &elsewhere}) {
            const Texts before = LinesOldestFirst(*desk->lines);
            desk->crash();
            ASSERT_TRUE(desk->lines->restore().done());
            EXPECT_EQ(LinesOldestFirst(*desk->lines), before);
        }
        EXPECT_EQ(admin.rows(), Texts({"1 A B1 8", "2 B B1 2"}));
        EXPECT_EQ(clerk.rows(), Texts({"1 F B1 6", "2 G B1 7"}));
        EXPECT_EQ(elsewhere.rows(), Texts({"1 H B1 9"}));

        clerk.lines->discardAutosave();
        EXPECT_EQ(clerk.rows(), Texts{});
        // After the clerk discards, only user 0's rows remain: two on WS-1 from admin and one on
        // WS-2 from elsewhere.
        EXPECT_EQ(rows("SELECT UID, CompN, count(*) FROM " + elsewhere.layout.autosaveTable +
                       " GROUP BY UID, CompN ORDER BY CompN, UID"),
                  std::vector<std::string>({"0 | WS-1 | 2", "0 | WS-2 | 1"}));
        // Leaves no rows of this pass behind for the next layout.
        admin.lines->discardAutosave();
        elsewhere.lines->discardAutosave();
    }
}

// The documents' line arithmetic, exact to the cent, halves away from zero.
TEST_P(DocumentLinesTest, LinesComputeTheirNetCostAndProfit) {
    using namespace documents;
    // Each case types some cells on one line and checks the cells the commit computed. Purchase 1:
    // TP 100 less 10 % is 90; adding 2 tax a pack gives 92, times 3 packs is 276.00. Cost leaves
    // out the tax and spreads 90 x 3 over 3 + 1 bonus packs, giving 67.50. Purchase 2: 10 over 1 +
    // 2 packs is 3.33.
    struct Case {
        const char* what;
        LineLayout (*layout)();
        std::vector<std::pair<int, QString>> typed;
        std::vector<std::pair<int, QString>> computed;
    };
    namespace P = PurchaseColumn;
    namespace S = SaleColumn;
    // Sale 1: at 120 a pack, 1 pack and 5 of 10 pieces is 1.5 packs, or 180. Less 10 % that is
    // 162; adding 5 tax x 1.5 gives 169.50. Profit is 162 less a cost of 150, which is 12.00. One
    // piece of three at 10 is 3.33. Half of 0.05 is 0.025, which rounds away from zero to 0.03.
    const std::vector<Case> cases{
        {"purchase: discount, sales tax per pack, bonus lowers the cost only",
         PurchaseLineLayout,
         {{P::TP, "100"}, {P::Disc, "10"}, {P::STax, "2"}, {P::Qty, "3"}, {P::Bonus, "1"}},
         {{P::Net, "276.00"}, {P::Cost, "67.50"}}},
        {"purchase: blanks are 0, a third of a cent rounds",
         PurchaseLineLayout,
         {{P::TP, "10"}, {P::Qty, "1"}, {P::Bonus, "2"}},
         {{P::Net, "10.00"}, {P::Cost, "3.33"}, {P::Disc, "0.00"}, {P::STax, "0.00"}}},
        {"purchase: 12.5 % off 33.33 is 29.16375",
         PurchaseLineLayout,
         {{P::TP, "33.33"}, {P::Disc, "12.5"}, {P::Qty, "1"}},
         {{P::Net, "29.16"}, {P::Cost, "29.16"}}},
        {"sale: packs and loose pieces, sales tax per pack",
         SaleLineLayout,
         {{S::STP, "120"},
          {S::Pack, "10"},
          {S::Qty, "1"},
          {S::Units, "5"},
          {S::Disc, "10"},
          {S::STax, "5"},
          {S::Cost, "100"}},
         {{S::Net, "169.50"}, {S::Profit, "12.00"}}},
        {"sale: one loose piece of three",
         SaleLineLayout,
         {{S::STP, "10"}, {S::Pack, "3"}, {S::Units, "1"}, {S::Cost, "0"}},
         {{S::Net, "3.33"}, {S::Profit, "3.33"}}},
        {"sale: half a cent rounds up",
         SaleLineLayout,
         {{S::STP, "0.05"}, {S::Pack, "2"}, {S::Units, "1"}, {S::Cost, "0"}},
         {{S::Net, "0.03"}, {S::Profit, "0.03"}}},
        {"sale: a blank pack counts as one piece",
         SaleLineLayout,
         {{S::STP, "7.5"}, {S::Qty, "2"}, {S::Pack, ""}},
         {{S::Net, "15.00"}, {S::Pack, "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentLines lines(session(), c.layout());
        // Packs start at 0. TypedLine's other defaults stay unless a case types over them: TP 10,
        // Retail 12, Cost 5 and Pack 1, where the layout has those columns.
        Line typed = TypedLine(lines.layout(), "A", "B1", 0);
        for (const auto& [column, text] : c.typed)
            typed.set(column, text);
        ASSERT_TRUE(lines.commit(typed, Yes).done());
        for (const auto& [column, text] : c.computed)
            EXPECT_EQ(lines.lines().front().text(column), text) << column;
    }
    // The purchase trade price on its own: 100 less 15 % is 85, and 33.33 less 12.5 % is 29.16375,
    // which rounds to 29.16.
    EXPECT_EQ(PurchaseTradePrice(Money::fromWhole(100), Money::fromWhole(15)), Money::fromWhole(85));
    EXPECT_EQ(PurchaseTradePrice(*Money::parse("33.33"), *Money::parse("12.5")), *Money::parse("29.16"));
}

// A line that is not complete, or not a value of its kind, is refused with the box to correct, and
// nothing is written; a line at a loss is committed only after a Yes.
TEST_P(DocumentLinesTest, IncompleteOrWrongLinesAreRefused) {
    using namespace documents;
    namespace P = PurchaseColumn;
    namespace S = SaleColumn;
    // title and text are the expected notice; focus is the column the refusal sends the cursor to.
    struct Case {
        const char* what;
        LineLayout (*layout)();
        std::vector<std::pair<int, QString>> typed;
        QString title;
        QString text;
        int focus;
    };
    const std::vector<Case> cases{
        {"purchase: no code",
         PurchaseLineLayout,
         {{P::Code, " "}},
         "Code",
         "Enter Item Code Please",
         P::Code},
        {"purchase: no batch",
         PurchaseLineLayout,
         {{P::Batch, "  "}},
         "Batch",
         "Enter  Batch and Expiry Please.",
         P::Batch},
        {"purchase: no expiry",
         PurchaseLineLayout,
         {{P::ExpDate, ""}},
         "Batch",
         "Enter  Batch and Expiry Please.",
         P::ExpDate},
        {"purchase: the same item and batch",
         PurchaseLineLayout,
         {{P::Code, "old"}, {P::Batch, "O 1"}},
         "Double",
         "This Item is already entered.",
         P::Batch},
        {"purchase: no quantity",
         PurchaseLineLayout,
         {{P::Qty, ""}, {P::Bonus, "5"}},
         "Quantity",
         "Enter Quantity Please",
         P::Qty},
        {"purchase: letters in a count",
         PurchaseLineLayout,
         {{P::Qty, "1O"}},
         "Qty",
         "Enter Qty as a whole number up to 999999.",
         P::Qty},
        {"purchase: a count too large",
         PurchaseLineLayout,
         {{P::Bonus, "1000000"}},
         "Bonus",
         "Enter Bonus as a whole number up to 999999.",
         P::Bonus},
        {"purchase: an amount too large",
         PurchaseLineLayout,
         {{P::TP, "10000000"}},
         "TP",
         "Enter TP as a number up to 9999999.99.",
         P::TP},
        {"purchase: a negative amount",
         PurchaseLineLayout,
         {{P::Retail, "-1"}},
         "Retail",
         "Enter Retail as a number up to 9999999.99.",
         P::Retail},
        {"purchase: not a month",
         PurchaseLineLayout,
         {{P::ExpDate, "13-2029"}},
         "ExpDate",
         "Enter ExpDate as month and year, e.g. Jan-2028.",
         P::ExpDate},
        {"purchase: a discount above 100 %",
         PurchaseLineLayout,
         {{P::Disc, "100.01"}},
         "Disc",
         "A discount cannot be more than 100 %.",
         P::Disc},
        {"sale: no batch", SaleLineLayout, {{S::Batch, ""}}, "Batch", "Enter Item Batch Please.", S::Batch},
        {"sale: the same item and batch",
         SaleLineLayout,
         {{S::Code, "OLD"}, {S::Batch, "o 1"}},
         "Double",
         "This Item with this batch is already entered.",
         S::Batch},
        {"sale: no packs and no pieces",
         SaleLineLayout,
         {{S::Qty, "0"}, {S::Units, ""}},
         "Quantity",
         "Enter Quantity please.",
         S::Qty},
        {"sale: a whole pack of loose pieces",
         SaleLineLayout,
         {{S::Pack, "10"}, {S::Units, "10"}},
         "Units??",
         "Loose units should be less than packing of 10",
         S::Units},
        {"sale: loose pieces of a one-piece pack",
         SaleLineLayout,
         {{S::Pack, "1"}, {S::Qty, "0"}, {S::Units, "1"}},
         "Units??",
         "Loose units should be less than packing of 1",
         S::Units},
    };
    // Each case starts a fresh desk holding OLD in batch O 1, so the duplicate cases have a line
    // to clash with. It then types NEW with the case's cells changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desk desk{session(), c.layout()};
        desk.add("OLD", "O 1", 1);
        Line typed = TypedLine(desk.layout, "NEW", "N1", 2);
        for (const auto& [column, text] : c.typed)
            typed.set(column, text);
        const LineOutcome refused = desk.lines->commit(typed, Yes);
        EXPECT_TRUE(refused.refused());
        EXPECT_EQ(refused.notice.title, c.title);
        EXPECT_EQ(refused.notice.text, c.text);
        EXPECT_EQ(refused.focus, c.focus);
        // The rows still equal the one line on screen, because a refused commit writes nothing.
        EXPECT_EQ(desk.rows(), LinesOldestFirst(*desk.lines));
        EXPECT_EQ(desk.lines->count(), 1);
    }

    Desk sale{session(), SaleLineLayout()};
    // With the cost of 5 a pack, a sale price of 5 gives a profit of 0.00, and even that asks
    // about a loss. No declines, and nothing is added.
    Line atCost = TypedLine(sale.layout, "A", "B1", 2);
    atCost.set(S::STP, "5");
    ScriptedAsk no({false});
    EXPECT_EQ(sale.lines->commit(atCost, no.ask()).result, OutcomeResult::Declined);
    EXPECT_EQ(no.asked, QStringList{"Loss: There is loss of Rs: 0.00. Do you want to continue?"});
    EXPECT_TRUE(sale.lines->empty());
    // Half off, the 2 packs sell for 5 against a cost of 10, a loss of 5.00. Yes commits the line.
    atCost.set(S::Disc, "50");
    ScriptedAsk yes({true});
    EXPECT_TRUE(sale.lines->commit(atCost, yes.ask()).done());
    EXPECT_EQ(yes.asked, QStringList{"Loss: There is loss of Rs: -5.00. Do you want to continue?"});
    EXPECT_EQ(sale.rows(), Texts{"1 A B1 2"});
}

// The header values (supplier, patient) go to every row of the document and come back with
// "Restore Unsaved"; setting them on an empty document leaves the unsaved rows before it alone.
TEST_P(DocumentLinesTest, HeaderValuesTravelWithTheRows) {
    Desk purchase{session(), documents::PurchaseReturnLineLayout()};
    // A header set before the first line is written with it. Setting it again rewrites SID and CRD
    // on every existing row.
    purchase.lines->setHeader({{"SID", 12}});
    purchase.add("A", "B1", 1);
    purchase.add("B", "B1", 2);
    purchase.lines->setHeader({{"SID", 15}, {"CRD", 4}});
    EXPECT_EQ(rows("SELECT SNO, SID, CRD, UID, CompN FROM TempPR ORDER BY SNO"),
              std::vector<std::string>({"1 | 15 | 4 | 0 | WS-1", "2 | 15 | 4 | 0 | WS-1"}));

    purchase.lines->clear();
    // On a cleared, empty document the new header stays in memory, and the unsaved rows keep SID
    // 15.
    purchase.lines->setHeader({{"SID", 99}});
    EXPECT_EQ(rows("SELECT DISTINCT SID FROM TempPR"), std::vector<std::string>{"15"});
    purchase.crash();
    // Restore takes the header from the rows, so it brings back 15 and 4, not the 99 set after
    // clear.
    ASSERT_TRUE(purchase.lines->restore().done());
    EXPECT_EQ(purchase.lines->header().value("SID").toInt(), 15);
    EXPECT_EQ(purchase.lines->header().value("CRD").toInt(), 4);
    // Setting a PID header on this layout throws logic_error.
    EXPECT_THROW(purchase.lines->setHeader({{"PID", 1}}), std::logic_error);
}

// A step that fails writes nothing: the first line of a new document, whose insert fails, leaves
// the unsaved rows of the document before it, and the lines as they were.
TEST_P(DocumentLinesTest, AFailedStepWritesNothing) {
    Desk before{session(), documents::SaleLineLayout()};
    before.add("A", "B1", 1);
    // Clear keeps the unsaved row of A in the table, so it is there for the failed step to
    // disturb.
    before.lines->clear();

    LineLayout broken = documents::SaleLineLayout();
    // The extra header column is not in the autosave table, so the first insert of the new
    // document fails.
    broken.headerColumns << "NoSuchColumn";
    DocumentLines lines(session(), broken);
    // A first line normally replaces the earlier document's unsaved rows. Here the failure leaves
    // the new lines empty and the old row of A in place.
    EXPECT_THROW(lines.commit(TypedLine(broken, "B", "B1", 2), Yes), DatabaseError);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(before.rows(), Texts{"1 A B1 1"});
}

} // namespace

MEDVALE_ON_BOTH_BACKENDS(DocumentLinesTest);

} // namespace medvale::test
