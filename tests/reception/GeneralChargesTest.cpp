/*
 * Tests one desk of general charges on a visit. The desk checks each entry of code, title, rate,
 * discount and quantity, keeps numbered lines with their net amounts, and saves them as rows of
 * account group 17. Tests load a visit from the fixture and add entries through add, which answers
 * any question the desk asks from a scripted list. They then read the lines back through shown and
 * the stored rows through account. Outcomes distinguish a done step, a silent decline, and a
 * refusal that carries a notice and the field to focus. Any change after a save marks the desk
 * unsaved until the next save.
 */
#include "reception/GeneralCharges.h"
#include "ChargeTabsTest.h"

namespace medvale::test {
namespace {

using reception::GeneralCharges;
using reception::GeneralEntry;
using reception::GeneralLine;
using Rows = std::vector<std::string>;

class GeneralChargesTest : public ChargeTabsTest {
protected:
    // The ScriptedAsk supplies the desk's questions with the given answers in order; with no
    // answers given, the add is not expected to ask anything.
    static Outcome<GeneralCharges::Field> add(GeneralCharges& desk, const GeneralEntry& entry,
                                              std::vector<bool> answers = {}) {
        ScriptedAsk ask(answers);
        return desk.add(entry, ask.ask());
    }

    // After recording a failure this returns a default line, so the calling test goes on instead
    // of stopping.
    static GeneralLine line(GeneralCharges& desk, qint64 sno) {
        for (const GeneralLine& line : desk.lines())
            if (line.sno == sno)
                return line;
        ADD_FAILURE() << "No line " << sno;
        return {};
    }

