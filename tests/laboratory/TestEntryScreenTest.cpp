/*
 * Drives the laboratory test-entry screen through its widgets the way a user would, then checks
 * the database tables and the printed price list. The fixture registers the laboratory screens.
 * Its helpers type into the trailing new row of an editable grid, read the grid's visible cells
 * back as text rows, and pick a combo item by prefix. Each test opens "frmTestEntry" by name. The
 * first test activates the work area before sending keys. The second puts the rights into the
 * session before opening, so the screen is built with them.
 */
#include "LaboratoryTest.h"
#include "laboratory/LaboratoryScreens.h"
#include "support/PdfText.h"
#include "support/ScreenChecks.h"
#include "support/ScreenTestOf.h"
#include "ui/FlexGrid.h"
#include "ui/report/ReportPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace medvale::test {
namespace {

class TestEntryScreenTest : public ScreenTestOf<LaboratoryTest> {
protected:
    // Makes the laboratory screens known to the registry, which is what lets screens->open find
    // "frmTestEntry" by name.
    void registerScreens(ui::ScreenRegistry& registry) override {
        laboratory::RegisterLaboratoryScreens(registry);
    }

    // Types into the last (new) row of an editable grid: the row is written at once, and the grid
    // shows it with a new row after it.
    static void typeNewRow(QTableWidget* grid, int column, const QString& text) {
        // A grid with no rows has no new row to type into, so the helper stops here instead of
        // asking item() for row -1.
        ASSERT_GT(grid->rowCount(), 0);
        grid->item(grid->rowCount() - 1, column)->setText(text);
        // Lets the screen's handlers for the edited item run before the caller inspects the grid
        // or the tables.
        QCoreApplication::processEvents();
    }
    // The rows of an editable grid, its shown columns joined by " | ", the new row left out.
    static Rows gridRows(const QTableWidget* grid) {
        Rows result;
        // The bound row + 1 skips the last row, which is the new one: with 3 rows only rows 0 and
        // 1 are read, and a grid with one or no rows gives an empty result.
        for (int row = 0; row + 1 < grid->rowCount(); ++row) {
            QStringList cells;
            // Hidden columns are skipped, so expected rows list only what the user sees, e.g. "1 |
            // Red cells | 1".
            for (int column = 0; column < grid->columnCount(); ++column)
                if (!grid->isColumnHidden(column))
                    cells << grid->item(row, column)->text();
            result.push_back(cells.join(" | ").toStdString());
        }
        return result;
    }
    // Picks the first item whose text starts with the prefix; a trailing space as in "2 " keeps
    // item 2 apart from items starting "20". With no match, the failure is recorded and the
    // selection is left as it was.
    void choose(QComboBox* box, const QString& startingWith) {
        for (int index = 0; index < box->count(); ++index)
            if (box->itemText(index).startsWith(startingWith)) {
                box->setCurrentIndex(index);
                return;
            }
        ADD_FAILURE() << "no item " << startingWith.toStdString();
    }
};

// An A test typed with two headings and three lines (one with a range of two lines), a C test, then
// the price list of both printed to PDF.
TEST_P(TestEntryScreenTest, EntersTestsAndPrintsThePriceList) {
    // Key clicks and the focus check below only work once the work area is the active window.
    workArea.show();
    workArea.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&workArea));
    ui::Screen* screen = screens->open("frmTestEntry");
    EXPECT_EQ(UncaptionedInputs(*screen), QStringList{});
    auto* tabs = Child<QTabWidget>(screen, "SSTab1");
    auto* code = Child<QLineEdit>(screen, "txtCode");
    auto* name = Child<QLineEdit>(screen, "txtName");
    auto* headings = Child<QTableWidget>(screen, "DGH");
    auto* lines = Child<QTableWidget>(screen, "DGD");
    // A fresh screen starts at serial 1 with the first heading and type A selected.
    EXPECT_EQ(Child<QLabel>(screen, "lblSNo")->text(), "1");
    EXPECT_EQ(Child<QComboBox>(screen, "cmbHeading")->currentText(), "1      HAEMATOLOGY");
    EXPECT_EQ(Child<QComboBox>(screen, "cmbType")->currentText(), "A     One Test on one page");

    // A new code stays on the name; nothing is written before "Save Test".
    QTest::keyClicks(code, "CBC");
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(rows("SELECT count(*) FROM TMain"), Rows{"0"});
    // The apostrophe in the name is carried through the table, the report and the PDF checks
    // further down.
    QTest::keyClicks(name, "Blood O'Count");
    Child<QLineEdit>(screen, "txtPrice")->setText("450");
    click(screen, "cmdSave");
    EXPECT_EQ(messages.shown().size(), 0u);
    // The lines grid stays disabled until the test has a heading row to attach lines to.
    EXPECT_FALSE(lines->isEnabled()) << "no heading yet";

    typeNewRow(headings, 2, "Red cells");
    typeNewRow(headings, 2, "White cells");
    EXPECT_EQ(gridRows(headings), (Rows{"1 | Red cells | 1", "2 | White cells | 2"}));
    // Selecting the first heading enables the lines grid, and new lines go under heading 1, as the
    // TDes query shows with HSNO 1.
    headings->setCurrentCell(0, 2);
    ASSERT_TRUE(lines->isEnabled());
    typeNewRow(lines, 3, "Haemoglobin");
    typeNewRow(lines, 3, "Platelets");
    lines->setCurrentCell(0, 3);
    // A double-click on a line's cell opens the range box for a range of several lines; Escape
    // closes it, and the text is kept as that line's Range.
    emit lines->cellDoubleClicked(0, 3);
    auto* rangeBox = Child<QPlainTextEdit>(screen, "txtRangeBox");
    ASSERT_TRUE(rangeBox->isVisible());
    rangeBox->setPlainText("Men: 13-17\nWomen: 12-15");
    QTest::keyClick(rangeBox, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(rangeBox->isVisible());
    // Switching to the second heading before typing WBC stores it with HSNO 2, and its DSNO starts
    // again at 1.
    headings->setCurrentCell(1, 2);
    typeNewRow(lines, 3, "WBC");
    EXPECT_EQ(
        rows("SELECT HSNO, DSNO, DES, Range FROM TDes WHERE CODE = 'CBC' ORDER BY HSNO, DPNO"),
        (Rows{"1 | 1 | Haemoglobin | Men: 13-17\nWomen: 12-15", "1 | 2 | Platelets | ", "2 | 1 | WBC | "}));

    // A C test on the second tab; an empty range is stored as ".".
    tabs->setCurrentIndex(1);
    // Return on an unknown code on the second tab starts a new C test.
    QTest::keyClicks(Child<QLineEdit>(screen, "txtCode2"), "ESR");
    QTest::keyClick(Child<QLineEdit>(screen, "txtCode2"), Qt::Key_Return);
    QTest::keyClicks(Child<QLineEdit>(screen, "txtName2"), "ESR");
    QTest::keyClicks(Child<QLineEdit>(screen, "txtUnit"), "mm/hr");
    Child<QLineEdit>(screen, "txtPrice2")->setText("150");
    // Selects heading 2, stored as HID 2 in TMain.
    choose(Child<QComboBox>(screen, "cmbHeading2"), "2 ");
    click(screen, "cmdSave2");
    // Only this save shows a message; the A save above showed none.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Saved");
    EXPECT_EQ(messages.shown()[0].text, "Record Saved.");
    // The C test gets the next serial, 2, and keeps its type and heading.
    EXPECT_EQ(rows("SELECT Code, SNO, POP, HID FROM TMain ORDER BY SNO"),
              (Rows{"CBC | 1 | A | 1", "ESR | 2 | C | 2"}));
    EXPECT_EQ(rows("SELECT Range FROM TDes WHERE CODE = 'ESR'"), Rows{"."});
    EXPECT_EQ(Child<QLabel>(screen, "lblRecords")->text(), "Records:  1");

    // Enter on the A test's code from the C/D tab loads it into its own tab.
    auto* code2 = Child<QLineEdit>(screen, "txtCode2");
    // The code is typed in lower case and still finds CBC.
    code2->setText("cbc");
    QTest::keyClick(code2, Qt::Key_Return);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(name->text(), "Blood O'Count");
    EXPECT_EQ(gridRows(headings), (Rows{"1 | Red cells | 1", "2 | White cells | 2"}));
    // After loading, only the first heading's lines are listed, so WBC is absent. The two empty
    // columns sit between the description and the range.
    EXPECT_EQ(gridRows(lines),
              (Rows{"1 | Haemoglobin |  |  | Men: 13-17\nWomen: 12-15 | 1", "2 | Platelets |  |  |  | 2"}));

    // With both type boxes ticked on tab 5, the price list holds the A and the C test.
    tabs->setCurrentIndex(5);
    Child<QCheckBox>(screen, "chkTypeA")->setChecked(true);
    Child<QCheckBox>(screen, "chkTypeC")->setChecked(true);
    click(screen, "cmdReport");
    // The rows come CHEMISTRY first, with prices to two decimals.
    EXPECT_EQ(shownReport("rptTestPrice"),
              (Rows{"CHEMISTRY | C | ESR | ESR | 150.00", "HAEMATOLOGY | A | CBC | Blood O'Count | 450.00"}));
    // The printed report opens as the active MDI subwindow.
    auto* preview = qobject_cast<ui::report::ReportPreview*>(workArea.activeSubWindow()->widget());
    ASSERT_NE(preview, nullptr);
    QTemporaryDir folder;
    ASSERT_TRUE(preview->saveAsPdf(folder.filePath("prices.pdf")));
    const QStringList pdf = PdfTextLines(folder.filePath("prices.pdf"));
    EXPECT_TRUE(pdf.contains("Test Price List")) << pdf.join("\n").toStdString();
    // Each test appears on exactly one PDF line.
    EXPECT_EQ(pdf.filter("HAEMATOLOGY A CBC Blood O'Count 450.00").size(), 1) << pdf.join("\n").toStdString();
    EXPECT_EQ(pdf.filter("CHEMISTRY C ESR ESR 150.00").size(), 1) << pdf.join("\n").toStdString();
}

// Without the catalogue's rights the screen offers no saving, editing or deleting.
TEST_P(TestEntryScreenTest, RightsDecideWhatIsEnabled) {
    // Only TestSaving is set on this matrix.
    RightsMatrix rights;
    rights.set(laboratory::TestSaving, true);
    session().values().currentRights = rights;
    ui::Screen* screen = screens->open("frmTestEntry");
    EXPECT_TRUE(Child<QPushButton>(screen, "cmdSave")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(screen, "cmdSave2")->isEnabled());
    // The code fields are disabled as well, so no existing test can be loaded for editing.
    for (const char* control : {"txtCode", "txtCode2"})
        EXPECT_FALSE(Child<QWidget>(screen, control)->isEnabled()) << control;
    for (const char* button :
         {"cmdDelete", "cmdDeleteHead", "cmdTestUp", "cmdTestDown", "cmdHeadUp", "cmdLineDown"})
        EXPECT_FALSE(Child<QPushButton>(screen, button)->isEnabled()) << button;
}

// Instantiates the parameterised tests declared with TEST_P above.
MEDVALE_ON_BOTH_BACKENDS(TestEntryScreenTest);

} // namespace
} // namespace medvale::test
