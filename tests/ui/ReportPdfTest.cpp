/*
 * Checks that reports come out as PDFs holding the expected text, read back line by line with
 * PdfTextLines. One test fills a grouped, parameterised report through FillReport. The other draws
 * a DrawnDocument directly: a page layout, a page count, and a callback that paints each page on a
 * PrintCanvas.
 */
#include "ReportTest.h"
#include "support/PdfText.h"
#include "ui/report/DocumentOutput.h"
#include "ui/report/DrawnDocument.h"
#include "ui/report/PrintCanvas.h"
#include "ui/report/ShowReport.h"

#include <QPageSize>
#include <QTemporaryDir>

namespace medvale::test {
namespace {

using namespace ui::report;

class ReportPdfTest : public ReportTest {
protected:
    // Writes into the fixture's temporary folder and reads the text back; each call overwrites the
    // same output.pdf.
    QStringList pdfText(const PrintDocument& document) {
        const QString path = folder_.filePath("output.pdf");
        WritePdf(document, path);
        return PdfTextLines(path);
    }

    // Lives as long as the test, so the PDF stays readable until the fixture is destroyed.
    QTemporaryDir folder_;
};

TEST_P(ReportPdfTest, GroupedReportPrintsEachParentOverItsChildren) {
    addCompany(1, "Acme");
    addCompany(2, "Borealis");
    addItem("B2", "Bandage", 2);
    addItem("A1", "Aspirin", 1);
    addBatch("A1", "L1", QDate(2027, 1, 31), 5);
    addBatch("B2", "M1", QDate(2027, 4, 30), 9, 3);
    const QString pageNumber = R"({"type": "pageNumber", "x": 0, "y": 0, "width": 60, "height": 5})";
    // The child query binds the expiry cutoff as its parameter and keys ID to ID, so each company
    // header is followed by its own items; the heading is on and the logo is off.
    const auto document = FillReport(
        session(),
        Layout(
            {ReportHeader, Section("Section6", "groupHeader", {TextBox("CmpName", 0)}, 1),
             Section("Section1", "detail",
                     {TextBox("Name", 10), TextBox("ExpDate", 60, "dd-MM-yyyy"), TextBox("Qty", 100, "0")}),
             Section("Section3", "pageFooter", {pageNumber})}),
        {{"SELECT Name, ID FROM Company ORDER BY ID", {}, {}, {}},
         {"SELECT Name, ExpDate, Qty, ID FROM QExpiryM WHERE ExpDate <= ? ORDER BY Name",
          {QDate(2027, 12, 31)},
          {"ID"},
          {"ID"}}},
        true, false);

    EXPECT_EQ(LinesOf(pdfText(*document)),
              Lines({"Riverside Clinic", "12 Mill Road", "555-0100", "Acme", "Aspirin 31-01-2027 5",
                     "Borealis", "Bandage 30-04-2027 9", "Page 1 of 1"}));
}

TEST_P(ReportPdfTest, DrawnOutputPrintsWhatItDrew) {
    // An 80 by 120 mm page with no margins.
    const QPageLayout roll(QPageSize(QSizeF(80, 120), QPageSize::Millimeter), QPageLayout::Portrait, {});
    // The callback runs once per page with a zero-based index, so page 0 prints "Receipt copy 1".
    const DrawnDocument receipt("rptRecTherm", roll, 2, [](PrintCanvas& canvas, int page) {
        canvas.setFont(QFont("DejaVu Sans", 10, QFont::Bold));
        canvas.drawText(QRectF(0, 5, 80, 8), "Riverside Clinic", Qt::AlignCenter);
        canvas.setFont(QFont("DejaVu Sans", 8));
        // The drawn line carries no text, so nothing for it appears among the extracted lines.
        canvas.drawLine(QLineF(4, 14, 76, 14));
        canvas.drawText(QPointF(4, 20), "Receipt copy " + QString::number(page + 1));
        canvas.drawText(QRectF(4, 22, 72, 6), "Total 1,250.00", Qt::AlignRight | Qt::AlignVCenter);
    });

    EXPECT_EQ(LinesOf(pdfText(receipt)), Lines({"Riverside Clinic", "Receipt copy 1", "Total 1,250.00",
                                                "Riverside Clinic", "Receipt copy 2", "Total 1,250.00"}));
}

MEDVALE_ON_BOTH_BACKENDS(ReportPdfTest);

} // namespace
} // namespace medvale::test
