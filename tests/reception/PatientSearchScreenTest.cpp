#include "ReceptionScreenTest.h"
#include "reception/PatientSearchDialog.h"
#include "support/ScreenChecks.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

namespace medvale::test {
namespace {

using reception::PatientSearchDialog;
using reception::SearchMode;
using Rows = std::vector<std::string>;

class PatientSearchScreenTest : public ReceptionScreenTest {
protected:
    void SetUp() override {
        ReceptionScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addDepartment(1, "GENERAL");
        addConsultant(1, "DR ONE", 1);
        addConsultant(7, "DR SEVEN", 1);
        session().Execute(
            "INSERT INTO TMain (SNO, Code, Name, Price, POP) VALUES (1, 'CBC', 'CBC', 500, 'A')");
        session().Execute(
            "INSERT INTO TDes (CODE, HSNO, DSNO, DES, RESULT) VALUES ('CBC', 1, 1, 'HB', '12')");
        screen = screens->open("frmPatient");
    }

    QLineEdit* edit(const char* name) { return Child<QLineEdit>(screen, name); }

    // Clicks the button that opens the patient search and works the dialog while it is open; a
    // dialog the work left open is closed, so a failing test does not wait for it.
    void search(const char* button, const std::function<void(PatientSearchDialog&)>& work) {
        QTimer::singleShot(0, screen, [this, work] {
            auto* dialog = screen->findChild<PatientSearchDialog*>("frmPSearch");
            ASSERT_NE(dialog, nullptr);
            work(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        click(screen, button);
    }

    // Types a name and Enter, which lists its visits and moves to the list.
    static void typeName(PatientSearchDialog& dialog, const QString& name) {
        auto* field = Child<QLineEdit>(&dialog, "txtName");
        QTest::keyClicks(field, name);
        QTest::keyClick(field, Qt::Key_Return);
    }

    static Rows Listed(const PatientSearchDialog& dialog) {
        const auto* grid = Child<QTableWidget>(&dialog, "MSFlexGrid1");
        Rows rows;
        for (int row = 1; row < grid->rowCount(); ++row)
            rows.push_back((grid->item(row, 2)->text() + " | " + grid->item(row, 4)->text() + " | " +
                            grid->item(row, 12)->text())
                               .toStdString());
        return rows;
    }

    ui::Screen* screen = nullptr;
};

// "Search" lists today's visits and loads the chosen one for editing with its lab invoice, which a
// later Save keeps; "New Visit" lists earlier visits and starts a new visit of the chosen patient.
TEST_P(PatientSearchScreenTest, ReceptionHandOffs) {
    const qint64 earlier = addVisit("202612-00001", QDate(2026, 12, 12), 1, 1, 1, "ZARA O'NEIL");
    QTest::keyClicks(edit("PatientName"), "ali khan");
    messages.answer({true});
    click(screen, "cmdSave");
    const QString mrNumber = edit("MRNumber")->text();
    edit("txtTestCode")->setText("CBC");
    QTest::keyClick(edit("txtTestCode"), Qt::Key_Return);
    click(screen, "cmdAddTest");
    click(screen, "cmdSaveLab");
    ASSERT_EQ(rows("SELECT Code FROM PAccount WHERE LOC = 3"), Rows{"CBC"});
    click(screen, "cmdClear");

    search("cmdSearch", [](PatientSearchDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Patient Search");
        EXPECT_TRUE(dialog.isModal());
        EXPECT_EQ(UncaptionedInputs(dialog), QStringList{});
        typeName(dialog, "ali");
        EXPECT_EQ(Child<QLineEdit>(&dialog, "txtName")->text(), "ALI");
        EXPECT_EQ(Listed(dialog), (Rows{"202612-00002 | ALI KHAN | 1"})) << "today's visits only";
        auto* grid = Child<QTableWidget>(&dialog, "MSFlexGrid1");
        QTest::keyClick(grid, Qt::Key_Down);
        EXPECT_TRUE(dialog.isVisible()) << "an arrow key moves, it does not choose";
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(edit("MRNumber")->text(), mrNumber);
    EXPECT_EQ(edit("txtLabNo")->text(), "1");
    EXPECT_EQ(Child<QTableWidget>(screen, "LabGrid")->rowCount(), 1) << "the visit's lab invoice stays";
    messages.clear();
    click(screen, "cmdSave");
    EXPECT_EQ(rows("SELECT Code FROM PAccount WHERE LOC = 3"), Rows{"CBC"})
        << "a later save keeps its charges";

    search("cmdNewVisit", [](PatientSearchDialog& dialog) {
        typeName(dialog, "o'n");
        EXPECT_EQ(Listed(dialog), (Rows{"202612-00001 | ZARA O'NEIL | 1"})) << "earlier visits only";
        QTest::keyClick(Child<QTableWidget>(&dialog, "MSFlexGrid1"), Qt::Key_Return);
    });
    EXPECT_EQ(edit("PatientID")->text(), QString::number(earlier));
    EXPECT_EQ(edit("PatientName")->text(), "ZARA O'NEIL");
    EXPECT_NE(edit("MRNumber")->text(), "202612-00001") << "a new visit of the patient";
}

// In doctor mode a restricted doctor's list holds only that doctor's visits; a typed character
// chooses the current one and hands over its numbers.
TEST_P(PatientSearchScreenTest, DoctorModeReturnsTheChosenVisit) {
    addVisit("202612-00001", QDate(2026, 12, 10), 1, 1, 1, "ALI ONE");
    const qint64 pid = addVisit("202612-00002", QDate(2026, 12, 11), 2, 1, 7, "ALI SEVEN");

    PatientSearchDialog dialog(session(), SearchMode::Doctor, 7, nullptr);
    QTimer::singleShot(0, &dialog, [&dialog] {
        EXPECT_EQ(Listed(dialog), (Rows{"202612-00002 | ALI SEVEN | 7"}));
        typeName(dialog, "ali");
        EXPECT_EQ(Listed(dialog), (Rows{"202612-00002 | ALI SEVEN | 7"}));
        QTest::keyClicks(Child<QTableWidget>(&dialog, "MSFlexGrid1"), "x");
        if (dialog.isVisible())
            dialog.reject();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    ASSERT_TRUE(dialog.chosen());
    EXPECT_EQ(dialog.chosen()->pid, pid);
    EXPECT_EQ(dialog.chosen()->prNo, "202612-00002");
    EXPECT_EQ(dialog.chosen()->date, QDate(2026, 12, 11));
    EXPECT_EQ(dialog.chosen()->consultantId, 7);
}

MEDVALE_ON_BOTH_BACKENDS(PatientSearchScreenTest);

} // namespace
} // namespace medvale::test