    // Each line is formatted as sno | code | title | rate | discount | quantity | net, with money
    // in whole units.
    static Rows shown(GeneralCharges& desk) {
        Rows result;
        for (const GeneralLine& l : desk.lines())
            result.push_back(QString("%1 | %2 | %3 | %4 | %5 | %6 | %7")
                                 .arg(l.sno)
                                 .arg(l.code)
                                 .arg(l.title, l.rate.toWholeString(), l.discount.toWholeString())
                                 .arg(l.quantity)
                                 .arg(l.net.toWholeString())
                                 .toStdString());
        return result;
    }
};

TEST_P(GeneralChargesTest, NetAmountIsRateLessDiscountTimesQuantity) {
    struct Case {
        GeneralEntry entry;
        qint64 net;
    };
    // Traced cases: (300 - 50) × 2 = 500. With a blank discount and quantity the net is 300, so
    // these count as 0 and 1. A quantity of 0 gives 200, so it counts as 1. A blank rate gives 0.
    for (const Case& c : std::vector<Case>{{{"5", "", "300", "50", "2"}, 500},
                                           {{"5", "", "300", "", ""}, 300},
                                           {{"5", "", "300", "100", "0"}, 200},
                                           {{"5", "", "", "", "3"}, 0}})
        EXPECT_EQ(GeneralCharges::NetAmount(c.entry), Money::fromWhole(c.net)) << c.entry.rate.toStdString();
}

// The code field finds items by number or by the start of their name, every character literally,
// only among the items chosen at the desk.
TEST_P(GeneralChargesTest, CodeFindsItemsByNumberOrNameStart) {
    GeneralCharges desk(session());
    const auto names = [&](const QString& text) {
        Rows found;
        for (const auto& item : desk.find(text))
            found.push_back(item.name.toStdString());
        return found;
    };
    // "6" matches an item number, and "dre" matches both dressings by the start of their names.
    // "8" is an existing item that is charged to every visit and so is not a desk item. "%" and
    // "O'B" match literally and find nothing.
    EXPECT_EQ(names("6"), (Rows{"DRIP"}));
    EXPECT_EQ(names("dre"), (Rows{"DRESSING", "DRESSING LARGE"}));
    EXPECT_EQ(names("8"), Rows{}) << "an item charged to every visit";
    EXPECT_EQ(names("%"), Rows{});
    EXPECT_EQ(names("O'B"), Rows{});
}

// Three lines, one of them updated: the update changes the chosen line with its quantity, not the
// first line of the same item; deleting the second line numbers the rest 1 and 2; the save writes
// group 17 rows, and the receipt may print only while nothing changed since.
TEST_P(GeneralChargesTest, AddUpdateDeleteAndSave) {
    GeneralCharges desk(session());
    desk.load(visit());
    EXPECT_TRUE(desk.isSaved());
    ASSERT_TRUE(add(desk, {"5", "DRESSING", "300", "50", "2"}).done());
    ASSERT_TRUE(add(desk, {"6", "DRIP", "150", "0", "1"}).done());
    // Adding an item already on the desk asks a question; the scripted Yes keeps the second
    // DRESSING as a separate line.
    ASSERT_TRUE(add(desk, {"5", "DRESSING", "300", "0", "1"}, {true}).done());
    EXPECT_FALSE(desk.isSaved());

    const auto opened = desk.update(line(desk, 3));
    ASSERT_TRUE(opened.done());
    EXPECT_EQ(opened.value.quantity, "1");
    EXPECT_EQ(opened.value.rate, "300");
    ASSERT_TRUE(add(desk, {"5", "DRESSING", "300", "20", "3"}).done());
    EXPECT_FALSE(desk.updating());
    // The updated line nets (300 - 20) × 3 = 840 and keeps its number 3.
    EXPECT_EQ(shown(desk), (Rows{"1 | 5 | DRESSING | 300 | 50 | 2 | 500", "2 | 6 | DRIP | 150 | 0 | 1 | 150",
                                 "3 | 5 | DRESSING | 300 | 20 | 3 | 840"}));

    ScriptedAsk yes({true});
    // Deleting asks for confirmation first, and the lines after the deleted one move up a number.
    ASSERT_TRUE(desk.remove(line(desk, 2), yes.ask()).done());
    EXPECT_EQ(yes.asked, QStringList{"Delete: Do you want to delete the selected record?"});
    EXPECT_EQ(shown(desk),
              (Rows{"1 | 5 | DRESSING | 300 | 50 | 2 | 500", "2 | 5 | DRESSING | 300 | 20 | 3 | 840"}));
    // 500 + 840 = 1340.
    EXPECT_EQ(desk.total(), Money::fromWhole(1340));

    ASSERT_TRUE(desk.save().done());
    EXPECT_TRUE(desk.isSaved());
    EXPECT_FALSE(desk.controls().save);
    // Each line becomes one row whose RefNo follows its line number and whose Amountin and AmtRec
    // equal the net.
    EXPECT_EQ(account(17, {"ActNo", "Details", "SNO2", "Amount", "Disc", "Qty", "Amountin", "AmtRec", "RefNo",
                           "LabNo", "DID"}),
              (Rows{"119 | DRESSING | 5 | 300 | 50 | 2 | 500 | 500 | 1 | 0 | 1",
                    "119 | DRESSING | 5 | 300 | 20 | 3 | 840 | 840 | 2 | 0 | 1"}));

    // Loaded again, an update of the second line and a save change only that row.
    desk.load(visit());
    // Opening an update alone already marks the desk unsaved.
    ASSERT_TRUE(desk.update(line(desk, 2)).done());
    EXPECT_FALSE(desk.isSaved());
    ASSERT_TRUE(add(desk, {"7", "DRESSING LARGE", "450", "0", "1"}).done());
    ASSERT_TRUE(desk.save().done());
    EXPECT_EQ(account(17, {"Details", "SNO2", "Qty", "AmtRec"}),
              (Rows{"DRESSING | 5 | 2 | 500", "DRESSING LARGE | 7 | 1 | 450"}));
    // Two distinct values show that the second save rewrote only the updated row, and the first
    // row kept its own.
    EXPECT_EQ(rows("SELECT count(DISTINCT TmpRNDT) FROM PAccount WHERE LOC = 17"), (Rows{"2"}));
}

// Refused adds write nothing: a blank code, a code no desk item has, a discount above the rate, a
// No to the same item added today.
TEST_P(GeneralChargesTest, RefusedAddsWriteNothing) {
    GeneralCharges desk(session());
    desk.load(visit());
    // An existing DRIP line, so that the last case meets the same-item question.
    ASSERT_TRUE(add(desk, {"6", "DRIP", "150", "0", "1"}).done());
    struct Case {
        GeneralEntry entry;
        std::vector<bool> answers;
        OutcomeResult result;
        QString text;
        std::optional<GeneralCharges::Field> focus;
    };
    const QString unknown = "Expenses with given code does not exist.";
    // A blank code is declined silently with the code focused. An unknown code and a non-desk item
    // are refused with the same notice. A discount of 400 over a rate of 300 is refused with the
    // discount focused. A No to the repeated DRIP declines with no focus.
    const std::vector<Case> cases{
        {{" ", "", "", "", ""}, {}, OutcomeResult::Declined, "", GeneralCharges::Field::Code},
        {{"99", "", "10", "", "1"}, {}, OutcomeResult::Refused, unknown, GeneralCharges::Field::Code},
        {{"8", "CARD", "100", "", "1"}, {}, OutcomeResult::Refused, unknown, GeneralCharges::Field::Code},
        {{"5", "DRESSING", "300", "400", "1"},
         {},
         OutcomeResult::Refused,
         "Discount should not be greater than total price.",
         GeneralCharges::Field::Discount},
        {{"6", "DRIP", "150", "0", "1"}, {false}, OutcomeResult::Declined, "", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto outcome = add(desk, c.entry, c.answers);
        EXPECT_EQ(outcome.result, c.result) << c.entry.code.toStdString();
        EXPECT_EQ(outcome.notice.text, c.text);
        EXPECT_EQ(outcome.focus, c.focus);
    }
    // None of the refused or declined adds left a line.
    EXPECT_EQ(shown(desk), (Rows{"1 | 6 | DRIP | 150 | 0 | 1 | 150"}));
}

// Without the edit right the rate is the catalogue's; lines of an earlier accounts session can be
// neither updated nor deleted.
TEST_P(GeneralChargesTest, RightsAndEarlierSessionsGuardTheLines) {
    GeneralCharges desk(session());
    desk.load(visit());
    ASSERT_TRUE(add(desk, {"5", "DRESSING", "300", "0", "1"}).done());
    ASSERT_TRUE(desk.save().done());

    GeneralCharges later(session());
    later.load(visit(2));
    ScriptedAsk none;
    // Under visit(2) the line saved above belongs to a previous session, so both update and delete
    // are refused and the line stays.
    const auto update = later.update(line(later, 1));
    EXPECT_EQ(update.notice.text, "Record of Previous session cannot be updated.");
    EXPECT_EQ(update.notice.title, "Previous Session");
    EXPECT_EQ(later.remove(line(later, 1), none.ask()).notice.text,
              "Record of Previous session cannot be deleted.");
    EXPECT_EQ(shown(later).size(), 1u);

    // Only the save right of section 2 remains.
    session().values().currentRights = RightsMatrix();
    session().values().currentRights.set(S(2, Flag::RSav), true);
    GeneralCharges clerk(session());
    clerk.load(visit());
    // The typed rate of 1 and discount of 50 are ignored; the catalogue rate of 150 with no
    // discount gives 150 × 2 = 300.
    ASSERT_TRUE(add(clerk, {"6", "DRIP", "1", "50", "2"}).done());
    EXPECT_EQ(shown(clerk).back(), "2 | 6 | DRIP | 150 | 0 | 2 | 300");
    const auto controls = clerk.controls();
    EXPECT_TRUE(controls.add && controls.save);
    EXPECT_FALSE(controls.rate || controls.discount || controls.update || controls.remove);
}

// Two desks on one visit keep each other's charges; a line whose item left the catalogue keeps its
// description and row; emptying the list and saving removes this desk's rows.
TEST_P(GeneralChargesTest, DesksAndCatalogueChangesKeepCharges) {
    GeneralCharges first(session());
    first.load(visit());
    ASSERT_TRUE(add(first, {"5", "DRESSING", "300", "0", "1"}).done());
    ASSERT_TRUE(first.save().done());

    // A second workstation session writing to the same visit.
    std::unique_ptr<Session> other = openWorkstation("WS-2");
    other->values().currentUserId = 0;
    other->values().currentRights = RightsMatrix::all();
    GeneralCharges second(*other);
    second.load(visit());
    ASSERT_TRUE(add(second, {"6", "DRIP", "150", "0", "1"}).done());
    ASSERT_TRUE(second.save().done());

    // Takes item 5 out of the catalogue while its saved line remains.
    session().Execute("DELETE FROM SubAccounts WHERE ACCTID = 3 AND SNO = 5");
    ASSERT_TRUE(add(first, {"7", "DRESSING LARGE", "450", "0", "1"}).done());
    ASSERT_TRUE(first.save().done());
    // Each row records the workstation that wrote it; the second save of the first desk kept the
    // other desk's row and the row of the removed item.
    EXPECT_EQ(account(17, {"Details", "CompN"}),
              (Rows{"DRESSING | WS-1", "DRIP | WS-2", "DRESSING LARGE | WS-1"}));

    first.load(visit());
    EXPECT_EQ(shown(first).front(), "1 | 5 | DRESSING | 300 | 0 | 1 | 300");
    // Three answers, one for each line loaded here, so the loop deletes every line and the save
    // leaves no group-17 row.
    ScriptedAsk yes({true, true, true});
    while (!first.lines().empty())
        ASSERT_TRUE(first.remove(first.lines().front(), yes.ask()).done());
    ASSERT_TRUE(first.save().done());
    EXPECT_TRUE(account(17, {"Details"}).empty());
}

MEDVALE_ON_BOTH_BACKENDS(GeneralChargesTest);

} // namespace
} // namespace medvale::test
