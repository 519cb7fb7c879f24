/*
 * Drives the reception screen through the widgets a user touches: it registers a visit, books
 * tests on the "Lab Test" tab by code and through the search list, saves them, and checks the
 * grid, the totals and the database rows the save wrote. SetUp fills the department, consultant
 * and test catalogue before the screen opens. press clears the message log and queues the answers
 * before each click, so each call returns only that click's messages.
 */
#include "ReceptionScreenTest.h"
#include "support/ScreenChecks.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest/QTest>

namespace medvale::test {
namespace {

using Rows = std::vector<std::string>;

// The reception screen with a catalogue of three laboratory tests.
class LabTestTabScreenTest : public ReceptionScreenTest {
protected:
    void SetUp() override {
        ReceptionScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addDepartment(1, "GENERAL");
        addConsultant(1, "DR ONE", 1);
        // CBX has no catalogue price (NULL), unlike the other two, and both CBC and CBX start with
        // "CB", so a search for "cb" lists more than one test.
        session().Execute(
            "INSERT INTO TMain (SNO, Code, Name, Price, POP) VALUES (1, 'CBC', 'CBC', 500, 'A'),"
            " (2, 'ESR', 'ESR WESTERGREN', 300, 'C'), (3, 'CBX', 'CBA COUNT', NULL, 'C')");
        // The initial results given here ("12" for HB, "10" for ESR) are the ones that show up in
        // the LabTest rows after the save.
        session().Execute("INSERT INTO TDes (CODE, HSNO, DSNO, DES, RESULT) VALUES ('CBC', 1, 1, 'HB', '12'),"
                          " ('CBC', 1, 2, 'TLC', '.'), ('CBC', 1, 3, 'PLT', '.'), ('ESR', 1, 1, 'ESR', '10'),"
                          " ('CBX', 1, 1, 'COUNT', '.')");
        // The screen opens only after the department, consultant and catalogue rows are in place,
        // so anything it reads when it opens finds them.
        screen = screens->open("frmPatient");
    }

    QLineEdit* edit(const char* name) { return Child<QLineEdit>(screen, name); }

    // Clicks a button and returns the texts of the messages it showed.
    QStringList press(const char* button, std::initializer_list<bool> answers = {}) {
        // Clearing first keeps earlier clicks' messages out of the returned list; the queued
        // answers go to the questions in the order they are asked, so {false} declines the first
        // one.
        messages.clear();
        messages.answer(answers);
        click(screen, button);
        QStringList texts;
        for (const ShownMessage& message : messages.shown())
            texts << message.text;
        return texts;
    }

    // Return either fills the test fields at once, when the text names one test as "esr" does, or
    // fills the TestList search list, as "cb" does.
    void enterCode(const QString& code) {
        edit("txtTestCode")->setText(code);
        QTest::keyClick(edit("txtTestCode"), Qt::Key_Return);
    }

    // Joins each row's cells with " | "; every cell in the table must hold an item, because item()
    // is dereferenced without a check.
    static Rows GridRows(const QTableWidget* table) {
        Rows rows;
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < table->columnCount(); ++column)
                cells << table->item(row, column)->text();
            rows.push_back(cells.join(" | ").toStdString());
        }
        return rows;
    }

    // Stays null until SetUp opens the screen.
    ui::Screen* screen = nullptr;
};

