/*
 * Follows one laboratory visit from booking through result entry to the report screen
 * "frmTestRep", and checks the combined print for a lab number that has no invoice. The fixture
 * registers the laboratory screens. Its helpers activate the work area, type a result and save it
 * with Ctrl+S, fetch the report preview from the active MDI subwindow, and read the LabTest print
 * counts of invoice 1. The end-to-end test must book first. It then enters results in the order
 * the entry screen moves through the lines, and opens the report screen through the entry screen's
 * "Report" button, which passes the invoice across.
 */
#include "ResultEntryTest.h"
#include "laboratory/LaboratoryScreens.h"
#include "support/PdfText.h"
#include "support/ScreenChecks.h"
#include "support/ScreenTestOf.h"
#include "ui/FlexGrid.h"
#include "ui/report/ReportPreview.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace medvale::test {
namespace {

using Rows = std::vector<std::string>;

class TestReportScreenTest : public ScreenTestOf<ResultEntryTest> {
protected:
    void registerScreens(ui::ScreenRegistry& registry) override {
        laboratory::RegisterLaboratoryScreens(registry);
    }

    // Key clicks need the active window; EXPECT lets the test go on and report further failures if
    // activation fails.
    void showWorkArea() {
        workArea.show();
        workArea.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&workArea));
    }

    static void typeAndSave(ui::Screen* screen, const QString& text) {
        auto* result = Child<QPlainTextEdit>(screen, "txtResult");
        result->setFocus();
        result->selectAll();
        QTest::keyClicks(result, text);
        QTest::keyClick(result, Qt::Key_S, Qt::ControlModifier);
    }

    // Gives null when no subwindow is active or its widget is not a report preview.
    ui::report::ReportPreview* activePreview() {
        QMdiSubWindow* window = workArea.activeSubWindow();
        return window ? qobject_cast<ui::report::ReportPreview*>(window->widget()) : nullptr;
    }

    Rows printCounts() {
        // Invoice 1 is the lab number the first booking returns, as the test asserts.
        return rows("SELECT Code, DSNO, Prints FROM LabTest WHERE InvNo = 1 ORDER BY RnSNO");
    }
};

