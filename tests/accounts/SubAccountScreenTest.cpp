/*
 * Drives the sub-account screen frmSubAcc through its widgets: choosing a title, typing an item,
 * saving, clearing, picking a grid row by double click, searching and printing. Results are
 * checked in the SubAccounts table, the item grid, the shown messages and the rptGenExp report.
 * The message log is never cleared, so a count still at 1 after the later saves shows that only
 * the first, refused save raised a message.
 */
#include "AccountsScreenTest.h"
#include "ui/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QTest>

namespace medvale::test {
namespace {

using Rows = std::vector<std::string>;

class SubAccountScreenTest : public AccountsScreenTest {
protected:
    // The grid's data rows: AccTID, SNO, Expression, LDef.
    static Rows itemRows(const ui::FlexGrid* grid) {
        // Reads from the first row after the fixed rows and leaves column 4 out.
        Rows result;
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
            result.push_back(QStringList{grid->TextMatrix(row, 1), grid->TextMatrix(row, 2),
                                         grid->TextMatrix(row, 3), grid->TextMatrix(row, 5)}
                                 .join(" | ")
                                 .toStdString());
        return result;
    }
};

// A general charge typed, refused with charges of 0, saved as a default charge, saved again with a new
// price (the same item changes), picked from the grid, found by the search and printed.
TEST_P(SubAccountScreenTest, KeepsTheGeneralChargesAndPrintsThem) {
    session().Execute(
        "INSERT INTO SubAccounts (ACCTID, SNO, ExpName, Amount, LDef) VALUES (1, 1, 'CHEST', 900, 0)");
    ui::Screen* screen = screens->open("frmSubAcc");
    EXPECT_EQ(screen->windowTitle(), "Manage Sub Accouts");
    auto* title = Child<QComboBox>(screen, "cmbAccTitle");
    auto* id = Child<QLineEdit>(screen, "txtID");
    auto* name = Child<QLineEdit>(screen, "txtName");
    auto* charges = Child<QLineEdit>(screen, "txtCharges");
    auto* byDefault = Child<QCheckBox>(screen, "chkLoadByDefault");
    auto* grid = Child<ui::FlexGrid>(screen, "GridItems");
    // The form opens on title 1 and proposes 2, since title 1 already holds item 1; the default
    // checkbox is hidden, and LDef 0 shows as False.
    EXPECT_EQ(title->currentText(), "1     X-RAY LIST");
    EXPECT_EQ(id->text(), "2");
    EXPECT_TRUE(byDefault->isHidden());
    EXPECT_EQ(itemRows(grid), Rows{"1 | 1 | CHEST | False"});

    // Index 2 is title 3, which has no items, so numbering starts at 1, the default checkbox is
    // shown and charges start at "0".
    title->setCurrentIndex(2);
    EXPECT_EQ(id->text(), "1") << "numbered within the title";
    EXPECT_FALSE(byDefault->isHidden());
    EXPECT_EQ(charges->text(), "0");
    QTest::keyClicks(name, "Dr. O'Neil's card");
    // Charges of 0 are refused with the Amount notice.
    click(screen, "cmdSave");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Amount");
    EXPECT_EQ(messages.shown()[0].text, "Enter the Box please");

    charges->clear();
    // The letter is dropped as it is typed, so "1x50" becomes 150.
    QTest::keyClicks(charges, "1x50");
    EXPECT_EQ(charges->text(), "150") << "digits only";
    byDefault->setChecked(true);
    // The first save adds item 1; the second, after the charges change to 175, changes that same
    // item, so a single row with LDef 1 remains.
    click(screen, "cmdSave");
    charges->setText("175");
    click(screen, "cmdSave");
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(rows("SELECT ACCTID, SNO, ExpName, LDef FROM SubAccounts WHERE ACCTID = 3"),
              Rows{"3 | 1 | Dr. O'Neil's card | 1"});
    EXPECT_EQ(itemRows(grid), Rows{"3 | 1 | Dr. O'Neil's card | True"});

    click(screen, "cmdClear");
    EXPECT_EQ(id->text(), "2");
    EXPECT_TRUE(name->text().isEmpty());
    grid->setCurrentCell(1, 3);
    // A double click on row 1 fills the form, with the id shown as the number, padding and
    // "General Expenses".
    emit grid->cellDoubleClicked(1, 3);
    EXPECT_EQ(id->text(), "1     General Expenses");
    EXPECT_EQ(name->text(), "Dr. O'Neil's card");
    EXPECT_EQ(charges->text(), "175");
    EXPECT_TRUE(byDefault->isChecked());

    // A search text containing a quote still finds the item, and the grid keeps 2 rows.
    QTest::keyClicks(Child<QLineEdit>(screen, "txtSearch"), "'s c");
    EXPECT_EQ(grid->Rows(), 2);
    click(screen, "cmdReport");
    EXPECT_EQ(shownReport("rptGenExp"), Rows{"3 | 1 | Dr. O'Neil's card | 175.00"});
}

MEDVALE_ON_BOTH_BACKENDS(SubAccountScreenTest);

} // namespace
} // namespace medvale::test
