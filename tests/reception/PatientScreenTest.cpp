/*
 * Drives the "frmPatient" registration screen through its widgets on both backends. The tests
 * cover the OPD charges grid, the checks and confirmation of Save, deleting a visit, moving
 * between visits, back-dated visits, the layout on a small screen, the accessible names of the
 * attendant fields and the receipt buttons. SetUp seeds two departments and three consultants, one
 * of them inactive, and opens the screen. The tests then type, click and queue the answers for
 * message boxes through save(). The stored results are checked with SQL queries and record counts.
 */
#include "ReceptionScreenTest.h"
#include "support/ScreenChecks.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest/QTest>
#include <tuple>

namespace medvale::test {
namespace {

using Rows = std::vector<std::string>;

class PatientScreenTest : public ReceptionScreenTest {
protected:
    void SetUp() override {
        ReceptionScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addDepartment(1, "GENERAL");
        addDepartment(2, "Women's Health");
        addConsultant(1, "DR ONE", 1);
        addConsultant(7, "DR A'ISHA", 2, 800);
        // The last argument marks DR RESTING inactive, and a test checks that the Women's Health
        // list leaves it out.
        addConsultant(8, "DR RESTING", 2, 900, false);
        screen = screens->open("frmPatient");
    }

    QLineEdit* edit(const char* name) { return Child<QLineEdit>(screen, name); }
    QComboBox* list(const char* name) { return Child<QComboBox>(screen, name); }
    // Saves, answering the save question with `answer` when it is asked; the messages shown.
    std::vector<ShownMessage> save(std::initializer_list<bool> answers = {}) {
        // Clearing first makes shown() return only this save's messages. The answers are queued
        // before the click because the questions are modal.
        messages.clear();
        messages.answer(answers);
        click(screen, "cmdSave");
        return messages.shown();
    }

    ui::Screen* screen = nullptr;
};

Rows TabStates(const QTabWidget& tabs) {
    Rows states;
    for (int i = 0; i < tabs.count(); ++i)
        states.push_back((tabs.tabText(i) + (tabs.isTabEnabled(i) ? " on" : " off")).toStdString());
    return states;
}

// The rows of a grid, cells joined by " | ".
Rows GridRows(const QTableWidget* grid) {
    Rows rows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid->columnCount(); ++column)
            cells << grid->item(row, column)->text();
        rows.push_back(cells.join(" | ").toStdString());
    }
    return rows;
}

// A registered visit shows its fee and default charges; a discount typed with the right changes the
// line and the total, one above the price is refused; Enter moves one line down; after the save the
// accounts tab lists the account rows with their totals.
TEST_P(PatientScreenTest, OpdChargesReachThePatientAccountsTab) {
    // Clear shows both inserted rows as default charges after the fee line.
    session().Execute("INSERT INTO SubAccounts (SNO, ACCTID, ExpName, Amount, LDef)"
                      " VALUES (1, 3, 'CARD', 100, 1), (2, 3, 'FILE', 50, 1)");
    click(screen, "cmdClear");
    const auto* opd = Child<QTableWidget>(screen, "OPDGrid");
    EXPECT_EQ(GridRows(opd),
              (Rows{"Doctor Fee | 500 | 0 | 500", "CARD | 100 | 0 | 100", "FILE | 50 | 0 | 50"}));
    // 500 + 100 + 50 = 650.
    EXPECT_EQ(edit("OPDTotal")->text(), "650");

    messages.clear();
    // A discount of 600 on a price of 500 is refused with exactly one message.
    Child<QTableWidget>(screen, "OPDGrid")->item(0, 2)->setText("600");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Extra Large Discount.");
    // Typed into the discount cell: letters are dropped, Enter takes the discount and moves down.
    auto* grid = Child<QTableWidget>(screen, "OPDGrid");
    grid->setCurrentCell(0, 2);
    grid->editItem(grid->item(0, 2));
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // The "x" is dropped, so the discount is 100, the line becomes 500 - 100 = 400 and the total
    // 650 - 100 = 550.
    QTest::keyClicks(editor, "1x00");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(GridRows(opd).front(), "Doctor Fee | 500 | 100 | 400");
    EXPECT_EQ(edit("OPDTotal")->text(), "550");
    EXPECT_EQ(grid->currentRow(), 1) << "Enter in the discount moves one line";
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentRow(), 2) << "Enter on the grid moves one line";

    QTest::keyClicks(edit("PatientName"), "ali");
    // A name is the only required field still empty, so one confirmation answered yes saves the
    // visit.
    save({true});
    const auto* accounts = Child<QTableWidget>(screen, "AccountsGrid");
    // The rows are dated with the screen's today, and the discount typed above is kept.
    EXPECT_EQ(GridRows(accounts),
              (Rows{"13-Dec-2026 | Doctor Fee | 500 | 100 | 400 | 400",
                    "13-Dec-2026 | CARD | 100 | 0 | 100 | 100", "13-Dec-2026 | FILE | 50 | 0 | 50 | 50"}));
    EXPECT_EQ(edit("AccountsTotal")->text(), "550");
    EXPECT_EQ(edit("AccountsReceived")->text(), "550");
}

