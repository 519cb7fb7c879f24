/*
 * Drives the pharmacy sale and sale-return screens through simulated key presses and clicks, then
 * checks the fields, grid rows, database rows, printer jobs and printed slip text they produce.
 * The fixture seeds a patient, two stocked items with batches and the slip options, and shows the
 * work area so focus changes behave as for a user. Helpers read fields and grid rows by object
 * name, collect and clear the recorded message boxes, and save the active report preview as a PDF
 * to read back its lines. The single test follows one invoice through entry, saving, printing,
 * reloading by number and a partial return.
 */
#include "PharmacyTest.h"
#include "documents/SaleLines.h"
#include "pharmacy/PharmacyScreens.h"
#include "pharmacy/StockRecount.h"
#include "support/PdfText.h"
#include "support/RecordingPrinters.h"
#include "support/ScreenTestOf.h"
#include "ui/FlexGrid.h"
#include "ui/report/ReportPreview.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace medvale::test {
namespace {

using Rows = std::vector<std::string>;
namespace S = documents::SaleColumn;

// The sale and sale-return screens driven by the keys a pharmacist presses.
class SaleScreensTest : public ScreenTestOf<PharmacyTest> {
protected:
    void SetUp() override {
        ScreenTestOf<PharmacyTest>::SetUp();
        // Stops here when the base setup skipped or failed fatally, so no query runs against a
        // missing session.
        if (IsSkipped() || HasFatalFailure())
            return;
        clock().set(QDateTime(QDate(2026, 12, 14), QTime(11, 5, 0)));
        session().Execute("INSERT INTO Patients (PID, PName, Address) VALUES (7, ?, ?)",
                          {"Zara O'Brien", "Mall Road"});
        session().Execute("INSERT INTO PHistory (PID, PRNo) VALUES (7, '2612-0009')");
        addItem("PARA", 10);
        addItem("AMOX", 1);
        session().Execute(
            "UPDATE Stock SET Name = 'Paracetamol 500mg', Cost = 60, TP = 70 WHERE Code = 'PARA'");
        session().Execute("UPDATE Stock SET Name = 'Amoxil 250mg', Cost = 30, TP = 35 WHERE Code = 'AMOX'");
        // PARA gets two batches, L1 with 4 packs and L2 with 9, so the sale screen has a larger
        // batch to pick by default.
        stockIn("PARA", "L1", 4, "100");
        stockIn("PARA", "L2", 9, "100");
        stockIn("AMOX", "A9", 20, "50");
        // Sale slips: two copies straight to the printer; return slips: shown first.
        session().Execute("UPDATE DefOptions SET Valu1 = '2' WHERE SNO = 5");
        session().Execute("UPDATE DefOptions SET Valu2 = '1' WHERE SNO = 8");
        session().Execute("UPDATE DefOptions SET Valu2 = '0' WHERE SNO = 9");
        session().values().clinicName = "Riverside Clinic";
        // The window must be shown and active, or focus moves and key clicks sent to the focused
        // widget would not reach the screen.
        workArea.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&workArea));
    }
    void registerScreens(ui::ScreenRegistry& registry) override {
        pharmacy::RegisterPharmacyScreens(registry);
    }
    void stockIn(const QString& code, const QString& batch, int packs, const QString& retail) {
        // Each batch also raises the item's opening quantity, and both the item and that batch are
        // then recounted through StockRecount.
        addBatch(code, batch, packs);
        session().Execute("UPDATE BatchExpiry SET Retail = ? WHERE Code = ? AND Batch = ?",
                          {retail, code, batch});
        session().Execute("UPDATE Stock SET OpQty = OpQty + ? WHERE Code = ?", {packs, code});
        pharmacy::StockRecount recount(session());
        recount.RecountItem(code);
        recount.RecountBatch(code, batch);
    }

    static QWidget* focused() { return QApplication::focusWidget(); }
    std::string focusName() { return focused() ? focused()->objectName().toStdString() : "none"; }
    void type(const QString& text) {
        // ASSERT_NE returns from this helper at once when nothing has focus, so no keys are sent
        // to a null widget.
        ASSERT_NE(focused(), nullptr);
        QTest::keyClicks(focused(), text);
        QTest::keyClick(focused(), Qt::Key_Return);
    }
    static QString text(const QWidget* screen, const QString& name) {
        return Child<QLineEdit>(screen, name)->text();
    }
    static QString label(const QWidget* screen, const QString& name) {
        return Child<QLabel>(screen, name)->text();
    }
    // The grid's filled rows from the top: serial, code, batch, packs, pieces, disc, net.
    static Rows gridRows(const QWidget* screen) {
        const auto* grid = Child<ui::FlexGrid>(screen, "MSF");
        Rows rows;
        // Reads from row 1 down and stops at the first row whose serial cell is empty, so unused
        // grid rows are left out.
        for (int row = 1; row < grid->Rows() && !grid->TextMatrix(row, S::Serial).isEmpty(); ++row) {
            QStringList cells;
            for (int column : {S::Serial, S::Code, S::Batch, S::Qty, S::Units, S::Disc, S::Net})
                cells << grid->TextMatrix(row, column);
            rows.push_back(cells.join(' ').toStdString());
        }
        return rows;
    }
    Rows messageTexts() {
        Rows texts;
        for (const ShownMessage& message : messages.shown())
            texts.push_back((message.title + ": " + message.text).toStdString());
        // Clearing after reading means each call returns only the messages shown since the
        // previous call.
        messages.clear();
        return texts;
    }
    // The text of the slip in the active preview, saved as a PDF (kept when MEDVALE_SLIP_FOLDER names
    // a folder, to look at).
    QStringList printedLines(const QString& report) {
        auto* preview = qobject_cast<ui::report::ReportPreview*>(workArea.activeSubWindow()->widget());
        if (preview == nullptr || preview->objectName() != report) {
            ADD_FAILURE() << report.toStdString() << " is not shown";
            return {};
        }
        QTemporaryDir folder;
        const QString kept = qEnvironmentVariable("MEDVALE_SLIP_FOLDER");
        // Without the environment variable the PDF goes into a temporary folder that is removed
        // when this helper returns, after its text has been read.
        const QString path = (kept.isEmpty() ? folder.path() : kept) + "/" + report + ".pdf";
        EXPECT_TRUE(preview->saveAsPdf(path));
        return PdfTextLines(path);
    }
    static void expectPrinted(const QStringList& printed, const std::vector<const char*>& expected) {
        for (const char* line : expected)
            EXPECT_TRUE(printed.contains(line)) << line << "\n" << printed.join("\n").toStdString();
    }
};

