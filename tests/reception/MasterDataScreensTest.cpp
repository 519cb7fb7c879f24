/*
 * Opens the departments and consultants dialogs, types into their fields, clicks their buttons and
 * checks the saved table rows, the FlexGrid contents and the report each print shows. Each test
 * seeds its own rows with addDepartment and addConsultant before the dialog opens, so the proposed
 * next id in Text1 follows from them. Names with an apostrophe check that saving, listing and
 * printing keep it. The last test opens both dialogs over the maximised reception screen and
 * checks that Update and Delete act on a row picked by a mouse click.
 */
#include "ReceptionScreenTest.h"
#include "ui/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QTest>

namespace medvale::test {
namespace {

using Rows = std::vector<std::string>;

// The fixture seeds nothing; each test adds the rows it needs.
class MasterDataScreensTest : public ReceptionScreenTest {};

TEST_P(MasterDataScreensTest, DepartmentsDialogSavesANameWithAnApostropheAndPrintsTheList) {
    addDepartment(1, "GENERAL");
    addDepartment(2, "Surgery");
    ui::Screen* screen = screens->open("frmDepartment");
    EXPECT_EQ(screen->windowTitle(), "Departments");
    // The proposed id is one past the highest: with departments 1 and 2 it is 3.
    EXPECT_EQ(Child<QLineEdit>(screen, "Text1")->text(), "3");

    // An empty name is refused with a single message.
    click(screen, "cmdSave");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Department");
    EXPECT_EQ(messages.shown()[0].text, "Enter Departments Name Please.");

    QTest::keyClicks(Child<QLineEdit>(screen, "Text2"), "St. Mary's Ward");
    click(screen, "cmdSave");
    // The count stays at one because the log is not cleared: the second save adds no message.
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(rows("SELECT DepID, DepName FROM Departments ORDER BY DepID"),
              Rows({"1 | GENERAL", "2 | Surgery", "3 | St. Mary's Ward"}));
    auto* grid = Child<ui::FlexGrid>(screen, "MSFlexGrid1");
    // Four grid rows are a header row and the three departments, so the new name sits in row 3.
    ASSERT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->TextMatrix(3, 2), "St. Mary's Ward");

