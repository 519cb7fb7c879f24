/*
 * Drives the expense screen through its widgets as a user would, then checks the results in the
 * Exp and ExpHead tables, the screen's grids and labels, the shown messages and the printed
 * report. Each test seeds the head table with session().Execute, or leaves it empty, opens frmExp
 * through screens->open and clicks buttons by object name, so the screen's own save, list, delete
 * and report paths do the work. The helpers only read back what those paths produced.
 * shownMessageIs clears the message log after each check, so a later empty() check sees only
 * messages raised since then.
 */
#include "AccountsScreenTest.h"
#include "support/ScreenChecks.h"
#include "ui/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest/QTest>

namespace medvale::test {
namespace {

using Rows = std::vector<std::string>;

class ExpenseScreenTest : public AccountsScreenTest {
protected:
    // Amount is cast to an integer so a stored 1500 compares as the text "1500", whatever decimal
    // form the column holds.
    Rows expenses() {
        return rows(
            "SELECT SNO, Dat, EHd, HName, Details, CAST(Amount AS INTEGER), UID FROM Exp ORDER BY SNO");
    }
    // Collects the texts of one row from column 1 to the last column, so column 0 is never part of
    // a comparison.
    static QStringList gridRow(const ui::FlexGrid* grid, int row) {
        QStringList texts;
        for (int column = 1; column < grid->Cols(); ++column)
            texts << grid->TextMatrix(row, column);
        return texts;
    }
    // What the named label of the report header shows in the report on screen.
    QString reportLabel(const QString& label, const QString& section = "Section4") {
        // Only works once cmdReport has opened a preview in the active sub-window; for any other
        // widget qobject_cast gives null.
        auto* preview = qobject_cast<ui::report::ReportPreview*>(workArea.activeSubWindow()->widget());
        const auto& report = static_cast<const ui::report::ReportDocument&>(preview->document());
        // The label's text pieces are joined with no separator.
        return report.texts(section, label).join("");
    }
    // Opens the cell's editor, as a double click does.
    static QLineEdit* typeInto(QTableWidget* grid, int row, int column) {
        grid->setCurrentCell(row, column);
        grid->editItem(grid->item(row, column));
        // Takes the first editor that is not hidden, so hidden line edits elsewhere in the
        // viewport are passed over; if none is found, the test is marked failed and null is
        // returned.
        for (auto* editor : grid->viewport()->findChildren<QLineEdit*>())
            if (!editor->isHidden())
                return editor;
        ADD_FAILURE() << "no editor opened";
        return nullptr;
    }
    void shownMessageIs(const QString& title, const QString& text) {
        // ASSERT_EQ only returns from this helper, so the calling test carries on after a failure
        // here.
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].title, title);
        EXPECT_EQ(messages.shown()[0].text, text);
        // Clearing the log lets the next check start from no messages.
        messages.clear();
    }
};

