/*
 * Drives the doctor's consultation screen through its named widgets on the fixture day. It
 * registers the laboratory and reception screens with hooks that record what the page hands to its
 * search and diagnostics instead of opening them. Each test opens the page by its screen name,
 * types into child widgets, presses Return or clicks buttons, and then checks labels, enabled
 * states, the stored notes and the printed text. Printed output is read through pdfText. That
 * helper saves the active report preview as a PDF in a temporary folder and extracts its lines.
 */
#include "DoctorsDayTest.h"
#include "laboratory/LaboratoryScreens.h"
#include "reception/ReceptionScreens.h"
#include "support/PdfText.h"
#include "support/ScreenChecks.h"
#include "support/ScreenTestOf.h"
#include "ui/FlexGrid.h"
#include "ui/report/ReportPreview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace medvale::test {
namespace {

using reception::DiagnosticKind;
using reception::DoctorPageScreen;
using Rows = std::vector<std::string>;

// The doctor's page in a work area with the test report screen beside it, and its hooks recorded.
class DoctorPageScreenTest : public ScreenTestOf<DoctorsDayTest> {
protected:
    void registerScreens(ui::ScreenRegistry& registry) override {
        laboratory::RegisterLaboratoryScreens(registry);
        reception::DoctorPageHooks hooks;
        // The search hook records the consultant it is given and loads yesterday's visit dated the
        // day before the clock's today, so a test can check both the argument and the reloaded
        // page.
        hooks.search = [this](DoctorPageScreen& page, qint64 consultant) {
            searchedFor = consultant;
            page.loadPatientList(ZaraYesterday, clock().today().addDays(-1));
        };
        // Each diagnostics request is appended in call order and nothing is opened, so a test
        // reads the kind and MR number from this list.
        hooks.diagnostics = [this](DoctorPageScreen&, DiagnosticKind kind, const QString& mrNumber) {
            diagnosticsOpened.emplace_back(kind, mrNumber);
        };
        reception::RegisterReceptionScreens(registry, hooks);
    }

    QWidget* openPage() { return screens->open("frmConsultant"); }
    static QString text(const QWidget* page, const QString& name) {
        return Child<QPlainTextEdit>(page, name)->toPlainText();
    }
    static void enter(QWidget* field) { QTest::keyClick(field, Qt::Key_Return); }
    // The shown report saved as a PDF, as its text lines.
    QString pdfText(const QString& report) {
        const ui::report::ReportDocument* shown = ShownReport(workArea, report);
        // With no shown report the result is empty, so every later contains check fails with an
        // empty dump rather than dereferencing a null report.
        if (shown == nullptr)
            return {};
        // Assumes the report found by name is in the work area's active subwindow and that its
        // widget is a ReportPreview.
        auto* preview = qobject_cast<ui::report::ReportPreview*>(workArea.activeSubWindow()->widget());
        const QString path = folder.path() + "/" + report + ".pdf";
        EXPECT_TRUE(preview->saveAsPdf(path));
        return PdfTextLines(path).join("\n");
    }