    click(screen, "cmdPrint");
    EXPECT_EQ(screens->find("frmDepartment"), nullptr) << "Print closes the dialog";
    EXPECT_EQ(shownReport("rptDepartments"), Rows({"1 | GENERAL", "2 | Surgery", "3 | St. Mary's Ward"}));
}

TEST_P(MasterDataScreensTest, DoctorsDialogSavesPicksAndPrintsOnlyActiveConsultants) {
    addDepartment(1, "GENERAL");
    // The five-digit id shows how the department combo pads the id before the name.
    addDepartment(12345, "Cardiology");
    addConsultant(1, "DR RESTING", 1, 300, false);
    ui::Screen* screen = screens->open("frmConsultants");
    EXPECT_EQ(screen->windowTitle(), "Consultants");
    // The next DID is 2 after the one seeded consultant, and the fee starts at 0.
    EXPECT_EQ(Child<QLineEdit>(screen, "Text1")->text(), "2");
    EXPECT_EQ(Child<QLineEdit>(screen, "Text6")->text(), "0");
    auto* department = Child<QComboBox>(screen, "Combo1");
    EXPECT_EQ(department->itemText(1), "12345      Cardiology");
    department->setCurrentIndex(1);
    QTest::keyClicks(Child<QLineEdit>(screen, "Text2"), "dr o'neil");
    EXPECT_EQ(Child<QLineEdit>(screen, "Text2")->text(), "DR O'NEIL");
    QTest::keyClicks(Child<QLineEdit>(screen, "Text3"), "Cardiologist");
    auto* fee = Child<QLineEdit>(screen, "Text6");
    fee->clear();
    QTest::keyClicks(fee, "12a345");
    // The letter is dropped and input stops at four digits: "12a345" becomes "1234".
    EXPECT_EQ(fee->text(), "1234") << "digits only, at most four";
    click(screen, "cmdSave");
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(
        rows("SELECT DID, DName, DepID, Degree, CAST(Fee AS INTEGER), Act FROM Consultants ORDER BY DID"),
        Rows({"1 | DR RESTING | 1 |  | 300 | 0", "2 | DR O'NEIL | 12345 | .. | 1234 | 1"}));

    auto* grid = Child<ui::FlexGrid>(screen, "MSFlexGrid1");
    // Row 1 is the first data row, DR RESTING, whose department 1 and inactive flag Update puts
    // back into the form.
    grid->setCurrentCell(1, 1);
    click(screen, "cmdUpdate");
    EXPECT_EQ(Child<QLineEdit>(screen, "Text2")->text(), "DR RESTING");
    EXPECT_EQ(department->currentData().toInt(), 1);
    EXPECT_EQ(Child<QCheckBox>(screen, "Check1")->text(), "Active (No)");

    click(screen, "cmdPrint");
    // DR RESTING was seeded inactive, so the report lists only DR O'NEIL.
    EXPECT_EQ(shownReport("rptConsultants"), Rows({"2 | DR O'NEIL | Cardiology | Cardiologist | .. | 1234"}));
}

// Opened over the maximised reception screen, each dialog keeps its own size with every grid column
// in sight; a row clicked with the mouse is the one Update copies into the form and Delete removes.
TEST_P(MasterDataScreensTest, AClickedRowIsUpdatedAndDeleted) {
    addDepartment(1, "GENERAL");
    addDepartment(2, "Surgery");
    addConsultant(1, "DR ONE", 1);
    addConsultant(2, "DR TWO", 1);
    struct Case {
        const char* screen;
        const char* nameField;
        QString picked;
        Rows left;
        const char* sql;
    };
    const Case cases[] = {
        {"frmDepartment", "Text2", "Surgery", {"1 | GENERAL"}, "SELECT DepID, DepName FROM Departments"},
        {"frmConsultants", "Text2", "DR TWO", {"1 | DR ONE"}, "SELECT DID, DName FROM Consultants"},
    };
    // The work area is shown and the reception screen opened first, so each dialog opens over the
    // maximised reception screen.
    workArea.show();
    screens->open("frmPatient");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        ui::Screen* screen = screens->open(c.screen);
        EXPECT_FALSE(screen->parentWidget()->isMaximized());
        auto* grid = Child<ui::FlexGrid>(screen, "MSFlexGrid1");
        ASSERT_EQ(grid->Rows(), 3);
        int columns = 0;
        for (int column = 0; column < grid->Cols(); ++column)
            columns += grid->ColWidth(column) / ui::FlexGrid::TwipsPerPixel;
        EXPECT_LE(columns, grid->viewport()->width()) << "every column in sight";
        // The cell's rectangle is clipped to the viewport; an empty result means the row is
        // scrolled out of sight and the click would miss it.
        const QRect cell = grid->visualItemRect(grid->item(2, 2)).intersected(grid->viewport()->rect());
        ASSERT_FALSE(cell.isEmpty()) << "the row is in sight";
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        click(screen, "cmdUpdate");
        // Text1 showing 2 confirms that Update took the clicked second data row.
        EXPECT_EQ(Child<QLineEdit>(screen, "Text1")->text(), "2");
        EXPECT_EQ(Child<QLineEdit>(screen, c.nameField)->text(), c.picked);

        messages.clear();
        // A queued yes answers the delete confirmation.
        messages.answer({true});
        click(screen, "cmdDelete");
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, "Do you want to delete this record?");
        EXPECT_EQ(rows(c.sql), c.left);
        // Closing the dialog lets the next case open its own dialog afresh.
        screen->close();
    }
}

MEDVALE_ON_BOTH_BACKENDS(MasterDataScreensTest);

} // namespace
} // namespace medvale::test