TEST_P(ExpenseScreenTest, TypedExpenseIsSavedListedTotalledAndPrinted) {
    session().Execute("INSERT INTO ExpHead (EHd, HName) VALUES (7, 'Tea'), (12, 'Rent')");
    ui::Screen* screen = screens->open("frmExp");
    EXPECT_EQ(screen->windowTitle(), "Expenses Details");
    // Every input must have a caption; on failure the joined list names the inputs that lack one.
    EXPECT_TRUE(UncaptionedInputs(*screen).isEmpty()) << UncaptionedInputs(*screen).join(", ").toStdString();
    // The screen shows the test clock's today, and the From date starts on the first day of that
    // month.
    EXPECT_EQ(Child<QLabel>(screen, "lblToday")->text(), "Dec 13,2026");
    EXPECT_EQ(Child<QDateEdit>(screen, "dtpFromDate")->date(), QDate(2026, 12, 1));
    // With no expenses stored yet, the proposed serial is 1.
    EXPECT_EQ(Child<QLineEdit>(screen, "txtSNO")->text(), "1");

    auto* head = Child<QComboBox>(screen, "cmbHead");
    // Each head becomes one combo item, written as its number, padding, then its name; index 1
    // holds head 12.
    ASSERT_EQ(head->count(), 2);
    EXPECT_EQ(head->itemText(1), "12      Rent");
    head->setCurrentIndex(1);
    // The apostrophes in the details must reach the database unchanged.
    QTest::keyClicks(Child<QPlainTextEdit>(screen, "txtDetails"), "Dr. O'Neil's room");
    auto* amount = Child<QLineEdit>(screen, "txtAmount");
    // The letter is refused as it is typed, so "15a00" leaves 1500 in the field.
    QTest::keyClicks(amount, "15a00");
    EXPECT_EQ(amount->text(), "1500");
    // Two saves with no Clear between them leave a single row: the second save updates serial 1
    // instead of adding serial 2, and neither save shows a message.
    click(screen, "cmdSave");
    click(screen, "cmdSave");
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(expenses(), Rows({"1 | 2026-12-13 | 12 | Rent | Dr. O'Neil's room | 1500 | 0"}))
        << "the second save changes the same row";
    auto* grid = Child<ui::FlexGrid>(screen, "grdExpenses");
    ASSERT_EQ(grid->Rows(), 2);
    // The expense grid writes the date as day, month name and four-digit year, unlike the search
    // grid below, and lblTotal is the sum of the listed amounts.
    EXPECT_EQ(gridRow(grid, 1), QStringList({"1", "13-Dec-2026", "12", "Rent", "Dr. O'Neil's room", "1500"}));
    EXPECT_EQ(Child<QLabel>(screen, "lblTotal")->text(), "1500");

    // Clear proposes the next serial, one past the largest stored (2 here), and empties the
    // amount.
    click(screen, "cmdClear");
    EXPECT_EQ(Child<QLineEdit>(screen, "txtSNO")->text(), "2");
    EXPECT_EQ(amount->text(), "");
    // With empty details the save is refused by the details check, and nothing is written.
    click(screen, "cmdSave");
    shownMessageIs("Exp", "Enter Details Please");

    // cmdPrint switches to tab 1, where the list and the report filters are.
    click(screen, "cmdPrint");
    auto* tabs = Child<QTabWidget>(screen, "SSTab1");
    EXPECT_EQ(tabs->currentIndex(), 1);
    // The search grid has a seventh column for UID and writes the date as day/month/two-digit
    // year.
    click(screen, "cmdShowList");
    auto* found = Child<ui::FlexGrid>(screen, "grdSearch");
    ASSERT_EQ(found->Rows(), 2);
    EXPECT_EQ(gridRow(found, 1),
              QStringList({"1", "13/12/26", "12", "Rent", "Dr. O'Neil's room", "1500", "0"}));
    EXPECT_EQ(Child<QLabel>(screen, "lblSearchTotal")->text(), "1500");

    // In the report the amount gets a thousands separator, UID 0 shows as "admin", and each header
    // label reads All while its filter is off.
    click(screen, "cmdReport");
    EXPECT_EQ(shownReport("rptExp"), Rows({"1 | 13/12/26 | 12 | Rent | Dr. O'Neil's room | 1,500 | admin"}));
    EXPECT_EQ(reportLabel("Label1"), "Date  : All");
    EXPECT_EQ(reportLabel("Label2"), "Exp. Head  : All");
    EXPECT_EQ(reportLabel("Label3"), "User Name : All");
    EXPECT_EQ(reportLabel("Label13", "Section5"), "Total : 1,500");

    // Ticking chkHead with cmbHeads at index 0 limits the report to head 7, under which nothing
    // was saved.
    Child<QCheckBox>(screen, "chkHead")->setChecked(true);
    Child<QComboBox>(screen, "cmbHeads")->setCurrentIndex(0);
    click(screen, "cmdReport");
    // An empty result still opens the report, with a total of 0 and no message.
    EXPECT_TRUE(shownReport("rptExp").empty()) << "no expense under head 7";
    EXPECT_EQ(reportLabel("Label13", "Section5"), "Total : 0");
    EXPECT_EQ(reportLabel("Label2"), "Exp. Head  : 7      Tea");
    EXPECT_TRUE(messages.shown().empty());
}

TEST_P(ExpenseScreenTest, ExpenseChosenInTheGridIsChangedThenDeleted) {
    session().Execute("INSERT INTO ExpHead (EHd, HName) VALUES (7, 'Tea'), (12, 'Rent')");
    // Two stored expenses under different heads; on opening, the screen totals them as 1500 + 40 =
    // 1540.
    session().Execute("INSERT INTO Exp (SNO, Dat, EHd, HName, Details, Amount, UID) VALUES"
                      " (1, ?, 12, 'Rent', 'December', 1500, 0), (2, ?, 7, 'Tea', 'Milk', 40, 0)",
                      {QDate(2026, 12, 2), QDate(2026, 12, 3)});
    ui::Screen* screen = screens->open("frmExp");
    EXPECT_EQ(Child<QLabel>(screen, "lblTotal")->text(), "1540");
    auto* grid = Child<ui::FlexGrid>(screen, "grdExpenses");
    // Row 2 is the second data row, serial 2; a cell in column 4 is enough to choose the row.
    grid->setCurrentCell(2, 4);
    // Edit copies the chosen row into the form: serial, date, head text, details and amount.
    click(screen, "cmdEdit");
    EXPECT_EQ(Child<QLineEdit>(screen, "txtSNO")->text(), "2");
    EXPECT_EQ(Child<QDateEdit>(screen, "dtpDate")->date(), QDate(2026, 12, 3));
    EXPECT_EQ(Child<QComboBox>(screen, "cmbHead")->currentText(), "7      Tea");
    EXPECT_EQ(Child<QPlainTextEdit>(screen, "txtDetails")->toPlainText(), "Milk");
    auto* amount = Child<QLineEdit>(screen, "txtAmount");
    EXPECT_EQ(amount->text(), "40");
    // Saving the edited form updates serial 2 in place, and the total becomes 1500 + 45 = 1545.
    amount->setText("45");
    click(screen, "cmdSave");
    EXPECT_EQ(expenses(), Rows({"1 | 2026-12-02 | 12 | Rent | December | 1500 | 0",
                                "2 | 2026-12-03 | 7 | Tea | Milk | 45 | 0"}));
    EXPECT_EQ(Child<QLabel>(screen, "lblTotal")->text(), "1545");

    // The confirmation is scripted to answer yes, even though its preselected answer is No.
    messages.answer({true});
    click(screen, "cmdDelete");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Are you sure to delete this record?");
    EXPECT_EQ(messages.shown()[0].preselected, ui::DefaultAnswer::No);
    EXPECT_EQ(expenses(), Rows({"1 | 2026-12-02 | 12 | Rent | December | 1500 | 0"}));
    // After the delete the grid has 2 rows and the proposed serial is again 2, one past the
    // largest serial left.
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(Child<QLineEdit>(screen, "txtSNO")->text(), "2") << "the next number proposed";
}