TEST_P(SaleScreensTest, SellTwoLinesWithADiscountPrintReloadAndReturnOneLine) {
    RecordingPrinters printers;
    ui::Screen* sale = screens->open("frmInv");
    EXPECT_EQ(sale->windowTitle(), "Invoice Section");
    EXPECT_EQ(label(sale, "lblTitle"), "Sale Invoice");
    EXPECT_EQ(text(sale, "Text4"), "1");
    EXPECT_EQ(label(sale, "lblStatus"), "Saved");
    ASSERT_EQ(focusName(), "Text1");
    type("7");
    EXPECT_EQ(text(sale, "Text2"), "Zara O'Brien");
    EXPECT_EQ(text(sale, "Text15"), "2612-0009");

    ASSERT_EQ(focusName(), "txtCode");
    type("PARA");
    // L2 holds 9 packs of 10 pieces, against 4 packs in L1, so it is proposed first.
    EXPECT_EQ(text(sale, "txtBatch"), "L2") << "the batch holding the most pieces";
    EXPECT_EQ(text(sale, "txtSTP"), "100.00");
    EXPECT_EQ(label(sale, "lblPanel5"), "Packing:    10");
    EXPECT_TRUE(label(sale, "lblBatches").startsWith("L1 : 4 (0)"));
    ASSERT_EQ(focusName(), "txtQty");
    type("2");
    ASSERT_EQ(focusName(), "txtUnits");
    // Typing 12 loose pieces with a packing of 10 raises the warning at once, before Return is
    // pressed.
    QTest::keyClicks(focused(), "12");
    EXPECT_EQ(messageTexts(), Rows{"Units??: Loose units should be less than packing of 10"});
    // Ctrl+A selects the rejected text so the next typed value replaces it.
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    type("5");
    ASSERT_EQ(focusName(), "txtDisc");
    type("0");
    ASSERT_EQ(focusName(), "txtCode");
    type("AMOX");
    type("3");
    ASSERT_EQ(focusName(), "txtDisc") << "one piece a pack takes no loose pieces";
    type("10");
    EXPECT_EQ(messageTexts(), Rows{});
    // Newest line on top. PARA is 2 packs at 100 plus 5 pieces at 100 / 10 = 250. AMOX is 3 packs
    // at 50 less 10 percent = 135.
    EXPECT_EQ(gridRows(sale), Rows({"2 AMOX A9 3 0 10.00 135.00", "1 PARA L2 2 5 0.00 250.00"}));
    // 250 + 135 = 385 before the invoice discount.
    EXPECT_EQ(label(sale, "Label3"), "385");
    EXPECT_EQ(label(sale, "lblStatus"), "Not Saved");

    Child<QLineEdit>(sale, "Text10")->setFocus();
    type("25");
    // 385 less the discount of 25 gives 360.
    EXPECT_EQ(label(sale, "Label16"), "360");
    ASSERT_EQ(focusName(), "Text13");
    type("500");
    // 500 received against a net of 360 leaves 140 to give back.
    EXPECT_EQ(text(sale, "Text11"), "140");

    // Queues a yes for the save confirmation that the click raises.
    messages.answer({true});
    click(sale, "cmdSave");
    EXPECT_EQ(messageTexts(), Rows{"Accounts: Do you want to save these records?"});
    EXPECT_EQ(label(sale, "lblStatus"), "Saved");
    EXPECT_FALSE(Child<QWidget>(sale, "cmdSave")->isEnabled());
    EXPECT_EQ(rows("SELECT PID, CAST(Total AS INTEGER), CAST(DiscAmount AS INTEGER), CAST(Net AS INTEGER),"
                   " CAST(Rec AS INTEGER) FROM InvM"),
              Rows{"7 | 385 | 25 | 360 | 500"});
    // L2 held 9 packs of 10 pieces, 90 pieces; selling 25 leaves 65, stored as 6 packs and 5
    // pieces.
    EXPECT_EQ(rows("SELECT Qty, Units FROM BatchExpiry WHERE Code = 'PARA' AND Batch = 'L2'"), Rows{"6 | 5"});

    click(sale, "cmdPrint");
    ASSERT_EQ(printers.jobs().size(), 2u) << "the configured copies, printed directly";
    EXPECT_EQ(printers.jobs().front().printer, "Front Desk");
    // Turns direct printing off, so the next print opens a preview and adds no printer job.
    session().Execute("UPDATE DefOptions SET Valu2 = '0' WHERE SNO = 8");
    click(sale, "cmdPrint");
    EXPECT_EQ(printers.jobs().size(), 2u) << "only shown when direct printing is off";
    expectPrinted(printedLines("rptInvTherm1"),
                  {"Riverside Clinic", "Sale Invoice", "Patient : 7--Zara O'Brien",
                   "Paracetamol 500mg 100.00 2 5 0.00 250.00", "Amoxil 250mg 50.00 3 0 10.00 135.00",
                   "Discount : 25.00", "Net Payable : 360.00"});
    EXPECT_EQ(rows("SELECT CAST(SUM(NET) AS INTEGER) FROM Invoice"), Rows{"385"});

    // Opening frmInv again is expected to leave the same screen in use, since the test keeps
    // working with the earlier pointer.
    screens->open("frmInv");

    // Edit brings the invoice back with what was received.
    click(sale, "cmdClear");
    // Clearing proposes the next invoice number, 2, since invoice 1 is now stored.
    EXPECT_EQ(text(sale, "Text4"), "2");
    click(sale, "cmdEdit");
    ASSERT_EQ(focusName(), "Text4");
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    // Entering an existing number in edit mode reloads that invoice, including the amount
    // received.
    type("1");
    EXPECT_EQ(text(sale, "Text1"), "7");
    EXPECT_EQ(text(sale, "Text13"), "500");
    EXPECT_EQ(gridRows(sale), Rows({"2 AMOX A9 3 0 10.00 135.00", "1 PARA L2 2 5 0.00 250.00"}));
    EXPECT_EQ(label(sale, "lblStatus"), "Not Saved");

    // The return starts from the sale and gives back the Amoxil only.
    ui::Screen* giveBack = screens->handOff("frmInvR", {{"SaleInvNo", 1}});
    EXPECT_EQ(giveBack->windowTitle(), "Invoice Return");
    EXPECT_EQ(text(giveBack, "Text2"), "Zara O'Brien");
    EXPECT_EQ(gridRows(giveBack), Rows({"2 AMOX A9 3 0 10.00 135.00", "1 PARA L2 2 5 0.00 250.00"}));
    auto* grid = Child<ui::FlexGrid>(giveBack, "MSF");
    grid->setFocus();
    // Row 2 holds the PARA line, the older one, so deleting it leaves AMOX only, renumbered as
    // serial 1.
    grid->setCurrentCell(2, S::Code);
    messages.answer({true});
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(messageTexts(), Rows{"Delete: Do you want to delete this item?"});
    EXPECT_EQ(gridRows(giveBack), Rows({"1 AMOX A9 3 0 10.00 135.00"}));
    Child<QLineEdit>(giveBack, "Text10")->setFocus();
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    type("5");
    // The AMOX line of 135 less a return discount of 5 gives 130.
    EXPECT_EQ(label(giveBack, "Label16"), "130");
    messages.answer({true});
    click(giveBack, "cmdSave");
    EXPECT_EQ(messageTexts(), Rows{"Accounts: Do you want to save these records?"});
    EXPECT_EQ(rows("SELECT Code, Qty FROM InvoiceR"), Rows{"AMOX | 3"});
    // The sale and the return each post one patient account row, and the return posts its amounts
    // as negatives.
    EXPECT_EQ(
        rows("SELECT LOC, PRNo, CAST(Amount AS INTEGER), CAST(Disc AS INTEGER), CAST(Amountin AS INTEGER)"
             " FROM PAccount ORDER BY LOC"),
        Rows({"11 | 2612-0009 | 385 | 25 | 360", "12 | 2612-0009 | -135 | -5 | -130"}));
    // The 3 returned packs put the AMOX batch back to its full 20.
    EXPECT_EQ(rows("SELECT Qty FROM BatchExpiry WHERE Code = 'AMOX'"), Rows{"20"});

    click(giveBack, "cmdPrint");
    // With the options set in SetUp a return slip goes to a preview, so the job count stays at the
    // two sale copies.
    EXPECT_EQ(printers.jobs().size(), 2u) << "a return slip is only shown";
    expectPrinted(printedLines("rptInvThermSR"),
                  {"Riverside Clinic", "Sale Return", "Patient : 7--Zara O'Brien",
                   "Amoxil 250mg 50.00 3 0 10.00 135.00", "Net Returned : 130.00"});
}

MEDVALE_ON_BOTH_BACKENDS(SaleScreensTest);

} // namespace
} // namespace medvale::test
