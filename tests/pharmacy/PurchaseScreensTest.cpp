/*
 * Drives the purchase and purchase-return screens with simulated keys and clicks, then checks the
 * focus order, the grid, the labels, the stored rows and the text of the printed PDF. SetUp seeds
 * supplier 5 and two priced items, then shows the work area and waits until it is active. The
 * helpers type into whatever widget holds focus and press Enter, so every step depends on the
 * screen moving focus in the expected order; typeLine asserts that order box by box. Confirmations
 * are answered ahead of time with messages.answer, and messageTexts drains what was shown.
 */
#include "PharmacyTest.h"
#include "documents/PurchaseLines.h"
#include "pharmacy/PharmacyScreens.h"
#include "support/PdfText.h"
#include "support/ScreenTestOf.h"
#include "ui/FlexGrid.h"
#include "ui/report/ReportPreview.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace medvale::test {
namespace {

using Rows = std::vector<std::string>;
namespace P = documents::PurchaseColumn;

// The purchase and purchase-return screens driven by the keys a pharmacist presses, with the work
// area shown so the focus moves as it does at the desk.
class PurchaseScreensTest : public ScreenTestOf<PharmacyTest> {
protected:
    void SetUp() override {
        ScreenTestOf<PharmacyTest>::SetUp();
        // A skipped or fatally failed base setup leaves no usable session, so nothing is seeded.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The apostrophe in the supplier name goes in as a bound value; the screens and the
        // printed card are later expected to show it unchanged.
        session().Execute("INSERT INTO Supplier (SID, Name, Address, Balance) VALUES (5, ?, ?, 0)",
                          {"O'Neil Traders", "Mall Road"});
        // As in the sale tests, the second argument is the pieces in a pack: 10 for PARA, 1 for
        // AMOX.
        addItem("PARA", 10);
        addItem("AMOX", 1);
        // TP 100 is the base that CDisc reduces: 20 % off gives the 80.00 a pack printed on the
        // card, and AMOX's TP 50 gives 40.00.
        session().Execute(
            "UPDATE Stock SET Name = 'Paracetamol', Retail = 100, TP = 100 WHERE Code = 'PARA'");
        session().Execute("UPDATE Stock SET Name = 'Amoxil', Retail = 50, TP = 50 WHERE Code = 'AMOX'");
        // Expected as the first line of the printed card.
        session().values().clinicName = "Riverside Clinic";
        // Without an active window QApplication::focusWidget can be null, and type and focusName
        // would then have no box to act on.
        workArea.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&workArea));
    }
    void registerScreens(ui::ScreenRegistry& registry) override {
        pharmacy::RegisterPharmacyScreens(registry);
    }

    static QWidget* focused() { return QApplication::focusWidget(); }
    // Returns "none" when nothing has focus, so a failed focus assertion shows a readable name.
    std::string focusName() { return focused() ? focused()->objectName().toStdString() : "none"; }
    // Types into the focused box (over its selected text) and presses Enter.
    void type(const QString& text) {
        // An ASSERT here returns only from this helper, not from the calling test.
        ASSERT_NE(focused(), nullptr);
        QTest::keyClicks(focused(), text);
        // Enter is what makes the screen accept the box and move focus on.
        QTest::keyClick(focused(), Qt::Key_Return);
    }
    // Enter through the boxes that keep what the screen proposed.
    void keep(int boxes) {
        // Each empty type only presses Enter, keeping what the box already shows.
        for (int i = 0; i < boxes; ++i)
            type({});
    }
    static QString text(const QWidget* screen, const QString& name) {
        return Child<QLineEdit>(screen, name)->text();
    }
    static QString label(const QWidget* screen, const QString& name) {
        return Child<QLabel>(screen, name)->text();
    }
    // The grid's filled rows from the top: serial, code, batch, qty, bonus, net.
    static Rows gridRows(const QWidget* screen) {
        const auto* grid = Child<ui::FlexGrid>(screen, "MSF");
        Rows rows;
        // Starts at row 1 and stops at the first row whose serial is empty, so blank trailing rows
        // are left out. The expectations below show the newest line on top.
        for (int row = 1; row < grid->Rows() && !grid->TextMatrix(row, P::Serial).isEmpty(); ++row) {
            QStringList cells;
            // For example the cells 1, PARA, L1, 10, 2 and 760.00 become "1 PARA L1 10 2 760.00".
            for (int column : {P::Serial, P::Code, P::Batch, P::Qty, P::Bonus, P::Net})
                cells << grid->TextMatrix(row, column);
            rows.push_back(cells.join(' ').toStdString());
        }
        return rows;
    }
    void doubleClickRow(const QWidget* screen, int row) {
        auto* grid = Child<ui::FlexGrid>(screen, "MSF");
        // Aims at the centre of the Code cell of the given row, in viewport coordinates.
        const QRect cell = grid->visualRect(grid->model()->index(row, P::Code));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    Rows messageTexts() {
        Rows texts;
        // Each message becomes "title: text"; clearing afterwards means the next call sees only
        // new messages.
        for (const ShownMessage& message : messages.shown())
            texts.push_back((message.title + ": " + message.text).toStdString());
        messages.clear();
        return texts;
    }
    // The text of the report in the active preview, saved as a PDF.
    QStringList printedLines(const QString& report) {
        auto* preview = qobject_cast<ui::report::ReportPreview*>(workArea.activeSubWindow()->widget());
        // A missing or differently named preview fails the test without stopping it and returns no
        // lines, so the contains checks that follow also fail.
        if (preview == nullptr || preview->objectName() != report) {
            ADD_FAILURE() << report.toStdString() << " is not shown";
            return {};
        }
        // The temporary folder and its PDF are removed when this function returns, after the text
        // has been read.
        QTemporaryDir folder;
        EXPECT_TRUE(preview->saveAsPdf(folder.filePath("card.pdf")));
        return PdfTextLines(folder.filePath("card.pdf"));
    }
    // A line typed from Code to Disc, keeping the proposed expiry and retail; CDisc sets the TP.
    void typeLine(const QString& code, const QString& batch, const QString& cdisc, const QString& qty,
                  const QString& bonus, const QString& disc) {
        ASSERT_EQ(focusName(), "txtCode");
        type(code);
        ASSERT_EQ(focusName(), "txtBatch");
        type(batch);
        ASSERT_EQ(focusName(), "txtExpDate");
        // The two kept boxes are the expiry and the retail.
        keep(2);
        ASSERT_EQ(focusName(), "txtCDisc");
        type(cdisc);
        // Keeps the TP that CDisc has just set.
        keep(1);
        ASSERT_EQ(focusName(), "txtQty");
        type(qty);
        // Bonus comes right after Qty; an empty bonus is only an Enter.
        type(bonus);
        ASSERT_EQ(focusName(), "txtDisc");
        // Enter on Disc commits the line to the grid, after which focus is back on txtCode for the
        // next line.
        type(disc);
    }
};