// Without heads a save sends the user to the head grid, whose rows are written as they are left;
// a refused row keeps the focus and is not written.
TEST_P(ExpenseScreenTest, HeadGridWritesRowsAsTheyAreLeftAndRefusesBadOnes) {
    // No heads are seeded here, so the first save has no head to use.
    ui::Screen* screen = screens->open("frmExp");
    QTest::keyClicks(Child<QPlainTextEdit>(screen, "txtDetails"), "Fuel");
    QTest::keyClicks(Child<QLineEdit>(screen, "txtAmount"), "90");
    // The save is refused for the missing head, and tab 2 opens on the head grid with one blank
    // row already current.
    click(screen, "cmdSave");
    shownMessageIs("Exp", "Enter expense head Please");
    auto* tabs = Child<QTabWidget>(screen, "SSTab1");
    EXPECT_EQ(tabs->currentIndex(), 2);

    auto* heads = Child<QTableWidget>(screen, "grdHeads");
    ASSERT_EQ(heads->rowCount(), 1) << "the new row";
    EXPECT_EQ(heads->currentRow(), 0);
    // Setting the item texts directly and then leaving the tab is what writes row 0; no message is
    // shown.
    heads->item(0, 0)->setText("12");
    heads->item(0, 1)->setText("Rent");
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(rows("SELECT EHd, HName FROM ExpHead"), Rows({"12 | Rent"}));

    // Coming back to the tab appends a new blank row, row 1, and makes it current.
    tabs->setCurrentIndex(2);
    ASSERT_EQ(heads->rowCount(), 2);
    EXPECT_EQ(heads->currentRow(), 1);
    heads->item(1, 1)->setText("Fuel");
    // Head number 12 is typed through a real cell editor; moving the current cell to row 0 leaves
    // row 1, and the duplicate is refused with the focus kept on row 1.
    QTest::keyClicks(typeInto(heads, 1, 0), "12");
    heads->setCurrentCell(0, 1);
    shownMessageIs("Expense Head", "Head number 12 is already used by Rent.");
    EXPECT_EQ(heads->currentRow(), 1);
    // Leaving the tab checks the same row again, shows the same notice and undoes the tab switch.
    tabs->setCurrentIndex(0);
    shownMessageIs("Expense Head", "Head number 12 is already used by Rent.");
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(heads->item(1, 1)->text(), "Fuel") << "the typed row stays to be mended";
    EXPECT_EQ(rows("SELECT EHd, HName FROM ExpHead"), Rows({"12 | Rent"}));

    // Replacing the editor's text with 30 makes the row valid, so leaving the tab now writes it.
    QLineEdit* editor = typeInto(heads, 1, 0);
    editor->selectAll();
    QTest::keyClicks(editor, "30");
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(rows("SELECT EHd, HName FROM ExpHead ORDER BY EHd"), Rows({"12 | Rent", "30 | Fuel"}));
    // The expense head combo is reloaded with both heads, and index 1 is head 30.
    auto* head = Child<QComboBox>(screen, "cmbHead");
    ASSERT_EQ(head->count(), 2);
    head->setCurrentIndex(1);
    // The details and amount typed before the first refusal are still in the form, so this save
    // goes through under head 30.
    click(screen, "cmdSave");
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(expenses(), Rows({"1 | 2026-12-13 | 30 | Fuel | Fuel | 90 | 0"}));
}

MEDVALE_ON_BOTH_BACKENDS(ExpenseScreenTest);

} // namespace
} // namespace medvale::test