TEST_P(PatientScreenTest, RegistersATypedPatientAndDeletesTheVisitAgain) {
    EXPECT_EQ(screen->windowTitle(), "Registration Form");
    // On Linux a drop-down list is announced by its current item, here the blank blood group; its
    // caption is there as its label.
    EXPECT_EQ(UncaptionedInputs(*screen), QStringList{"BloodGroup"});
    // On an empty database the first patient id is 1 and the first MR number of the month is
    // 202612-00001.
    EXPECT_EQ(edit("PatientID")->text(), "1");
    EXPECT_EQ(edit("MRNumber")->text(), "202612-00001");
    EXPECT_EQ(Child<QDateEdit>(screen, "VisitDate")->text(), "13-Dec-2026");
    EXPECT_EQ(Child<QSpinBox>(screen, "DoctorNo")->value(), 1);
    const QTabWidget* tabs = Child<QTabWidget>(screen, "SSTab1");
    EXPECT_EQ(TabStates(*tabs), (Rows{"OPD on", "Lab Test off", "Special Diagnosting off",
                                      "OPD General Exp. off", "Patient Accounts on"}));
    EXPECT_FALSE(Child<QPushButton>(screen, "cmdDelete")->isEnabled()) << "nothing saved yet";

    // The three checks of Save, in order, with their titles.
    std::vector<ShownMessage> shown = save();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Name");
    EXPECT_EQ(shown[0].text, "Enter Patient Name Please.");
    QTest::keyClicks(edit("PatientName"), "ali o'brien");
    EXPECT_EQ(edit("PatientName")->text(), "ALI O'BRIEN");
    // Index -1 leaves no department chosen, which is the second check of Save.
    list("Department")->setCurrentIndex(-1);
    shown = save();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Department");
    EXPECT_EQ(shown[0].text, "Select a department please.");
    list("Department")->setCurrentIndex(1);
    EXPECT_EQ(list("Consultant")->count(), 1) << "only active consultants of the department";
    // An entry shows id, name and fee, and the fee is what the fee line charges.
    EXPECT_EQ(list("Consultant")->itemText(0), "7      DR A'ISHA      800");
    list("Consultant")->setCurrentIndex(-1);
    shown = save();
    ASSERT_EQ(shown.size(), 1u);
    // The title is compared as the screen spells it.
    EXPECT_EQ(shown[0].title, "Consulantt");
    EXPECT_EQ(shown[0].text, "Select a consultant please.");
    // None of the refused saves wrote a visit.
    EXPECT_EQ(CountRecords(session(), "PHistory", {}), 0);

    list("Consultant")->setCurrentIndex(0);
    QTest::keyClicks(list("Gender"), "F");
    EXPECT_EQ(list("Gender")->currentText(), "Male") << "typing is ignored";
    // The CNIC field inserts its dashes as 5-7-1 digits.
    QTest::keyClicks(edit("CNIC"), "1234567890123");
    EXPECT_EQ(edit("CNIC")->text(), "12345-6789012-3");
    QTest::keyClicks(edit("Address"), "3 King's Road");
    shown = save({true});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Save OPD");
    EXPECT_EQ(shown[0].text, "Do you want to save this record?");
    EXPECT_EQ(shown[0].preselected, ui::DefaultAnswer::No);
    // Fields left blank are stored as shown: the contact number as "000" and the age as "..".
    EXPECT_EQ(rows("SELECT PName, Gender, Address, CNIC, PContactNo FROM Patients"),
              Rows{"ALI O'BRIEN | Male | 3 King's Road | 12345-6789012-3 | 000"});
    // DepID 2 and DID 7 come from department index 1 and its only active consultant, and DSNo is
    // the proposed Doctor #.
    EXPECT_EQ(rows("SELECT PRNo, Mont, MSNO, RgDate, DSNo, DepID, DID, Age FROM PHistory"),
              Rows{"202612-00001 | Dec-2026 | 1 | 2026-12-13 | 1 | 2 | 7 | .."});
    EXPECT_EQ(edit("Age")->text(), "..");
    // Once the visit is saved, its Doctor # can no longer be changed.
    EXPECT_FALSE(Child<QSpinBox>(screen, "DoctorNo")->isEnabled());

    messages.answer({true});
    click(screen, "cmdDelete");
    ASSERT_EQ(messages.shown().back().title, "Delete");
    EXPECT_EQ(messages.shown().back().text, "Do you want to delete this record?");
    EXPECT_EQ(messages.shown().back().preselected, ui::DefaultAnswer::No);
    // The patient had only this visit, and both the visit and the patient row are gone.
    EXPECT_EQ(CountRecords(session(), "PHistory", {}), 0);
    EXPECT_EQ(CountRecords(session(), "Patients", {}), 0);
    EXPECT_EQ(edit("PatientName")->text(), "ALI O'BRIEN") << "the fields stay on the screen";
}

