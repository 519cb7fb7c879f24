#include "LaboratoryTest.h"

namespace medvale::test {
namespace {

using laboratory::ReportHeadings;

class ReportHeadingsTest : public LaboratoryTest {};

// Heading numbers run from 1 to 100, 100 as well as 1: a test saved under heading 100 shows it, and
// the new-heading proposal is the first free number, none when all are taken.
TEST_P(ReportHeadingsTest, NumbersOneToAHundred) {
    ASSERT_TRUE(headings().save("100", "Special O'Tests").done());
    addTest("A", "CBC", "Blood count", 100);
    EXPECT_EQ(catalogue().find("CBC")->headingName, "Special O'Tests");
    EXPECT_EQ(headings().proposeNew(), 3);

    struct Case {
        const char* number;
        const char* name;
        const char* title;
        ReportHeadings::Field focus;
    };
    const Case refused[] = {
        {"101", "X", "Head ID", ReportHeadings::Field::Number},
        {"0", "X", "Head ID", ReportHeadings::Field::Number},
        {"1a", "X", "Head ID", ReportHeadings::Field::Number},
        {"", "X", "Head ID", ReportHeadings::Field::Number},
        {"5", "  ", "Head Name", ReportHeadings::Field::Name},
    };
    for (const Case& c : refused) {
        const auto outcome = headings().save(c.number, c.name);
        EXPECT_TRUE(outcome.refused()) << c.number;
        EXPECT_EQ(outcome.notice.title, c.title) << c.number;
        EXPECT_EQ(outcome.focus, c.focus) << c.number;
    }
    EXPECT_EQ(headings().save("5", "  ").notice.text, "Enter Test Head name please.");

    for (int number = 3; number <= 99; ++number)
        session().Execute("INSERT INTO TestRepHeading (HID, HeadName) VALUES (?, 'H')", {number});
    EXPECT_EQ(headings().proposeNew(), std::nullopt);
    session().Execute("DELETE FROM TestRepHeading WHERE HID = 57");
    EXPECT_EQ(headings().proposeNew(), 57);
    ASSERT_TRUE(headings().save(" 2 ", "BIOCHEMISTRY").done());
    EXPECT_EQ(rows("SELECT HeadName FROM TestRepHeading WHERE HID = 2"), Rows{"BIOCHEMISTRY"});
}

// A heading a test prints under is not deleted; a number without a heading asks for a double click;
// a free heading goes after Yes.
TEST_P(ReportHeadingsTest, DeleteRefusalsAndQuestion) {
    addTest("C", "ESR", "ESR", 1);
    struct Case {
        const char* number;
        MessageIcon icon;
        const char* text;
    };
    const Case refused[] = {
        {"1", MessageIcon::Stop, "The heading is in use. cannot delete it."},
        {"7", MessageIcon::Information, "Double click a heading to delete."},
        {"", MessageIcon::Information, "Double click a heading to delete."},
    };
    for (const Case& c : refused) {
        ScriptedAsk none;
        const auto outcome = headings().remove(c.number, none.ask());
        EXPECT_EQ(outcome.notice.icon, c.icon) << c.number;
        EXPECT_EQ(outcome.notice.title, "Delete") << c.number;
        EXPECT_EQ(outcome.notice.text, c.text) << c.number;
    }
    ScriptedAsk no({false});
    EXPECT_EQ(headings().remove("2", no.ask()).result, OutcomeResult::Declined);
    ScriptedAsk yes({true});
    EXPECT_TRUE(headings().remove("2", yes.ask()).done());
    EXPECT_EQ(yes.asked, QStringList{"Delete: DO you want to delete the selected record?"});

    // Once the test is moved under another heading, the first one is free.
    ASSERT_TRUE(headings().save("3", "SEROLOGY").done());
    ASSERT_TRUE(headings().addTest(3, "esr").done());
    EXPECT_TRUE(headings().addTest(3, "NONE").refused());
    ScriptedAsk yesAgain({true});
    EXPECT_TRUE(headings().remove("1", yesAgain.ask()).done());
    EXPECT_EQ(rows("SELECT HID FROM TestRepHeading ORDER BY HID"), Rows{"3"});
    EXPECT_EQ(rows("SELECT HID FROM TMain"), Rows{"3"});
}

MEDVALE_ON_BOTH_BACKENDS(ReportHeadingsTest);

} // namespace
} // namespace medvale::test