    QTemporaryDir folder;
    // Stays 0 until the search hook runs; a consultant from the user's seen-patients text replaces
    // it.
    qint64 searchedFor = 0;
    std::vector<std::pair<DiagnosticKind, QString>> diagnosticsOpened;
};

// The doctor writes the history and a prescription for today's visit, saves and prints it.
TEST_P(DoctorPageScreenTest, DoctorWritesTodaysVisitSavesAndPrintsIt) {
    session().Execute("INSERT INTO Company (ID, Name) VALUES (?, ?)", {1, "Hale & Sons"});
    session().Execute("INSERT INTO Stock (Code, Name, CMP) VALUES (?, ?, ?)", {"B2", "BRUFEN SYRUP", 1});
    QWidget* page = openPage();
    // Every input on the page must carry a caption; any without one would be listed here.
    EXPECT_EQ(UncaptionedInputs(*page), QStringList());
    // Opened on today's date, the list holds only today's visit of the user's own consultant, so
    // the total is 1.
    EXPECT_EQ(Child<QLabel>(page, "lblTotal")->text(), "TOTAL : 1");
    EXPECT_EQ(Child<QLabel>(page, "lblPatient")->text(),
              "MRNO : 202612-00002    Patient Name : ZARA O'BRIEN   OPD : MEDICINE");
    EXPECT_EQ(Child<QComboBox>(page, "cmbDoctor")->currentText(), "1      Dr. Amin");

    auto* history = Child<QPlainTextEdit>(page, "txtHistory");
    ASSERT_FALSE(history->isReadOnly());
    // The apostrophes check that the history is stored exactly as typed.
    history->setPlainText("Dry cough for 3 days, O'Brien's father asthmatic");
    Child<QTabWidget>(page, "SSTab1")->setCurrentIndex(2);
    // An empty medicine text shows "..." until the first appended line replaces it.
    EXPECT_EQ(text(page, "txtMedicine"), "...");
    auto* manual = Child<QLineEdit>(page, "txtMedManual");
    manual->setText("PANADOL 500MG");
    enter(manual);
    auto* search = Child<QLineEdit>(page, "txtMedSearch");
    search->setText("bru");
    enter(search);
    // Searching "bru" shows the grid with the one matching stock item; Return on the grid appends
    // that item and hides the grid again.
    auto* found = Child<ui::FlexGrid>(page, "grdMedicine");
    ASSERT_FALSE(found->isHidden());
    enter(found);
    EXPECT_TRUE(found->isHidden());
    auto* advice = Child<QComboBox>(page, "cmbAdvice");
    advice->setEditText("Drink warm water");
    enter(advice->lineEdit());
    // Each appended line ends in a newline, and the advice went into its own text rather than the
    // medicine.
    EXPECT_EQ(text(page, "txtMedicine"), "PANADOL 500MG\nBRUFEN SYRUP\n");
    // The patient list stays disabled from the first appended line until the save.
    EXPECT_FALSE(Child<ui::FlexGrid>(page, "MSTList")->isEnabled());

    click(page, "cmdSave");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Saved Successfully");
    EXPECT_TRUE(Child<ui::FlexGrid>(page, "MSTList")->isEnabled());
    // The row joins History, Tests, Medicine and Advice with " | "; the untouched tests keep
    // "...", and the medicine loses its trailing newline.
    EXPECT_EQ(notes(ZaraToday), Rows({"Dry cough for 3 days, O'Brien's father asthmatic | ... | "
                                      "PANADOL 500MG\nBRUFEN SYRUP | Drink warm water"}));

    click(page, "cmdPrint");
    const QString slip = pdfText("rptParchi1");
    for (const char* wanted : {"ZARA O'BRIEN", "202612-00002", "Dry cough for 3 days", "PANADOL 500MG",
                               "BRUFEN SYRUP", "Drink warm water"})
        EXPECT_TRUE(slip.contains(wanted)) << wanted << " missing from\n" << slip.toStdString();
}

// Yesterday's visit is listed with every text locked and no save, whatever the rights.
TEST_P(DoctorPageScreenTest, YesterdaysVisitIsReadOnly) {
    QWidget* page = openPage();
    // Changing the date reloads the list for that day, which holds only yesterday's visit.
    Child<QDateEdit>(page, "DTPicker1")->setDate(clock().today().addDays(-1));
    EXPECT_EQ(Child<QLabel>(page, "lblTotal")->text(), "TOTAL : 1");
    EXPECT_TRUE(Child<QLabel>(page, "lblPatient")->text().startsWith("MRNO : 202612-00001"));
    for (const char* text : {"txtHistory", "txtTests", "txtMedicine", "txtAdvice"})
        EXPECT_TRUE(Child<QPlainTextEdit>(page, text)->isReadOnly()) << text;
    for (const char* field : {"txtMedManual", "txtMedSearch", "cmbAdvice", "cmdSave"})
        EXPECT_FALSE(Child(page, field)->isEnabled()) << field;
    // Printing stays open on a locked visit.
    EXPECT_TRUE(Child(page, "cmdPrint")->isEnabled());
}

// "Print Previous Record" lists both visits of the patient, each under its own date, and showing
// them writes nothing.
TEST_P(DoctorPageScreenTest, PreviousRecordPrintListsEachVisitWithItsDate) {
    // Gives yesterday's visit a history so that choosing it and the previous-record print have a
    // text to show.
    session().Execute("UPDATE PHistory SET History = ? WHERE PRNo = ?", {"High fever", ZaraYesterday});
    QWidget* page = openPage();
    // The previous-record button appears only on the fifth tab.
    EXPECT_TRUE(Child(page, "cmdPrintPrevious")->isHidden());
    Child<QTabWidget>(page, "SSTab1")->setCurrentIndex(4);
    EXPECT_FALSE(Child(page, "cmdPrintPrevious")->isHidden());
    auto* visits = Child<ui::FlexGrid>(page, "grdVisits");
    // Three rows, with the visits at rows 1 and 2 and the newest first.
    ASSERT_EQ(visits->Rows(), 3);
    EXPECT_EQ(visits->TextMatrix(1, 5), "13.12.2026");
    EXPECT_EQ(visits->TextMatrix(2, 5), "12.12.2026");
    EXPECT_EQ(text(page, "txtPrevHistory"), "...");
    // Clicking row 2 chooses yesterday's visit, whose history then replaces the "..." placeholder.
    QTest::mouseClick(visits->viewport(), Qt::LeftButton, {},
                      visits->visualItemRect(visits->item(2, 1)).center());
    EXPECT_EQ(text(page, "txtPrevHistory"), "High fever");

    click(page, "cmdPrintPrevious");
    const QString history = pdfText("rptPatHistory");
    for (const char* wanted : {"ZARA O'BRIEN", "202612-00001", "12-12-2026", "202612-00002", "13-12-2026",
                               "High fever", "Dr. Amin"})
        EXPECT_TRUE(history.contains(wanted)) << wanted << " missing from\n" << history.toStdString();
    // The patient's registration date must not appear, because each visit prints under its own
    // date.
    EXPECT_FALSE(history.contains("09-03-2025"));
    // Viewing and printing leave today's notes null, which join to three separators and nothing
    // else.
    EXPECT_EQ(notes(ZaraToday), Rows({" |  |  | "}));
}

// "Search" hands the user's consultant to the search, which loads the chosen visit; the lab record
// buttons open the visit's records for the chosen MR number.
TEST_P(DoctorPageScreenTest, SearchAndLabRecordOpenTheChosenVisit) {
    // Only yesterday's visit has a lab invoice, so the lab-tests button is disabled on today's
    // visit and opens once the search chooses yesterday.
    session().Execute("INSERT INTO Lab (InvNo, PRNo) VALUES (?, ?)", {1, ZaraYesterday});
    QWidget* page = openPage();
    EXPECT_FALSE(Child(page, "cmdLabTests")->isEnabled());
    click(page, "cmdSearch");
    // The user's seen-patients text starts with 1, and that whole number is what the search
    // receives.
    EXPECT_EQ(searchedFor, 1);
    EXPECT_EQ(Child<QDateEdit>(page, "DTPicker1")->date(), clock().today().addDays(-1));
    EXPECT_TRUE(Child<QLabel>(page, "lblPatient")->text().startsWith("MRNO : 202612-00001"));

    click(page, "cmdXray");
    ASSERT_EQ(diagnosticsOpened.size(), 1u);
    EXPECT_EQ(diagnosticsOpened[0], std::pair(DiagnosticKind::Xray, ZaraYesterday));

    ASSERT_TRUE(Child(page, "cmdLabTests")->isEnabled());
    click(page, "cmdLabTests");
    // The lab button opens the test report screen on invoice 1, with stepping up and down
    // disabled.
    QWidget* report = screens->find("frmTestRep");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(Child<QLineEdit>(report, "txtLabNo")->text(), "1");
    EXPECT_FALSE(Child(report, "cmdTestUp")->isEnabled());
    EXPECT_FALSE(Child(report, "cmdTestDown")->isEnabled());
}

} // namespace

// The TEST_P tests run only through this macro's instantiation.
MEDVALE_ON_BOTH_BACKENDS(DoctorPageScreenTest);

} // namespace medvale::test
