/*
 * Drives the supplier accounts screen through one entry of two ledger lines. The first line is
 * typed by its code and the second is picked through the F1 search. The entry is then saved, paged
 * back to, and supplier 1's ledger is printed to a PDF. SetUp seeds two suppliers and one credit
 * purchase as entry 1, so the screen opens on entry 2 with supplier 1's previous balance at 1000.
 * The helpers edit a cell, read a line's visible columns and report the current cell, while the
 * fixture answers and records message boxes.
 */
#include "AccountsScreenTest.h"
#include "accounts/SupplierAccounts.h"
#include "accounts/SupplierLedgerGrid.h"
#include "support/PdfText.h"
#include "support/ScreenChecks.h"
#include "ui/report/ReportPreview.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace medvale::test {
namespace {

using accounts::SupplierLedgerGrid;
using Grid = SupplierLedgerGrid;

class SupplierLedgerScreenTest : public AccountsScreenTest {
protected:
    void SetUp() override {
        AccountsScreenTest::SetUp();
        // A skipped backend or a failed base setup leaves no session to seed, so nothing below
        // runs.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Both suppliers start at a zero balance; supplier 2 gets no entries, so its previous
        // balance on the screen stays 0.
        session().Execute(
            "INSERT INTO Supplier (SID, Name, Address, Balance) VALUES (?, ?, ?, 0), (?, ?, ?, 0)",
            {1, "Al-Noor Distributors", "Lahore", 2, "Mehran Pharma", "Karachi"});
        // A purchase on credit, entry 1, as the purchase screen writes it.
        session().Execute(
            "INSERT INTO SuppAcc (SNO, SID, Dat, Entry, RefNo, LOC, BillTot, Credit, debit, Ret)"
            " VALUES (1, 1, ?, 1, '31', 1, 1000, 0, 0, 0)",
            {clock().today().addDays(-3)});
        // The stored balance is recomputed from the purchase row, so the previous balance the
        // screen shows for supplier 1 is expected to be the 1000 bill total.
        accounts::SupplierAccounts(session()).RecomputeSupplierBalance(1);
    }
    // Types into a cell's editor and ends it with Enter.
    static void typeInto(Grid* grid, int row, int column, const QString& text) {
        grid->setCurrentCell(row, column);
        grid->editItem(grid->item(row, column));
        // The editor is looked for among the viewport's visible line edits; if several are
        // visible, the last one found is used.
        QLineEdit* editor = nullptr;
        for (auto* open : grid->viewport()->findChildren<QLineEdit*>())
            if (!open->isHidden())
                editor = open;
        // A failed ASSERT here returns from this helper only, not from the calling test.
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // Reads the eight columns the ledger checks compare, in screen order; the hidden date column
    // is left out.
    static QStringList line(const Grid* grid, int row) {
        QStringList texts;
        for (int column : {Grid::SNO, Grid::SID, Grid::Name, Grid::Details, Grid::PrevB, Grid::Credit,
                           Grid::Debit, Grid::Bal})
            texts << grid->item(row, column)->text();
        return texts;
    }
    static std::pair<int, int> cursor(const Grid* grid) {
        return {grid->currentRow(), grid->currentColumn()};
    }
};

TEST_P(SupplierLedgerScreenTest, AnEntryForTwoSuppliersIsSavedPagedBackToAndPrinted) {
    ui::Screen* screen = screens->open("frmSuppAcc");
    EXPECT_EQ(screen->windowTitle(), "Supplier Accounts");
    EXPECT_TRUE(UncaptionedInputs(*screen).isEmpty()) << UncaptionedInputs(*screen).join(", ").toStdString();
    auto* entryNo = Child<QLineEdit>(screen, "txtEntry");
    // Entry 1 already exists from SetUp, so the next free entry number is 2.
    EXPECT_EQ(entryNo->text(), "2");
    auto* grid = Child<Grid>(screen, "grdLines");
    // The grid offers a fixed 100 blank lines and keeps the date column hidden.
    ASSERT_EQ(grid->rowCount(), 100);
    EXPECT_TRUE(grid->isColumnHidden(Grid::Dat));

    // Line 1 by its code, typed: SID, Details, Paid, then Enter in Received completes it.
    typeInto(grid, 0, Grid::SID, "1x");
    // The trailing letter in the typed code still resolves supplier 1, and the cursor moves on to
    // Details.
    EXPECT_EQ(grid->item(0, Grid::Name)->text(), "Al-Noor Distributors");
    EXPECT_EQ(cursor(grid), std::pair(0, int(Grid::Details)));
    typeInto(grid, 0, Grid::Details, "Ali's cheque");
    EXPECT_EQ(cursor(grid), std::pair(0, int(Grid::Credit)));
    typeInto(grid, 0, Grid::Credit, "400");
    EXPECT_EQ(cursor(grid), std::pair(0, int(Grid::Debit)));
    // Enter in the Received (Debit) column completes the line even when blank: 1000 previous - 400
    // paid + 0 received gives a balance of 600, and the cursor goes to the next line's code.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(line(grid, 0),
              QStringList({"1", "1", "Al-Noor Distributors", "Ali's cheque", "1000", "400", "0", "600"}));
    EXPECT_EQ(cursor(grid), std::pair(1, int(Grid::SID)));