// One visit end to end: the reception books CBC and ESR, the laboratory sees the alert, enters the
// results (one CBC line marked not to print), hands the invoice to the reports with "Report" and
// prints CBC: the report shows CBC's printable lines alone, CBC's lines count one print, "Show New
// Only" then lists ESR alone, and the combined report prints both tests.
TEST_P(TestReportScreenTest, OneVisitFromBookingToPrintedReport) {
    ASSERT_EQ(book({"CBC", "ESR"}), 1);
    showWorkArea();
    ui::Screen* entry = screens->open("frmTestLabMain");
    auto* newTest = Child<QPushButton>(entry, "NewTest");
    EXPECT_TRUE(newTest->isVisible());
    // Two booked tests are still waiting for results.
    EXPECT_EQ(newTest->text(), "New: 2");
    typeAndSave(entry, "13.5");
    typeAndSave(entry, "8000");
    typeAndSave(entry, "250000");
    // Marks the second CBC line, holding 8000, not to print, so the single report and the PDF
    // leave it out.
    emit Child<ui::FlexGrid>(entry, "LinesGrid")->cellDoubleClicked(2, 1);
    auto* tests = Child<ui::FlexGrid>(entry, "TestsGrid");
    // Row 2 of the tests grid is ESR, so the next result, 12, goes to ESR.
    tests->setCurrentCell(2, 2);
    emit tests->cellClicked(2, 2);
    typeAndSave(entry, "12");
    // The button hides once no test is waiting for results.
    EXPECT_FALSE(newTest->isVisible());

    auto* report = Child<QPushButton>(entry, "cmdReport");
    ASSERT_TRUE(report->isEnabled());
    report->click();
    // The entry screen's Report button has opened frmTestRep inside the work area, where it is
    // found by object name.
    auto* screen = workArea.findChild<ui::Screen*>("frmTestRep");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(UncaptionedInputs(*screen), QStringList{});
    // The screen's minimum size must fit a 1366 by 768 display less these margins.
    EXPECT_LE(screen->minimumSizeHint().width(), 1366 - 20);
    EXPECT_LE(screen->minimumSizeHint().height(), 768 - 180);
    EXPECT_EQ(Child<QLineEdit>(screen, "txtLabNo")->text(), "1");
    EXPECT_EQ(Child<QLineEdit>(screen, "txtMRNo")->text(), MrNumber);
    EXPECT_EQ(Child<QLabel>(screen, "lblTestsRequired")->text(), "CBC,  ESR WESTERGREN");
    EXPECT_EQ(Child<QLabel>(screen, "lblReports")->text(), "Reports : 1--One Test on one page");
    auto* grid = Child<ui::FlexGrid>(screen, "TestsGrid");
    // Three rows: one above the two tests, with CBC in row 1.
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->TextMatrix(1, 3), "CBC");

    grid->setCurrentCell(1, 3);
    click(screen, "cmdReport");
    EXPECT_EQ(shownReport("rptSingle"), (Rows{"HB | 13.5", "PLT | 250000"}));
    // All three CBC lines count one print, the line kept off the report included; ESR stays at 0.
    EXPECT_EQ(printCounts(), (Rows{"CBC | 1 | 1", "CBC | 2 | 1", "CBC | 3 | 1", "ESR | 1 | 0"}));
    ui::report::ReportPreview* preview = activePreview();
    ASSERT_NE(preview, nullptr);
    QTemporaryDir folder;
    const QString pdf = folder.filePath("cbc.pdf");
    ASSERT_TRUE(preview->saveAsPdf(pdf));
    const QStringList text = PdfTextLines(pdf);
    EXPECT_EQ(text.filter("HB 13.5").size(), 1) << text.join("\n").toStdString();
    EXPECT_TRUE(text.filter("8000").isEmpty()) << text.join("\n").toStdString();
    // MEDVALE_REPORT_LOOK names a file that keeps the printed report, for a look at it by eye.
    if (const QString look = qEnvironmentVariable("MEDVALE_REPORT_LOOK"); !look.isEmpty())
        QFile::copy(pdf, look);

    // Printing made the preview active, so the report screen's subwindow is made active again
    // before using it.
    workArea.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(screen->parentWidget()));
    // "Show New Only" lists just the tests not yet printed, leaving ESR.
    Child<QRadioButton>(screen, "optNew")->click();
    ASSERT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->TextMatrix(1, 3), "ESR");
    EXPECT_EQ(Child<QLabel>(screen, "lblTestsRequired")->text(), "ESR WESTERGREN");

    // Ticking combined hides the reports label; the double-click then prints the combined report.
    click(screen, "chkCombined");
    EXPECT_FALSE(Child<QLabel>(screen, "lblReports")->isVisible());
    emit grid->cellDoubleClicked(1, 3);
    const ui::report::ReportDocument* combined = ShownReport(workArea, "rptJointRep2");
    ASSERT_NE(combined, nullptr);
    EXPECT_EQ(combined->texts("Section7", "txtTest"), (QStringList{"CBC", "ESR WESTERGREN"}));
    EXPECT_EQ(DetailRows(*combined),
              (Rows{"HB | 13.5 | g/dl | ", "PLT | 250000 | g/dl | ", "ESR | 12 | g/dl | "}));
    // The combined print leaves every print count as it was.
    EXPECT_EQ(printCounts(), (Rows{"CBC | 1 | 1", "CBC | 2 | 1", "CBC | 3 | 1", "ESR | 1 | 0"}));
    EXPECT_EQ(messages.shown().size(), 0u);
}

// A typed lab number without an invoice: the combined print says there is nothing to print.
TEST_P(TestReportScreenTest, NoInvoiceShowsNoRecord) {
    book({"CBC"});
    showWorkArea();
    // Opened directly rather than from the entry screen, so the lab number has to be typed in.
    ui::Screen* screen = screens->open("frmTestRep");
    auto* combined = Child<QCheckBox>(screen, "chkCombined");
    // Clicks only when unchecked, so the box ends ticked whatever state the screen opened with.
    if (!combined->isChecked())
        combined->click();
    auto* labNo = Child<QLineEdit>(screen, "txtLabNo");
    labNo->setFocus();
    labNo->selectAll();
    QTest::keyClicks(labNo, "7");
    QTest::keyClick(labNo, Qt::Key_Return);
    // Lab number 7 has no invoice, so only the grid's first row remains.
    EXPECT_EQ(Child<ui::FlexGrid>(screen, "TestsGrid")->Rows(), 1);
    click(screen, "cmdReport");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "No Record.");
    EXPECT_EQ(messages.shown()[0].text, "No record to print.");
}

// Instantiates the parameterised tests declared with TEST_P above.
MEDVALE_ON_BOTH_BACKENDS(TestReportScreenTest);

} // namespace
} // namespace medvale::test
