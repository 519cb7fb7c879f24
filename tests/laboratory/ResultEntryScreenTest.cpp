/*
 * Drives the laboratory result-entry screen with Qt Test key clicks and emitted grid signals, then
 * checks both the widgets and the rows stored in the database. The fixture registers the
 * laboratory screens and shows and activates the work area before it opens the screen by name. Its
 * helpers type into the result box, press Ctrl+S on that box and read the lines grid's current
 * row. Each test first books invoices through the inherited book helper, which numbers them 1, 2
 * and so on. The TEST_P tests are instantiated by the macro at the end.
 */
#include "ResultEntryTest.h"
#include "laboratory/LaboratoryScreens.h"
#include "support/ScreenChecks.h"
#include "support/ScreenTestOf.h"
#include "ui/FlexGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

namespace medvale::test {
namespace {

using Rows = std::vector<std::string>;

class ResultEntryScreenTest : public ScreenTestOf<ResultEntryTest> {
protected:
    // Without this registration, screens->open cannot find "frmTestLabMain".
    void registerScreens(ui::ScreenRegistry& registry) override {
        laboratory::RegisterLaboratoryScreens(registry);
    }

    ui::Screen* openScreen() {
        workArea.show();
        workArea.activateWindow();
        // setFocus and key clicks only reach widgets of an active window. This is an EXPECT, so a
        // failure here still lets the test go on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&workArea));
        return screens->open("frmTestLabMain");
    }