TEST_P(PurchaseScreensTest, BuyTwoLinesCorrectOneEditTheCardReturnPartOfItAndPrintBoth) {
    ui::Screen* purchase = screens->open("frmPurch");
    EXPECT_EQ(purchase->windowTitle(), "Purchase Section");
    EXPECT_EQ(label(purchase, "lblTitle"), "PURCHASE");
    EXPECT_EQ(text(purchase, "Text4"), "1");
    EXPECT_EQ(text(purchase, "Text5"), "13-Dec-2026");
    // Credit is chosen here; the stored lines are later read back with Crd = 1.
    Child<QRadioButton>(purchase, "optCredit")->click();
    Child<QLineEdit>(purchase, "Text1")->setFocus();
    // Supplier code 5 fills the name and address and moves focus to the reference box.
    type("5");
    EXPECT_EQ(text(purchase, "Text2"), "O'Neil Traders");
    EXPECT_EQ(text(purchase, "Text10"), "Mall Road");
    ASSERT_EQ(focusName(), "Text9");
    type("INV-7");

    // 10 packs at 100 less 20 % = 80 each gives 800, less 5 % = 760.00; the 2 bonus packs cost
    // nothing.
    typeLine("PARA", "L1", "20", "10", "2", "5");
    EXPECT_EQ(messageTexts(), Rows{});
    // Empty bonus and discount give 0 and 0.00, so 5 × 40 = 200.00.
    typeLine("AMOX", "A9", "20", "5", "", "");
    EXPECT_EQ(gridRows(purchase), Rows({"2 AMOX A9 5 0 200.00", "1 PARA L1 10 2 760.00"}));
    // 760 + 200 = 960.00; "N" stays until the card is saved.
    EXPECT_EQ(label(purchase, "lblTotal"), "960.00");
    EXPECT_EQ(label(purchase, "lblSaved"), "N");

    // The Amoxil line is opened again and its quantity corrected.
    doubleClickRow(purchase, 1);
    ASSERT_EQ(focusName(), "txtRetail");
    keep(3);
    ASSERT_EQ(focusName(), "txtQty");
    type("6");
    keep(2);
    // 6 × 40 = 240.00, so the total becomes 760 + 240 = 1000.00.
    EXPECT_EQ(gridRows(purchase), Rows({"2 AMOX A9 6 0 240.00", "1 PARA L1 10 2 760.00"}));
    EXPECT_EQ(label(purchase, "lblTotal"), "1000.00");

    // Queues the Yes for the save confirmation that the next click raises.
    messages.answer({true});
    click(purchase, "cmdSave");
    EXPECT_EQ(messageTexts(), Rows{"Accounts: Do you want to save these records?"});
    EXPECT_EQ(label(purchase, "lblSaved"), "S");
    EXPECT_EQ(text(purchase, "Text3"), "1000.00");
    EXPECT_FALSE(Child<QWidget>(purchase, "cmdSave")->isEnabled());
    // Net is stored times 100 as an integer so both backends print the same text, for example
    // 76000 for 760.00.
    EXPECT_EQ(rows("SELECT SNO, Code, Batch, Qty, Bon, CAST(Net * 100 AS INTEGER) FROM Purchase WHERE Crd = 1"
                   " ORDER BY SNO"),
              Rows({"1 | PARA | L1 | 10 | 2 | 76000", "2 | AMOX | A9 | 6 | 0 | 24000"}));
    // The batch gains the 10 bought packs plus the 2 bonus packs.
    EXPECT_EQ(rows("SELECT Qty FROM BatchExpiry WHERE Code = 'PARA' AND Batch = 'L1'"), Rows{"12"});

    click(purchase, "cmdPrint");
    QStringList printed = printedLines("rptPurch");
    for (const char* expected :
         {"Riverside Clinic", "Purchase Card", "Supplier : 5 / O'Neil Traders Card No : 1",
          "Ref # : INV-7 Date : 13-Dec-2026", "1 PARA Paracetamol 80.00 10 2 5.00 0.00 760.00",
          "2 AMOX Amoxil 40.00 6 0 0.00 0.00 240.00", "Total 1000.00"})
        EXPECT_TRUE(printed.contains(expected)) << expected << "\n" << printed.join("\n").toStdString();

    // "Edit Card" brings the saved card back; a smaller quantity is saved over it.
    screens->open("frmPurch");
    // Clearing moves to the next card number, 2, and empties the grid.
    click(purchase, "cmdClear");
    EXPECT_EQ(text(purchase, "Text4"), "2");
    EXPECT_EQ(gridRows(purchase), Rows{});
    click(purchase, "cmdEdit");
    ASSERT_EQ(focusName(), "Text4");
    type("1");
    EXPECT_EQ(text(purchase, "Text1"), "5");
    EXPECT_EQ(text(purchase, "Text9"), "INV-7");
    EXPECT_EQ(gridRows(purchase), Rows({"2 AMOX A9 6 0 240.00", "1 PARA L1 10 2 760.00"}));
    EXPECT_EQ(label(purchase, "lblSaved"), "N");
    // Row 2 is now PARA. 8 packs at 80 = 640, less 5 % = 608, so the card comes to 608 + 240 =
    // 848.00.
    doubleClickRow(purchase, 2);
    keep(3);
    type("8");
    keep(2);
    messages.answer({true});
    click(purchase, "cmdSave");
    EXPECT_EQ(messageTexts(), Rows{"Accounts: Do you want to save these records?"});
    // Still one header row, so the edit replaced card 1 rather than adding a card, and the batch
    // now holds 8 + 2 = 10.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PurchM"), Rows{"1"});
    EXPECT_EQ(rows("SELECT Qty FROM BatchExpiry WHERE Code = 'PARA' AND Batch = 'L1'"), Rows{"10"});
    // 848.00 replaces the earlier 1000.00 rather than adding to it.
    EXPECT_EQ(text(purchase, "Text3"), "848.00");

    ui::Screen* giveBack = screens->open("frmPurchRet");
    EXPECT_EQ(giveBack->windowTitle(), "Purchase Return");
    EXPECT_EQ(label(giveBack, "lblTitle"), "PURCHASE  RETURN");
    Child<QRadioButton>(giveBack, "optDebit")->click();
    Child<QLineEdit>(giveBack, "Text1")->setFocus();
    type("5");
    // One Enter passes the box after the supplier.
    keep(1);
    ASSERT_EQ(focusName(), "txtCode");
    type("PARA");
    EXPECT_EQ(text(giveBack, "txtBatch"), "L1") << "the oldest batch with packs";
    keep(1);
    ASSERT_EQ(focusName(), "txtRetail") << "a return has no expiry to pick";
    keep(3);
    // 11 packs is more than the 10 in L1, so the line is refused and focus stays on Qty.
    type("11");
    EXPECT_EQ(messageTexts(),
              Rows{"Less Qty: The given Batch of item has Qty : 10. Please re-verify and try again."});
    ASSERT_EQ(focusName(), "txtQty");
    // Selects the refused 11 so the next typing replaces it.
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    type("3");
    keep(2);
    // 3 packs at 80 = 240, less the card's 5 % = 228.00.
    EXPECT_EQ(gridRows(giveBack), Rows({"1 PARA L1 3 0 228.00"})) << "the discount the card was bought at";
    messages.answer({true});
    click(giveBack, "cmdSave");
    EXPECT_EQ(messageTexts(), Rows{"Accounts: Do you want to save these records?"});
    EXPECT_EQ(rows("SELECT Code, Batch, Qty, CAST(Net * 100 AS INTEGER) FROM PReturn WHERE Crd = 1"),
              Rows{"PARA | L1 | 3 | 22800"});
    // 10 − 3 = 7 packs left in the batch.
    EXPECT_EQ(rows("SELECT Qty FROM BatchExpiry WHERE Code = 'PARA' AND Batch = 'L1'"), Rows{"7"});
    // LOC 1 is the purchase with no return amount, LOC 2 the return of 228.00.
    EXPECT_EQ(rows("SELECT LOC, CAST(Ret * 100 AS INTEGER) FROM SuppAcc WHERE SID = 5 ORDER BY LOC"),
              Rows({"1 | 0", "2 | 22800"}));
    // 848.00 − 228.00 = 620.00.
    EXPECT_EQ(text(giveBack, "Text3"), "620.00");

    click(giveBack, "cmdPrint");
    printed = printedLines("rptPurchRet");
    for (const char* expected : {"Purchase Return", "Supplier : 5 / O'Neil Traders Card No : 1",
                                 "1 PARA Paracetamol 80.00 3 0 5.00 0.00 228.00", "Total 228.00"})
        EXPECT_TRUE(printed.contains(expected)) << expected << "\n" << printed.join("\n").toStdString();
}