// A visit registered on the screen; on the "Lab Test" tab a test found through the search list with a
// discount and a specimen, the fields cleared, and one found by its code; the duplicate question; the save
// writes the laboratory's rows and the lab charges, which the accounts tab shows.
TEST_P(LabTestTabScreenTest, BooksTwoTestsOnARegisteredVisit) {
    auto* tabs = Child<QTabWidget>(screen, "SSTab1");
    ASSERT_EQ(tabs->tabText(1), "Lab Test");
    EXPECT_FALSE(tabs->isTabEnabled(1)) << "tests are booked for a saved visit";
    QTest::keyClicks(edit("PatientName"), "ali");
    // One question is asked and answered yes, which saves the visit and fills MRNumber.
    ASSERT_EQ(press("cmdSave", {true}), QStringList{"Do you want to save this record?"});
    const std::string mrNumber = edit("MRNumber")->text().toStdString();
    ASSERT_TRUE(tabs->isTabEnabled(1));
    EXPECT_EQ(UncaptionedInputs(*tabs->widget(1)), QStringList{});
    tabs->setCurrentIndex(1);
    EXPECT_EQ(edit("txtLabNo")->text(), "1");

    // Both "CB" tests are listed with CBA COUNT in row 0, so row 1 is CBC.
    enterCode("cb");
    auto* found = Child<QTableWidget>(screen, "TestList");
    ASSERT_EQ(found->rowCount(), 2);
    EXPECT_EQ(found->item(0, 2)->text(), "CBA COUNT");
    found->setCurrentCell(1, 0);
    QTest::keyClick(found, Qt::Key_Return);
    EXPECT_EQ(found->rowCount(), 0);
    EXPECT_EQ(edit("txtTestName")->text(), "CBC");
    EXPECT_EQ(edit("txtTestPrice")->text(), "500");
    EXPECT_TRUE(edit("txtTestPrice")->isReadOnly()) << "the catalogue's price";
    edit("txtTestDisc")->setText("50");
    // The net is the price less the discount: 500 - 50 = 450.
    EXPECT_EQ(edit("txtTestNet")->text(), "450");
    Child<QComboBox>(screen, "cboSpecimen")->setCurrentText("Blood");
    EXPECT_EQ(press("cmdAddTest"), QStringList{});
    EXPECT_EQ(edit("txtTestName")->text(), "CBC") << "the test stays until the clear button";
    click(screen, "cmdClearTest");
    EXPECT_EQ(edit("txtTestName")->text(), "");
    EXPECT_EQ(Child<QComboBox>(screen, "cboSpecimen")->currentText(), ".");

    enterCode("esr");
    EXPECT_EQ(edit("txtTestName")->text(), "ESR WESTERGREN");
    EXPECT_EQ(press("cmdAddTest"), QStringList{});
    enterCode("CBC");
    // Answering no to the duplicate question leaves the grid at two rows.
    EXPECT_EQ(press("cmdAddTest", {false}),
              QStringList{"This test is already entered. Do you want to add another test?"});
    EXPECT_EQ(
        GridRows(Child<QTableWidget>(screen, "LabGrid")),
        (Rows{"120 | CBC | CBC | Blood | 500 | 50 | 450", "120 | ESR | ESR WESTERGREN | . | 300 | 0 | 300"}));
    EXPECT_EQ(edit("LabTotal")->text(), "750");

    // Rec is the sum of the nets, 450 + 300 = 750.
    EXPECT_EQ(press("cmdSaveLab"), QStringList{});
    EXPECT_EQ(rows("SELECT InvNo, PRNo, EDT, CAST(Rec AS INTEGER) FROM Lab"),
              (Rows{"1 | " + mrNumber + " | 0 | 750"}));
    EXPECT_EQ(rows("SELECT RnSNO, SNO, Code, Result FROM LabTest ORDER BY RnSNO"),
              (Rows{"1 | 1 | CBC | 12", "2 | 1 | CBC | .", "3 | 1 | CBC | .", "4 | 2 | ESR | 10"}));
    EXPECT_EQ(rows("SELECT Code, Specimen FROM TestSpecimen ORDER BY Code"),
              (Rows{"CBC | Blood", "ESR | ."}));
    EXPECT_EQ(rows("SELECT Code, SNO, Sav FROM TestAlert ORDER BY Code"),
              (Rows{"CBC | 1 | 1", "ESR | 2 | 1"}));
    EXPECT_EQ(rows("SELECT LabNo, Code, CAST(AmtRec AS INTEGER) FROM PAccount WHERE LOC = 3 ORDER BY SNO"),
              (Rows{"1 | CBC | 450", "1 | ESR | 300"}));
    const auto* invoices = Child<QListWidget>(screen, "lstLabInvoices");
    ASSERT_EQ(invoices->count(), 1);
    EXPECT_EQ(invoices->item(0)->text(), "1");
    // 1250 less the 750 of lab charges leaves 500 for the visit's fee.
    EXPECT_EQ(edit("AccountsTotal")->text(), "1250") << "the fee and the lab charges";
    EXPECT_EQ(press("cmdPrintLab"), QStringList{});
    EXPECT_EQ(shownReport("rptRecTherm"), (Rows{"CBC | 450", "ESR WESTERGREN | 300"}));
    // Printing the receipt counts one print on each lab charge.
    EXPECT_EQ(rows("SELECT Prints FROM PAccount WHERE LOC = 3 ORDER BY SNO"), (Rows{"1", "1"}));

    click(screen, "cmdClear");
    EXPECT_EQ(Child<QTableWidget>(screen, "LabGrid")->rowCount(), 0);
    // Clearing starts a new visit, whose proposed invoice is 2 because invoice 1 is taken.
    EXPECT_EQ(edit("txtLabNo")->text(), "2") << "a new visit's proposed invoice";
    click(screen, "cmdPrevious");
    EXPECT_EQ(edit("MRNumber")->text().toStdString(), mrNumber);
    EXPECT_EQ(edit("txtLabNo")->text(), "1");
    EXPECT_EQ(Child<QTableWidget>(screen, "LabGrid")->rowCount(), 2) << "the visit's invoice loads with it";
}

MEDVALE_ON_BOTH_BACKENDS(LabTestTabScreenTest);

} // namespace
} // namespace medvale::test
