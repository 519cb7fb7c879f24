/*
 * Drives the reception screen's charge tabs through real widgets: special diagnostics on tab 2,
 * general charges on tab 3, and the detail report opened from a special diagnostic. SetUp saves a
 * new patient visit through the screen, so both tabs are enabled and an MR number exists. press
 * clears the recorded messages and queues answers before each click, so every expectation lists
 * exactly the messages that one click showed. The test then compares grids, totals, saved PAccount
 * rows and the reports shown in the work area.
 */
#include "ReceptionScreenTest.h"
#include "support/ScreenChecks.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest/QTest>

namespace medvale::test {
namespace {

using Rows = std::vector<std::string>;

// The reception screen with a saved visit, the catalogue holding X-ray and general items.
class ChargeTabsScreenTest : public ReceptionScreenTest {
protected:
    // Each step depends on the one before: the catalogue and consultant must exist before the
    // screen opens, and the visit must be saved before the charge tabs unlock.
    void SetUp() override {
        ReceptionScreenTest::SetUp();
        // Stops if the base setup skipped or failed, so no later step runs on a missing database
        // or screen.
        if (IsSkipped() || HasFatalFailure())
            return;
        addDepartment(1, "GENERAL");
        addConsultant(1, "DR ONE", 1);
        // ACCTID 1 items appear on the special diagnostics grid as "X-Ray"; the SNO of the ACCTID
        // 3 items is the code typed on the general tab, for example 5 for DRESSING.
        session().Execute(
            "INSERT INTO SubAccounts (ACCTID, SNO, ExpName, Amount, LDef) VALUES"
            " (1, 1, 'CHEST X-RAY', 900, 0), (2, 1, 'ECHO', 2500, 0), (3, 5, 'DRESSING', 300, 0),"
            " (3, 6, 'DRESSING LARGE', 450, 0), (3, 7, 'DRIP', 150, 0)");
        screen = screens->open("frmPatient");
        // Typed in lower case; the detail report later shows the name as "ALI".
        QTest::keyClicks(Child<QLineEdit>(screen, "PatientName"), "ali");
        // Queues one Yes for the save below.
        messages.answer({true});
        click(screen, "cmdSave");
        // Read after the save so later queries can find this visit's PAccount rows.
        mrNumber = Child<QLineEdit>(screen, "MRNumber")->text();
    }

    QLineEdit* edit(const char* name) { return Child<QLineEdit>(screen, name); }
    QTableWidget* grid(const char* name) { return Child<QTableWidget>(screen, name); }

    // Clicks a button and returns the texts of the messages it showed.
    QStringList press(const QWidget* on, const char* button, std::initializer_list<bool> answers = {}) {
        // Drops the messages of earlier clicks, so only the ones this click showed are returned.
        messages.clear();
        // Answers are given in order to the questions the click shows; with none queued, the click
        // is expected to ask nothing.
        messages.answer(answers);
        click(on, button);
        QStringList texts;
        for (const ShownMessage& message : messages.shown())
            texts << message.text;
        return texts;
    }

    // Builds one string per grid row from the listed columns in the given order, joined with " |
    // ". Every listed cell is read, so each one must hold an item.
    static Rows GridRows(const QTableWidget* table, std::initializer_list<int> columns) {
        Rows rows;
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList cells;
            for (int column : columns)
                cells << table->item(row, column)->text();
            rows.push_back(cells.join(" | ").toStdString());
        }
        return rows;
    }