    static void typeResult(ui::Screen* screen, const QString& text) {
        auto* result = Child<QPlainTextEdit>(screen, "txtResult");
        result->setFocus();
        // Selecting everything first makes the typed text replace the line's shown result, such as
        // ".", instead of being appended to it.
        result->selectAll();
        QTest::keyClicks(result, text);
    }
    static void pressCtrlS(ui::Screen* screen) {
        // The key goes to txtResult, the box that typeResult left focused.
        QTest::keyClick(Child<QPlainTextEdit>(screen, "txtResult"), Qt::Key_S, Qt::ControlModifier);
    }
    // Data rows start at 1 because row 0 holds the grid's headings.
    static int currentLine(ui::Screen* screen) { return Child<ui::FlexGrid>(screen, "LinesGrid")->Row(); }
};

// With booked invoices the alert shows; the technician opens invoice 1, types results line by line
// (Ctrl+S moves to the next line, a result may hold an apostrophe and a line break), saves one ESR
// result with the button while another number is typed but not loaded, opens invoice 2 from the alert
// list and saves its result: the alert goes and the timer slows to ten seconds.
TEST_P(ResultEntryScreenTest, TheTechnicianEntersResultsAndTheAlertGoes) {
    // Invoice 1 holds CBC with three lines and ESR with one, and invoice 2 holds ESR. That makes
    // three waiting tests, hence "New: 3" and four alert rows counting the heading row.
    ASSERT_EQ(book({"CBC", "ESR"}), 1);
    ASSERT_EQ(book({"ESR"}), 2);
    ui::Screen* screen = openScreen();
    EXPECT_EQ(UncaptionedInputs(*screen), QStringList{});
    auto* newTest = Child<QPushButton>(screen, "NewTest");
    auto* timer = Child<QTimer>(screen, "AlertTimer");
    auto* labNo = Child<QLineEdit>(screen, "txtLabNo");
    EXPECT_TRUE(newTest->isVisible());
    EXPECT_EQ(newTest->text(), "New: 3");
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_EQ(labNo->text(), "2") << "opens on the highest lab number";

    click(screen, "NewTest");
    auto* alertList = Child<ui::FlexGrid>(screen, "AlertList");
    EXPECT_TRUE(alertList->isVisible());
    EXPECT_EQ(alertList->Rows(), 4);
    // Newest invoice first, so the first data row shows lab number 2.
    EXPECT_EQ(alertList->TextMatrix(1, 1), "2");

    labNo->setFocus();
    labNo->selectAll();
    QTest::keyClicks(labNo, "1");
    // Only Enter loads the typed number, and loading it hides the alert list.
    QTest::keyClick(labNo, Qt::Key_Return);
    EXPECT_FALSE(alertList->isVisible());
    EXPECT_EQ(Child<QLabel>(screen, "lblMRNo")->text(), MrNumber);
    EXPECT_EQ(Child<QLabel>(screen, "lblTestsRequired")->text(), "CBC,   ESR WESTERGREN");
    EXPECT_TRUE(Child<QLabel>(screen, "lblPatient")->text().endsWith("  : ALI"));
    auto* tests = Child<ui::FlexGrid>(screen, "TestsGrid");
    auto* lines = Child<ui::FlexGrid>(screen, "LinesGrid");
    ASSERT_EQ(tests->Rows(), 3);
    // The tests grid shows a heading row plus CBC and ESR. The lines grid shows a heading row plus
    // CBC's three lines, because the first test is selected on loading.
    ASSERT_EQ(lines->Rows(), 4);
    EXPECT_EQ(lines->TextMatrix(1, 5), "HB");
    EXPECT_EQ(currentLine(screen), 1);

    typeResult(screen, "14.2");
    pressCtrlS(screen);
    EXPECT_EQ(currentLine(screen), 2);
    // After saving, the box shows the next line's stored result, which is the catalogue's "."
    // default.
    EXPECT_EQ(Child<QPlainTextEdit>(screen, "txtResult")->toPlainText(), ".");
    typeResult(screen, "O'Neil");
    // In the plain-text box Return inserts a line break instead of saving, so the saved result
    // holds "\n".
    QTest::keyClick(Child<QPlainTextEdit>(screen, "txtResult"), Qt::Key_Return);
    QTest::keyClicks(Child<QPlainTextEdit>(screen, "txtResult"), "clumped");
    pressCtrlS(screen);
    EXPECT_EQ(currentLine(screen), 3);
    EXPECT_EQ(lines->TextMatrix(2, 7), "O'Neil\nclumped");
    // Saving a CBC line removes CBC's single alert, so 3 drops to 2.
    EXPECT_EQ(newTest->text(), "New: 2");

    // A number typed without Enter changes nothing: the ESR result goes to invoice 1.
    labNo->setText("2");
    tests->setCurrentCell(2, 2);
    // Emitting the signal alone would not move the current cell, so the cell is set first.
    // Selecting ESR leaves a heading row plus its one line.
    emit tests->cellClicked(2, 2);
    ASSERT_EQ(lines->Rows(), 2);
    typeResult(screen, "30");
    click(screen, "cmdSaveResult");
    EXPECT_EQ(labTests(1), (Rows{"1 | CBC | 14.2 | ... | Y | 1", "2 | CBC | O'Neil\nclumped | ... | Y | 1",
                                 "3 | CBC | . | ... | Y | 0", "4 | ESR | 30 | ... | Y | 1"}));
    EXPECT_EQ(alerts(), Rows{"2 | ESR | 1"});
    EXPECT_EQ(newTest->text(), "New: 1");

    click(screen, "NewTest");
    // A double-click on an alert row loads that row's invoice, lab number 2.
    emit alertList->cellDoubleClicked(1, 1);
    EXPECT_EQ(labNo->text(), "2");
    EXPECT_EQ(Child<QLabel>(screen, "lblTestsRequired")->text(), "ESR WESTERGREN");
    typeResult(screen, "12");
    pressCtrlS(screen);
    EXPECT_EQ(labTests(2), Rows{"1 | ESR | 12 | ... | Y | 1"});
    EXPECT_TRUE(alerts().empty());
    EXPECT_FALSE(newTest->isVisible());
    // With no alert left the poll slows from 1000 to 10000 ms.
    EXPECT_EQ(timer->interval(), 10000);
    EXPECT_EQ(entered(), (Rows{"1 | 1", "2 | 1"}));
    EXPECT_EQ(messages.shown().size(), 0u);
}

// Remarks, the print mark, previous and next from the lab number box, the patient search and the
// patient's other invoices, and a screen that fits 1366x768.
TEST_P(ResultEntryScreenTest, RemarksPrintMarksAndNavigation) {
    book({"CBC"});
    book({"ESR"});
    ui::Screen* screen = openScreen();
    EXPECT_LE(screen->minimumSizeHint().width(), 1366 - 20);
    EXPECT_LE(screen->minimumSizeHint().height(), 768 - 180);
    auto* labNo = Child<QLineEdit>(screen, "txtLabNo");
    labNo->setFocus();
    // Left loads the previous invoice, here 2 → 1.
    QTest::keyClick(labNo, Qt::Key_Left);
    EXPECT_EQ(labNo->text(), "1");
    QTest::keyClick(labNo, Qt::Key_Left);
    EXPECT_EQ(labNo->text(), "1") << "previous on 1 does nothing";

    auto* remarks = Child<QPlainTextEdit>(screen, "txtRemarks");
    remarks->setFocus();
    remarks->setPlainText("Sample's\nlipaemic");
    QTest::keyClick(remarks, Qt::Key_S, Qt::ControlModifier);
    // The remark is written on every line of invoice 1's test, so DISTINCT collapses them to one
    // value.
    EXPECT_EQ(rows("SELECT DISTINCT Remarks FROM LabTest WHERE InvNo = 1"), Rows{"Sample's\nlipaemic"});
    EXPECT_EQ(Child<QPlainTextEdit>(screen, "txtRemarks")->toPlainText(), "Sample's\nlipaemic");

    auto* lines = Child<ui::FlexGrid>(screen, "LinesGrid");
    // Column 9 is the line's print mark. Two double-clicks go Y → N → Y.
    emit lines->cellDoubleClicked(2, 1);
    EXPECT_EQ(lines->TextMatrix(2, 9), "N");
    emit lines->cellDoubleClicked(2, 1);
    EXPECT_EQ(lines->TextMatrix(2, 9), "Y");
    EXPECT_EQ(rows("SELECT PRT FROM LabTest WHERE InvNo = 1 ORDER BY RnSNO"), (Rows{"Y", "Y", "Y"}));

    labNo->setFocus();
    QTest::keyClick(labNo, Qt::Key_Right);
    EXPECT_EQ(labNo->text(), "2");
    QTest::keyClick(labNo, Qt::Key_Right);
    EXPECT_EQ(labNo->text(), "2") << "next on the highest number does nothing";

    // The patient search and the patient's other invoices open invoices too.
    click(screen, "cmdSearch");
    auto* searchGrid = Child<ui::FlexGrid>(screen, "SearchGrid");
    QTest::keyClicks(Child<QLineEdit>(screen, "txtSearch"), "12-00001");
    // A heading row plus the two invoices whose MR number holds the typed text. Data row 2 is lab
    // number 1.
    ASSERT_EQ(searchGrid->Rows(), 3);
    emit searchGrid->cellDoubleClicked(2, 1);
    EXPECT_FALSE(Child<QWidget>(screen, "fraSearch")->isVisible());
    EXPECT_EQ(labNo->text(), "1");
    click(screen, "cmdOtherInvoices");
    auto* others = Child<ui::FlexGrid>(screen, "OtherInvoiceList");
    ASSERT_TRUE(others->isVisible());
    ASSERT_EQ(others->Rows(), 3);
    // Newest first: column 3 of the first data row is lab number 2.
    EXPECT_EQ(others->TextMatrix(1, 3), "2");
    emit others->cellDoubleClicked(1, 1);
    EXPECT_EQ(labNo->text(), "2");
    EXPECT_EQ(messages.shown().size(), 0u);
}

MEDVALE_ON_BOTH_BACKENDS(ResultEntryScreenTest);

} // namespace
} // namespace medvale::test