// The fee line of a new visit is priced from the chosen consultant's list item, whichever way the
// consultant was chosen.
TEST_P(PatientScreenTest, TheFeeLineFollowsTheChosenConsultant) {
    addConsultant(9, "DR ZAIN", 1, 650);
    click(screen, "cmdClear");
    const auto* opd = Child<QTableWidget>(screen, "OPDGrid");
    EXPECT_EQ(GridRows(opd).front(), "Doctor Fee | 500 | 0 | 500");
    list("Consultant")->setCurrentIndex(1);
    EXPECT_EQ(list("Consultant")->currentText(), "9      DR ZAIN      650");
    EXPECT_EQ(GridRows(opd).front(), "Doctor Fee | 650 | 0 | 650");
    list("Department")->setCurrentIndex(1);
    EXPECT_EQ(GridRows(opd).front(), "Doctor Fee | 800 | 0 | 800");
    list("Department")->setCurrentIndex(0);
    EXPECT_EQ(GridRows(opd).front(), "Doctor Fee | 500 | 0 | 500") << "the department's first consultant";
}

TEST_P(PatientScreenTest, PatientIdEntryNavigationAndReadOnlyVisits) {
    // Yesterday's visit has Doctor # 4 and today's has 1, so Clear proposes MR 00003 and today's
    // next Doctor #, 2.
    const qint64 pid = addVisit("202612-00001", clock().today().addDays(-1), 4, 2, 7, "SARA D'SOUZA");
    addVisit("202612-00002", clock().today(), 1, 1, 1, "TODAY");
    click(screen, "cmdClear");
    EXPECT_EQ(edit("MRNumber")->text(), "202612-00003");
    EXPECT_EQ(Child<QSpinBox>(screen, "DoctorNo")->value(), 2);

    // Loading a patient by id fills the patient's fields but keeps the new visit's MR number.
    edit("PatientID")->setText(QString::number(pid));
    QTest::keyClick(edit("PatientID"), Qt::Key_Return);
    EXPECT_EQ(edit("PatientName")->text(), "SARA D'SOUZA");
    EXPECT_EQ(edit("MRNumber")->text(), "202612-00003");

    // Previous steps to today's visit, which stays saveable, and Next is off because it is the
    // newest.
    click(screen, "cmdPrevious");
    EXPECT_EQ(edit("MRNumber")->text(), "202612-00002");
    EXPECT_TRUE(Child<QPushButton>(screen, "cmdSave")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(screen, "cmdNext")->isEnabled());
    click(screen, "cmdPrevious");
    EXPECT_EQ(edit("MRNumber")->text(), "202612-00001");
    EXPECT_EQ(list("Department")->currentText(), "2      Women's Health");
    EXPECT_EQ(list("Consultant")->currentText(), "7      DR A'ISHA      800");
    EXPECT_EQ(Child<QSpinBox>(screen, "DoctorNo")->value(), 4);
    EXPECT_FALSE(Child<QPushButton>(screen, "cmdSave")->isEnabled()) << "yesterday's visit is read-only";
    EXPECT_FALSE(Child<QPushButton>(screen, "cmdDelete")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(screen, "cmdPrevious")->isEnabled());

    // The patient search hands over a visit to edit, or a patient for a new visit.
    screens->handOff("frmPatient", {{"SNO", 2}});
    EXPECT_EQ(edit("MRNumber")->text(), "202612-00002");
    screens->handOff("frmPatient", {{"PID", pid}});
    EXPECT_EQ(edit("PatientName")->text(), "SARA D'SOUZA");
    EXPECT_EQ(edit("MRNumber")->text(), "202612-00003");
    EXPECT_TRUE(messages.shown().empty());
}