    // Set by SetUp; every test reads its controls through edit and grid.
    ui::Screen* screen = nullptr;
    QString mrNumber;
};

// On a saved visit: a special diagnostic added and saved; two general charges, one found through the
// search list, the first updated to a quantity of 3, the second deleted, the rest saved; the detail
// report of the special diagnostic takes a text that is saved and printed on the patient slip.
TEST_P(ChargeTabsScreenTest, ChargesAndTheirDetailReport) {
    auto* tabs = Child<QTabWidget>(screen, "SSTab1");
    // The later steps use both tabs, so the test stops here if either is still disabled.
    ASSERT_TRUE(tabs->isTabEnabled(2) && tabs->isTabEnabled(3)) << "a saved visit takes further charges";
    // Every input on both tabs must have a caption.
    EXPECT_EQ(UncaptionedInputs(*tabs->widget(2)), QStringList{});
    EXPECT_EQ(UncaptionedInputs(*tabs->widget(3)), QStringList{});

    tabs->setCurrentIndex(2);
    // Searching "chest" narrows the job list to the one X-ray row, which cmdAddJob then adds
    // without asking.
    QTest::keyClicks(edit("txtSearch"), "chest");
    ASSERT_EQ(grid("JobList")->rowCount(), 1);
    EXPECT_EQ(press(screen, "cmdAddJob"), QStringList{});
    // One row: type, name, rate, a zero column and a net of 900.
    EXPECT_EQ(GridRows(grid("SplGrid"), {1, 2, 3, 4, 5}), (Rows{"X-Ray | CHEST X-RAY | 900 | 0 | 900"}));
    EXPECT_EQ(edit("SplTotal")->text(), "900");
    EXPECT_EQ(press(screen, "cmdSaveJobs"), QStringList{"Saved successfully"});

    tabs->setCurrentIndex(3);
    // Typing code 5 and pressing Return loads the charge's name and rate, and the quantity drives
    // the net amount: 2 × 300 = 600.
    QTest::keyClicks(edit("txtCode"), "5");
    QTest::keyClick(edit("txtCode"), Qt::Key_Return);
    EXPECT_EQ(edit("txtChargesDetails")->text(), "DRESSING");
    EXPECT_EQ(edit("txtRate")->text(), "300");
    edit("txtQty")->setText("2");
    EXPECT_EQ(edit("txtNetAmount")->text(), "600");
    EXPECT_EQ(press(screen, "cmdAddCharge"), QStringList{});

    // A word instead of a code lists the matching names, DRESSING and DRESSING LARGE but not DRIP.
    // Return on row 1 picks the second one.
    edit("txtCode")->setText("dress");
    QTest::keyClick(edit("txtCode"), Qt::Key_Return);
    QTableWidget* found = grid("CodeList");
    ASSERT_EQ(found->rowCount(), 2);
    found->setCurrentCell(1, 0);
    QTest::keyClick(found, Qt::Key_Return);
    EXPECT_EQ(edit("txtChargesDetails")->text(), "DRESSING LARGE");
    EXPECT_EQ(press(screen, "cmdAddCharge"), QStringList{});
    // Columns read: serial, code, name, quantity and net.
    EXPECT_EQ(GridRows(grid("GenGrid"), {0, 2, 3, 6, 7}),
              (Rows{"1 | 5 | DRESSING | 2 | 600", "2 | 6 | DRESSING LARGE | 1 | 450"}));

    // Update loads the selected row back into the editors, and cmdAddCharge then replaces that row
    // rather than adding a new one: quantity 3 gives 900.
    grid("GenGrid")->setCurrentCell(0, 0);
    EXPECT_EQ(press(screen, "cmdUpdateCharge"), QStringList{});
    EXPECT_EQ(edit("txtQty")->text(), "2");
    edit("txtQty")->setText("3");
    EXPECT_EQ(press(screen, "cmdAddCharge"), QStringList{});
    grid("GenGrid")->setCurrentCell(1, 0);
    // Deleting asks for confirmation; the queued Yes removes DRESSING LARGE and leaves the total
    // at 900.
    EXPECT_EQ(press(screen, "cmdDeleteCharge", {true}),
              QStringList{"Do you want to delete the selected record?"});
    EXPECT_EQ(GridRows(grid("GenGrid"), {0, 2, 3, 6, 7}), (Rows{"1 | 5 | DRESSING | 3 | 900"}));
    EXPECT_EQ(edit("GenTotal")->text(), "900");
    EXPECT_EQ(press(screen, "cmdSaveCharges"), QStringList{"Saved"});
    // Save stays disabled once the charges are stored.
    EXPECT_FALSE(Child<QPushButton>(screen, "cmdSaveCharges")->isEnabled());

    // LOC 7 holds the saved special diagnostic and LOC 17 the general charges, one row each with
    // the updated quantity.
    EXPECT_EQ(rows("SELECT LOC, Details, Qty, CAST(AmtRec AS INTEGER) FROM PAccount WHERE PRNo = ? AND LOC "
                   "IN (7, 17)"
                   " ORDER BY SNO",
                   {mrNumber}),
              (Rows{"7 | CHEST X-RAY | 1 | 900", "17 | DRESSING | 3 | 900"}));
    EXPECT_EQ(edit("AccountsTotal")->text(), "2300") << "the accounts tab follows each save";

    // Each tab prints its receipt; the X-ray line counts the print.
    EXPECT_EQ(press(screen, "cmdPrintReceipt"), QStringList{});
    EXPECT_EQ(shownReport("rptParchi3"), (Rows{"DRESSING | 900 | 3"}));
    tabs->setCurrentIndex(2);
    // Printing and the detail button act on the selected SplGrid row, so a row is selected before
    // each of them.
    grid("SplGrid")->setCurrentCell(0, 2);
    EXPECT_EQ(press(screen, "cmdPrintJobs"), QStringList{});
    EXPECT_EQ(shownReport("rptSplDg"), (Rows{"CHEST X-RAY | 900"}));
    // The X-ray print is counted on its account row.
    EXPECT_EQ(rows("SELECT Prints FROM PAccount WHERE PRNo = ? AND LOC = 7", {mrNumber}), Rows{"1"});

    tabs->setCurrentIndex(2);
    grid("SplGrid")->setCurrentCell(0, 2);
    click(screen, "cmdAddDetails");
    // The detail report opens as its own screen, found by name and used through its own controls.
    ui::Screen* details = screens->find("frmDetailRep");
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(Child<QLabel>(details, "lblSPLD")->text(), "CHEST X-RAY");
    EXPECT_EQ(Child<QLabel>(details, "lblName")->text(), "ALI");
    EXPECT_EQ(Child<QLabel>(details, "lblPRNo")->text(), mrNumber);
    EXPECT_EQ(UncaptionedInputs(*details), QStringList{});
    auto* text = Child<QTextEdit>(details, "txtDetails");
    // Bold is switched on before typing, so the editor holds formatted text until it is saved.
    click(details, "cmdBold");
    QTest::keyClicks(text, "Both lungs clear, it's normal");
    EXPECT_TRUE(text->toHtml().contains("font-weight:700"));
    EXPECT_EQ(press(details, "cmdSave"), QStringList{});
    EXPECT_FALSE(text->toHtml().contains("font-weight:700")) << "kept as plain text";
    // The saved text is linked to its charge by the visit's PRNo and the account row's TmpRNDT.
    EXPECT_EQ(
        rows("SELECT SPlDetails.Details FROM SPlDetails INNER JOIN PAccount"
             " ON PAccount.PRNo = SPlDetails.PRNO AND PAccount.TmpRNDT = SPlDetails.TmpRNDT WHERE LOC = 7"),
        (Rows{"Both lungs clear, it's normal"}));

    EXPECT_EQ(press(details, "cmdReport"), QStringList{});
    // Printing shows the slip in the work area; Section1 carries the charge and its text, and
    // Section2 carries the patient.
    const ui::report::ReportDocument* slip = ShownReport(workArea, "rptParchi1");
    ASSERT_NE(slip, nullptr);
    EXPECT_EQ(slip->texts("Section1", "Label6"), QStringList{"CHEST X-RAY"});
    EXPECT_EQ(slip->texts("Section1", "Label8"), QStringList{"Both lungs clear, it's normal"});
    EXPECT_EQ(slip->texts("Section2", "LbName"), QStringList{"ALI"});
}

// Runs the screen test on both database backends.
MEDVALE_ON_BOTH_BACKENDS(ChargeTabsScreenTest);

} // namespace
} // namespace medvale::test