    // Line 2 through the F1 search, which never lists the catch-all supplier.
    QTest::keyClick(grid, Qt::Key_F1);
    auto* name = Child<QLineEdit>(screen, "txtName");
    auto* search = Child<QWidget>(screen, "fraSearch");
    // F1 opens the search frame listing both suppliers; typing "meh" narrows it to supplier 2
    // alone.
    ASSERT_FALSE(search->isHidden());
    auto* found = Child<QTableWidget>(screen, "grdSearch");
    EXPECT_EQ(found->rowCount(), 2);
    QTest::keyClicks(name, "meh");
    ASSERT_EQ(found->rowCount(), 1);
    // Enter in the name box moves to the results, and Enter there picks the row, closes the search
    // and puts the cursor in Details.
    QTest::keyClick(name, Qt::Key_Return);
    QTest::keyClick(found, Qt::Key_Return);
    EXPECT_TRUE(search->isHidden());
    EXPECT_EQ(cursor(grid), std::pair(1, int(Grid::Details)));
    // Three Enters pass through blank Details, Paid and Received; with both amounts blank, exactly
    // one message is shown and the cursor returns to Paid.
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(messages.shown().size(), 1u) << "Received and Paid both blank";
    EXPECT_EQ(messages.shown().at(0).text, "Enter Amount   please");
    messages.clear();
    EXPECT_EQ(cursor(grid), std::pair(1, int(Grid::Credit)));
    // Supplier 2 starts from 0, so receiving 50 gives 0 - 0 + 50 = 50, and the Details left blank
    // is expected to read the adjustment text.
    typeInto(grid, 1, Grid::Debit, "50");
    EXPECT_EQ(line(grid, 1),
              QStringList({"2", "2", "Mehran Pharma", "Opening Bal Adjustment", "0", "0", "50", "50"}));
    // The total labels sum each column over both lines: 400 paid and 50 received.
    EXPECT_EQ(Child<QLabel>(screen, "lblPaid")->text(), "400");
    EXPECT_EQ(Child<QLabel>(screen, "lblReceived")->text(), "50");

    // The confirmation is answered yes, so the save goes ahead and reports success; Save is then
    // disabled.
    messages.answer({true});
    click(screen, "cmdSave");
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].text, "Do you want to save these records?");
    EXPECT_EQ(messages.shown()[1].text, "Record Saved");
    messages.clear();
    EXPECT_FALSE(Child<QPushButton>(screen, "cmdSave")->isEnabled());

    // Clearing moves to entry 3, the next unused number after the save; Edit then Prev loads entry
    // 2 back with both lines as saved and Save enabled again.
    click(screen, "cmdClear");
    EXPECT_EQ(entryNo->text(), "3");
    EXPECT_EQ(grid->item(0, Grid::SID)->text(), "");
    click(screen, "cmdEdit");
    click(screen, "cmdPrev");
    EXPECT_EQ(entryNo->text(), "2");
    EXPECT_EQ(line(grid, 0),
              QStringList({"1", "1", "Al-Noor Distributors", "Ali's cheque", "1000", "400", "0", "600"}));
    EXPECT_EQ(grid->item(1, Grid::Name)->text(), "Mehran Pharma");
    EXPECT_TRUE(Child<QPushButton>(screen, "cmdSave")->isEnabled());

    // The current row picks supplier 1 for the ledger report, whose PDF must carry that supplier's
    // header, the payment line once and the 600 balance once; no message may appear along the way.
    grid->setCurrentCell(0, Grid::SID);
    click(screen, "cmdReport");
    EXPECT_EQ(shownReport("PartyDetail").size(), 2u);
    auto* preview = qobject_cast<ui::report::ReportPreview*>(workArea.activeSubWindow()->widget());
    ASSERT_NE(preview, nullptr);
    QTemporaryDir folder;
    ASSERT_TRUE(preview->saveAsPdf(folder.filePath("ledger.pdf")));
    const QStringList pdf = PdfTextLines(folder.filePath("ledger.pdf"));
    EXPECT_TRUE(pdf.contains("Supplier : 1 / Al-Noor Distributors")) << pdf.join("\n").toStdString();
    EXPECT_TRUE(pdf.filter("Ali's cheque").size() == 1) << pdf.join("\n").toStdString();
    EXPECT_TRUE(pdf.filter("Rs : 600.00").size() == 1) << pdf.join("\n").toStdString();
    EXPECT_TRUE(messages.shown().empty());
}

MEDVALE_ON_BOTH_BACKENDS(SupplierLedgerScreenTest);

} // namespace
} // namespace medvale::test