// A returning patient's id typed without Enter: Save says to press Enter, puts the focus there and
// writes nothing; Enter then loads the patient and the save gives the visit to that patient.
TEST_P(PatientScreenTest, SaveRefusesAPatientIdThatWasNotLoaded) {
    // The visit three days back gives a returning patient whose id is typed but never loaded.
    const qint64 pid = addVisit("202612-00001", clock().today().addDays(-3), 1, 2, 7, "SARA D'SOUZA");
    click(screen, "cmdClear");
    QTest::keyClicks(edit("PatientName"), "someone");
    auto* patientId = edit("PatientID");
    patientId->setText(QString::number(pid));
    std::vector<ShownMessage> shown = save();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Patient ID");
    EXPECT_EQ(shown[0].text,
              QString("Patient ID %1 is not loaded. Press Enter after the Patient ID to load the"
                      " patient, then save.")
                  .arg(pid));
    EXPECT_EQ(shown[0].icon, MessageIcon::Stop);
    // The focus goes back to the id field so that Enter can be pressed there.
    EXPECT_EQ(screen->focusWidget(), patientId);
    EXPECT_EQ(patientId->text(), QString::number(pid)) << "the typed id stays";
    // Both counts still show only the seeded visit and patient.
    EXPECT_EQ(CountRecords(session(), "PHistory", {}), 1);
    EXPECT_EQ(CountRecords(session(), "Patients", {}), 1);

    QTest::keyClick(patientId, Qt::Key_Return);
    EXPECT_EQ(edit("PatientName")->text(), "SARA D'SOUZA");
    shown = save({true});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Save OPD");
    // The new visit is stored under the loaded patient's PID, and no second patient row is added.
    EXPECT_EQ(rows("SELECT PID FROM PHistory WHERE PRNo = ?", {edit("MRNumber")->text()}),
              Rows{QString::number(pid).toStdString()});
    EXPECT_EQ(CountRecords(session(), "Patients", {}), 1);
}

// Stepping the date back proposes that day's MR number and first free Doctor #; today's come back
// with today.
TEST_P(PatientScreenTest, ADateSteppedBackProposesThatDaysFirstFreeDoctorNumber) {
    const QDate today = clock().today();
    const QDate yesterday = today.addDays(-1);
    // Yesterday already has Doctor # 1 and 2, and today has 1.
    for (int token : {1, 2})
        addVisit(QString("202612-0000%1").arg(token), yesterday, token);
    addVisit("202612-00003", today, 1);
    click(screen, "cmdClear");
    auto* doctorNo = Child<QSpinBox>(screen, "DoctorNo");
    auto* date = Child<QDateEdit>(screen, "VisitDate");
    EXPECT_EQ(doctorNo->value(), 2);
    date->setFocus();
    // The Down key steps the date back one day, to yesterday.
    QTest::keyClick(date, Qt::Key_Down);
    ASSERT_EQ(date->date(), yesterday);
    // Yesterday's first free Doctor # is 3, and the MR number counts on from 00003 to 00004.
    EXPECT_EQ(doctorNo->value(), 3);
    EXPECT_EQ(edit("MRNumber")->text(), "202612-00004");
    // Going back to today brings back today's next Doctor #, 2.
    date->setDate(today);
    EXPECT_EQ(doctorNo->value(), 2);

    date->setDate(yesterday);
    QTest::keyClicks(edit("PatientName"), "back dated");
    save({true});
    // The saved visit keeps the stepped-back date and that day's Doctor #, 3.
    EXPECT_EQ(rows("SELECT RgDate, DSNo FROM PHistory INNER JOIN Patients ON Patients.PID = PHistory.PID"
                   " WHERE PName = ?",
                   {"BACK DATED"}),
              Rows{yesterday.toString(Qt::ISODate).toStdString() + " | 3"});
}

