/*
 * Checks the report preview window and printing. ShowReport fills a report and opens it as a
 * maximised preview in the work area; the preview draws pages only when they are shown and keeps
 * the pages it has drawn. PrintService picks a printer from the workstation's setting, falling
 * back to the system default. PrintDirectly reads a copies setting and a print-directly setting to
 * decide whether to print and close the preview. The fixture's printers_ and the per-case
 * RecordingPrinters record print jobs instead of sending them anywhere.
 */
#include "ui/report/ReportPreview.h"
#include "ReportTest.h"
#include "core/Settings.h"
#include "support/PdfText.h"
#include "ui/report/PrintService.h"
#include "ui/report/ReportError.h"
#include "ui/report/ShowReport.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace medvale::test {
namespace {

using namespace ui::report;

class ReportPreviewTest : public ReportTest {
protected:
    // A report of the suppliers, one 6 mm row each under the clinic's heading.
    ReportPreview* showSuppliers() {
        // Binds 1 to SID >= ?, so every added supplier is listed; the heading and the logo are
        // both on.
        return ShowReport(
            screens().workArea(), session(),
            Layout({ReportHeader, Section("Section1", "detail", {TextBox("A", 0), TextBox("B", 50)})}),
            "SELECT Name, Contact FROM Supplier WHERE SID >= ? ORDER BY SID", {1}, true, true);
    }
    // Buttons and the page label are found by object name, so renaming them in the preview breaks
    // these helpers.
    void click(ReportPreview* preview, const QString& button) {
        QTest::mouseClick(preview->findChild<QPushButton*>(button), Qt::LeftButton);
    }
    QString pageNumber(ReportPreview* preview) { return preview->findChild<QLabel*>("PageNumber")->text(); }
};

TEST_P(ReportPreviewTest, OpensAtOnceDrawingOnlyThePagesShown) {
    // 200 rows fill five pages: 40 fit on page one and 44 on each later page, so four pages would
    // hold only 172.
    for (int sid = 1; sid <= 200; ++sid)
        addSupplier(sid, "Supplier " + QString::number(sid), "", "0");
    ReportPreview* preview = showSuppliers();

    QMdiSubWindow* window = screens().workArea().activeSubWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->widget(), preview);
    EXPECT_EQ(preview->objectName(), "rptTest");
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(pageNumber(preview), "Page 1 of 5");
    // Opening draws only the first page.
    EXPECT_EQ(preview->pagesDrawn(), 1);

    click(preview, "Next");
    click(preview, "Last");
    // Next on the last page leaves it there.
    click(preview, "Next");
    EXPECT_EQ(pageNumber(preview), "Page 5 of 5");
    click(preview, "Previous");
    click(preview, "First");
    EXPECT_EQ(preview->currentPage(), 0);
    // The pages drawn were 1, 2, 5 and 4, while page 1 came back from the kept pages instead of
    // being redrawn.
    EXPECT_EQ(preview->pagesDrawn(), 4) << "pages 1, 2, 5 and 4; page 1 again from the kept pages";

    const int width = preview->pageImage().width();
    preview->setZoom(2.0);
    // Doubling the zoom doubles the image width, within 2 pixels for rounding.
    EXPECT_NEAR(preview->pageImage().width(), 2 * width, 2);
    // A4 is 210 mm wide: 794 pixels at 96 dpi.
    EXPECT_NEAR(width, 794, 1);
}

TEST_P(ReportPreviewTest, ShowingTheSameReportAgainReplacesItsPreview) {
    // The first preview has no suppliers; the second, shown after a row is added, must hold it.
    showSuppliers();
    addSupplier(1, "Alpha Traders", "111", "0");
    ReportPreview* again = showSuppliers();
    // Lets the replaced preview's window close before the open windows are counted; hidden windows
    // do not count.
    QApplication::processEvents();
    QList<QMdiSubWindow*> open;
    for (QMdiSubWindow* window : screens().workArea().subWindowList())
        if (!window->isHidden())
            open << window;
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0]->widget(), again);
    EXPECT_EQ(LinesOf(static_cast<const ReportDocument&>(again->document()).texts("Section1", "A")),
              Lines({"Alpha Traders"}));
}