// The supplier and item search panels, an unknown item, and the lines of a screen closed before
// saving brought back with their supplier.
TEST_P(PurchaseScreensTest, SearchPanelsAndRestoreUnsaved) {
    // A second supplier whose name also matches "o'neil"; the doubled quote is SQL escaping.
    session().Execute(
        "INSERT INTO Supplier (SID, Name, Address, Balance) VALUES (6, 'O''Neil Pharma', 'Quay', 0)");
    // With PARA renamed, the search "A" matches two item names.
    session().Execute("UPDATE Stock SET Name = 'Amoxicillin' WHERE Code = 'PARA'");
    ui::Screen* purchase = screens->open("frmPurch");
    Child<QLineEdit>(purchase, "Text1")->setFocus();
    // A name instead of a code opens the supplier panel; the lower-case search still finds both
    // suppliers.
    type("o'neil");
    ASSERT_TRUE(Child<QWidget>(purchase, "fraSupplier")->isVisible());
    auto* suppliers = Child<QTableWidget>(purchase, "grdSupplier");
    ASSERT_EQ(suppliers->rowCount(), 2);
    ASSERT_EQ(focusName(), "grdSupplier");
    // Down then Enter picks O'Neil Traders, hides the panel and moves focus to txtCode.
    QTest::keyClick(suppliers, Qt::Key_Down);
    QTest::keyClick(suppliers, Qt::Key_Return);
    EXPECT_FALSE(Child<QWidget>(purchase, "fraSupplier")->isVisible());
    EXPECT_EQ(text(purchase, "Text2"), "O'Neil Traders");
    ASSERT_EQ(focusName(), "txtCode");

    // An unknown code shows the New Item message and keeps focus in the code box, where Ctrl+A
    // selects ZZ so "A" replaces it.
    type("ZZ");
    EXPECT_EQ(messageTexts(), Rows{"New Item: Item Not found. Please add the item in stock card first."});
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    type("A");
    ASSERT_EQ(focusName(), "fraItemName") << "Amoxicillin and Amoxil both match";
    EXPECT_EQ(Child<QTableWidget>(purchase, "DGp2")->rowCount(), 2);
    // End moves the cursor past the selected "A" so "moxil" is appended, and "Amoxil" then matches
    // only one row.
    QTest::keyClick(focused(), Qt::Key_End);
    QTest::keyClicks(focused(), "moxil");
    EXPECT_EQ(Child<QTableWidget>(purchase, "DGp2")->rowCount(), 1);
    // Two Enters pick the only row, fill txtName and move focus to the batch.
    type("");
    type("");
    EXPECT_EQ(text(purchase, "txtName"), "Amoxil");
    ASSERT_EQ(focusName(), "txtBatch");
    type("A9");
    // Keeps the expiry, retail, CDisc and TP; with no CDisc typed the TP stays 50, so 4 × 50 =
    // 200.00.
    keep(4);
    ASSERT_EQ(focusName(), "txtQty");
    type("4");
    keep(2);
    EXPECT_EQ(gridRows(purchase), Rows{"1 AMOX A9 4 0 200.00"});
    // Closed without saving, so the line is left unsaved.
    purchase->close();

    // A fresh screen starts empty; with an empty card Restore loads the unsaved line and its
    // supplier without asking.
    purchase = screens->open("frmPurch");
    EXPECT_EQ(gridRows(purchase), Rows{});
    click(purchase, "cmdRestore");
    EXPECT_EQ(messageTexts(), Rows{}) << "an empty card is not asked about";
    EXPECT_EQ(gridRows(purchase), Rows{"1 AMOX A9 4 0 200.00"});
    EXPECT_EQ(text(purchase, "Text2"), "O'Neil Traders");
    // Once the card has lines Restore asks first; the No answer leaves the grid as it was.
    messages.answer({false});
    click(purchase, "cmdRestore");
    EXPECT_EQ(messageTexts(),
              Rows{"Not Saved: The current Purchase is not saved. Do you want to load unsaved Purchase?"});
    EXPECT_EQ(gridRows(purchase), Rows{"1 AMOX A9 4 0 200.00"});
}

MEDVALE_ON_BOTH_BACKENDS(PurchaseScreensTest);

} // namespace
} // namespace medvale::test