// In the work area of a 1366x768 screen nothing of the reception screen is cut off and every tab's
// grid shows at least five lines.
TEST_P(PatientScreenTest, FitsTheWorkAreaOfASmallScreen) {
    // 700 high leaves the taskbar and title bar out of the 768 pixels.
    workArea.resize(1366, 700);
    workArea.show();
    QApplication::processEvents();
    const QSize needed = screen->minimumSizeHint();
    EXPECT_LE(needed.width(), screen->width());
    EXPECT_LE(needed.height(), screen->height());
    auto* tabs = Child<QTabWidget>(screen, "SSTab1");
    for (int tab = 0; tab < tabs->count(); ++tab) {
        // Some tabs start disabled, so each is enabled before it is shown and measured.
        tabs->setTabEnabled(tab, true);
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        for (const QTableView* grid : tabs->widget(tab)->findChildren<QTableView*>()) {
            // A search list shows only while a code is typed.
            if (!grid->isVisible())
                continue;
            SCOPED_TRACE(grid->objectName().toStdString());
            const int header = grid->horizontalHeader()->isVisible() ? grid->horizontalHeader()->height() : 0;
            // The header is counted in, so six row heights leave room for the header and five
            // lines.
            EXPECT_GE(grid->viewport()->height() + header, 6 * grid->verticalHeader()->defaultSectionSize());
        }
    }
}

// The attendant's fields show the patient's captions but are announced as the attendant's.
TEST_P(PatientScreenTest, TheAttendantsFieldsAreNamedApartFromThePatients) {
    const std::vector<std::tuple<const char*, const char*, const char*>> fields{
        {"Gender", "AttGender", "Gender:"},
        {"Age", "AttAge", "Age:"},
        {"ContactNo", "AttContactNo", "Contact #:"},
    };
    for (const auto& [patient, attendant, caption] : fields) {
        SCOPED_TRACE(caption);
        const QWidget* patientField = Child(screen, patient);
        const QWidget* attendantField = Child(screen, attendant);
        EXPECT_EQ(patientField->accessibleName(), caption);
        EXPECT_EQ(attendantField->accessibleName(), QString("Attendant ") + caption);
        QStringList labels;
        // The caption is found through the label whose buddy is the attendant's field.
        for (const QLabel* label : screen->findChildren<QLabel*>())
            if (label->buddy() == attendantField)
                labels << label->text();
        EXPECT_EQ(labels, QStringList{caption}) << "the caption shown stays";
    }
}

// The print buttons wait for a saved visit; then "Print", the OPD tab's "Print Receipt" in the size
// chosen there and the accounts tab's "Print" show their receipts of that visit. Without the report
// rights they stay off.
TEST_P(PatientScreenTest, PrintButtonsShowTheReceiptsOfTheSavedVisit) {
    const auto enabled = [this](const char* button) {
        return Child<QPushButton>(screen, button)->isEnabled();
    };
    // None of the three buttons is enabled before a visit is saved.
    for (const char* button : {"cmdPrint", "cmdPrintOpd", "cmdPrintAccounts"})
        EXPECT_FALSE(enabled(button)) << button << " before the save";
    QTest::keyClicks(edit("PatientName"), "ali");
    save({true});
    struct Case {
        const char* button;
        const char* option;
        const char* report;
    };
    // The OPD tab's receipt depends on the size option: small gives rptParchi3 and normal gives
    // rptParchi2.
    for (const Case& c : std::vector<Case>{{"cmdPrint", nullptr, "rptParchi1"},
                                           {"cmdPrintOpd", "optSmallSize", "rptParchi3"},
                                           {"cmdPrintOpd", "optNormalSize", "rptParchi2"},
                                           {"cmdPrintAccounts", nullptr, "rptPAccounts"}}) {
        SCOPED_TRACE(c.report);
        ASSERT_TRUE(enabled(c.button));
        if (c.option)
            click(screen, c.option);
        click(screen, c.button);
        EXPECT_FALSE(shownReport(c.report).empty());
    }
    // Normal was picked last and is stored as 1.
    EXPECT_EQ(rows("SELECT Valu1 FROM DefOptions WHERE SNO = 1"), Rows{"1"})
        << "the size picked last is kept";

    QSqlQuery visit = session().Execute("SELECT SNO FROM PHistory");
    ASSERT_TRUE(visit.next());
    // With the rights cleared, the saved visit is reloaded through the hand-off so the buttons are
    // set again.
    session().values().currentRights = RightsMatrix();
    screens->handOff("frmPatient", {{"SNO", visit.value(0)}});
    for (const char* button : {"cmdPrint", "cmdPrintOpd", "cmdPrintAccounts"})
        EXPECT_FALSE(enabled(button)) << button << " without the rights";
}

MEDVALE_ON_BOTH_BACKENDS(PatientScreenTest);

} // namespace
} // namespace medvale::test