TEST_P(ReportPreviewTest, PrintAndSaveAsPdf) {
    addSupplier(1, "Alpha Traders", "111", "0");
    // This workstation setting chooses the printer that Print sends its job to.
    session().values().defaultPrinterName = "Front Desk";
    ReportPreview* preview = showSuppliers();

    click(preview, "Print");
    ASSERT_EQ(printers_.jobs().size(), 1u);
    EXPECT_EQ(printers_.jobs()[0].printer, "Front Desk");
    // The job takes its title from the report's object name.
    EXPECT_EQ(printers_.jobs()[0].title, "rptTest");

    QTemporaryDir folder;
    ASSERT_TRUE(preview->saveAsPdf(folder.filePath("suppliers.pdf")));
    EXPECT_EQ(LinesOf(PdfTextLines(folder.filePath("suppliers.pdf"))),
              Lines({"Riverside Clinic", "12 Mill Road", "555-0100", "Alpha Traders 111"}));

    // Saving into a folder that does not exist returns false and shows one message titled "Save as
    // PDF".
    EXPECT_FALSE(preview->saveAsPdf(folder.filePath("no such folder/suppliers.pdf")));
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].title, "Save as PDF");
}

struct PrinterCase {
    const char* name;
    QStringList printers;
    QString systemDefault;
    QString workstationPrinter;
    QString expected; // empty: no printer, printing fails
};

// The workstation's printer wins when it exists. If it is missing or unset, the system default is
// used, and with no printers at all the result is empty.
const PrinterCase PrinterCases[] = {
    {"WorkstationsOwnPrinter", {"Front Desk", "Lab Laser"}, "Front Desk", "Lab Laser", "Lab Laser"},
    {"NoneChosenGivesTheSystemDefault", {"Front Desk", "Lab Laser"}, "Front Desk", "", "Front Desk"},
    {"ChosenPrinterGoneGivesTheSystemDefault", {"Front Desk"}, "Front Desk", "Lab Laser", "Front Desk"},
    {"NoPrinterAtAll", {}, "", "Lab Laser", ""},
};

TEST_P(ReportPreviewTest, JobsGoToTheWorkstationsCurrentPrinter) {
    // A single empty detail section over one empty table is enough to send jobs to a printer.
    const ReportDocument document(Layout({Section("Section1", "detail", {})}),
                                  ReportData::relate({ResultTable{}}, {ReportLevel{}}));
    for (const PrinterCase& c : PrinterCases) {
        SCOPED_TRACE(c.name);
        // Created per case with its own printer list and default, so the jobs counted belong to
        // this case alone.
        RecordingPrinters printers(c.printers, c.systemDefault);
        session().values().defaultPrinterName = c.workstationPrinter;
        const PrintService service(session());
        EXPECT_EQ(service.currentPrinter(), c.expected);
        if (c.expected.isEmpty()) {
            // With no printer, printing throws ReportError and sends no job.
            EXPECT_THROW(service.print(document, 2), ReportError);
            EXPECT_TRUE(printers.jobs().empty());
            continue;
        }
        service.print(document, 2);
        // Two copies send two separate jobs, and the second goes to the same chosen printer.
        ASSERT_EQ(printers.jobs().size(), 2u) << "one job per copy";
        EXPECT_EQ(printers.jobs()[1].printer, c.expected);
    }
}

struct DirectCase {
    const char* name;
    QVariant copies;
    QVariant printDirectly;
    std::size_t jobs;
    bool previewStaysOpen;
};

// Only a print-directly value of 1 prints and closes the preview; 0 and null leave it shown. A
// copies value of 0 still prints one copy.
const DirectCase DirectCases[] = {
    {"DirectThreeCopies", 3, 1, 3, false},
    {"ShownOnly", 3, 0, 0, true},
    {"NullFlagShownOnly", 3, QVariant(), 0, true},
    {"ZeroCopiesStillPrintsOne", 0, 1, 1, false},
};

TEST_P(ReportPreviewTest, PrintDirectlyFollowsTheOptions) {
    addSupplier(1, "Alpha Traders", "111", "0");
    const Settings settings(session());
    for (const DirectCase& c : DirectCases) {
        SCOPED_TRACE(c.name);
        RecordingPrinters printers;
        // Both settings are written before the preview opens, because PrintDirectly reads them
        // through the session.
        settings.write(cells::OpdReceiptCopies, c.copies);
        settings.write(cells::PrintOpdReceiptDirectly, c.printDirectly);
        ReportPreview* preview = showSuppliers();
        PrintDirectly(*preview, session(), cells::PrintOpdReceiptDirectly, cells::OpdReceiptCopies);
        EXPECT_EQ(printers.jobs().size(), c.jobs);
        // Closing the preview hides its subwindow, so visibility tells whether the preview stayed
        // open.
        EXPECT_EQ(!qobject_cast<QMdiSubWindow*>(preview->parentWidget())->isHidden(), c.previewStaysOpen);
    }
}

MEDVALE_ON_BOTH_BACKENDS(ReportPreviewTest);

} // namespace
} // namespace medvale::test
