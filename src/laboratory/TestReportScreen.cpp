/*
 * Shows one lab invoice's patient details and its tests in a grid, and lets the user step between
 * lab numbers, find an invoice by MR number or patient search, move tests up or down in print
 * order, switch the combined report on or off, and print. Every action goes through the
 * TestReports member, which keeps the current lab number and the new-only filter. After each
 * change, showInvoice reads the invoice, tests and summaries back from that member and refills the
 * widgets. tests_ holds the list the grid was last filled from, so the selected grid row, less the
 * fixed rows, indexes it for printing and reordering.
 */
#include "laboratory/TestReportScreen.h"

#include "laboratory/PatientSearchPanel.h"
#include "laboratory/ResultEntry.h"
#include "laboratory/ResultGrids.h"
#include "laboratory/TestEntryWidgets.h"
#include "laboratory/TestReportDocument.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/KeyFilters.h"
#include "ui/ScreenRegistry.h"
#include "ui/report/ReportDocument.h"
#include "ui/report/ShowReport.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace medvale::laboratory {

namespace {

constexpr int FrameWidth = 1100;
// The highest lab number (the limit of "next") is read again this often.
constexpr int HighestInterval = 4000;
// Column names of the tests grid; showInvoice builds each row's values in this same order, so the
// two lists must change together.
const QStringList GridColumns{"SNO", "LabNo",    "Code", "Name",   "RTYpe",
                              "HID", "HeadName", "POP",  "OrdSNO", "PRNTS"};
// Widths pair with GridColumns by position; SNO, HID, POP, OrdSNO and PRNTS get 0.
const std::vector<int> GridWidths{0, 900, 1000, 3600, 2800, 0, 2400, 0, 0, 0};

} // namespace

TestReportScreen::TestReportScreen(const ui::ScreenContext& context)
    : ui::Screen("frmTestRep", context)
    , reports_(context.session) {
    setWindowTitle("Test Report");
    auto* frame = new QWidget;
    frame->setMinimumWidth(FrameWidth);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(ui::widgets::Heading("Tests Printing", "lblHeading"));
    layout->addWidget(buildHeader());
    grid_ = ListGrid("TestsGrid", "Tests of the lab invoice");
    grid_->setToolTip("Double click to show test report");
    grid_->setMinimumHeight(200);
    layout->addWidget(grid_, 1);
    layout->addWidget(buildButtons());
    setMainFrame(frame);

    // A pick from the patient search loads that lab number, and loadNumber hides the panel again.
    searchPanel_ = new PatientSearchPanel(session(), ResultEntry::PatientSearch, "Invno", this);
    connect(searchPanel_, &PatientSearchPanel::searchRequested, this,
            [this] { runGuarded([this] { searchPanel_->search(); }); });
    connect(searchPanel_, &PatientSearchPanel::chosen, this,
            [this](const QString& labNo) { loadNumber(labNo.toLongLong()); });
    connect(searchPanel_, &PatientSearchPanel::closed, this, [this] { labNo_->setFocus(); });
    // Double-click prints only while the Report button is enabled, so it follows the reporting
    // right set in applyControls.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        if (report_->isEnabled())
            print();
    });

    // Not started here: load starts it, and each timeout rereads the highest lab number so Next
    // can reach invoices saved after the screen opened.
    timer_ = new QTimer(this);
    timer_->setObjectName("HighestTimer");
    connect(timer_, &QTimer::timeout, this, [this] { runGuarded([this] { reports_.readHighest(); }); });
}

QWidget* TestReportScreen::buildHeader() {
    auto* header = new QWidget;
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    labNo_ = ui::widgets::Field("txtLabNo");
    labNo_->setMaximumWidth(100);
    // The field takes digits only, and this screen also filters its keys so Left and Right step to
    // the previous or next number (see eventFilter).
    ui::InstallKeyFilter(labNo_, ui::DigitsOnlyKey);
    labNo_->installEventFilter(this);
    previous_ = ui::widgets::Button("<", "cmdPrevious");
    previous_->setAccessibleName("Previous lab number");
    next_ = ui::widgets::Button(">", "cmdNext");
    next_->setAccessibleName("Next lab number");
    search_ = ui::widgets::Button("Search", "cmdSearch");
    search_->setAccessibleName("Patient search");
    auto* number = new QHBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{labNo_, previous_, next_, search_})
        number->addWidget(widget);
    number->addStretch();
    mrNo_ = ui::widgets::Field("txtMRNo");
    mrNo_->setMaxLength(12);
    mrNo_->setMaximumWidth(160);

    patient_ = ui::widgets::ShownValue("lblPatient", "Patient Name:", 300);
    contact_ = ui::widgets::ShownValue("lblContact", "Contact #", 130);
    doctor_ = ui::widgets::ShownValue("lblDoctor", "Doctor:", 200);
    savingDate_ = ui::widgets::ShownValue("lblSavingDate", "Saving Date:", 180);
    reportDate_ = ui::widgets::ShownValue("lblReportDate", "Report Date:", 180);
    testsRequired_ = ui::widgets::ShownValue("lblTestsRequired", "Test Required:", 600);
    testsRequired_->setWordWrap(true);
    reportTypes_ = new QLabel;
    reportTypes_->setObjectName("lblReports");

    grid->addWidget(ui::widgets::Caption("   Lab No.", labNo_), 0, 0);
    grid->addLayout(number, 0, 1);
    grid->addWidget(ui::widgets::Caption("MR.No:", mrNo_), 0, 2);
    grid->addWidget(mrNo_, 0, 3);
    grid->addWidget(new QLabel("Contact #"), 0, 4);
    grid->addWidget(contact_, 0, 5);
    grid->addWidget(new QLabel("Patient Name:"), 1, 0);
    grid->addWidget(patient_, 1, 1);
    grid->addWidget(new QLabel("Doctor:"), 1, 2);
    grid->addWidget(doctor_, 1, 3, 1, 3);
    grid->addWidget(new QLabel("Saving Date:"), 2, 0);
    grid->addWidget(savingDate_, 2, 1);
    grid->addWidget(new QLabel("Report Date:"), 2, 2);
    grid->addWidget(reportDate_, 2, 3, 1, 3);
    grid->addWidget(new QLabel("Test Required:"), 3, 0);
    grid->addWidget(testsRequired_, 3, 1, 1, 5);
    grid->addWidget(reportTypes_, 4, 0, 1, 6);
    grid->setColumnStretch(1, 1);

    connect(labNo_, &QLineEdit::returnPressed, this, [this] { loadNumber(labNo_->text().toLongLong()); });
    // Any edit of the number switches back to Show All; when Show New Only was on, its toggled
    // handler then reloads the current number with all tests.
    connect(labNo_, &QLineEdit::textEdited, this, [this] { showAll_->setChecked(true); });
    connect(mrNo_, &QLineEdit::returnPressed, this, &TestReportScreen::loadMrNumber);
    // Both arrows share move, which receives TestReports::previous or next as a member pointer.
    connect(previous_, &QPushButton::clicked, this, [this] { move(&TestReports::previous); });
    connect(next_, &QPushButton::clicked, this, [this] { move(&TestReports::next); });
    connect(search_, &QPushButton::clicked, this, [this] { runGuarded([this] { searchPanel_->open(); }); });
    return header;
}

QWidget* TestReportScreen::buildButtons() {
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    showAll_ = new QRadioButton("Show All");
    showAll_->setObjectName("optAll");
    showAll_->setChecked(true);
    showNew_ = new QRadioButton("Show New Only");
    showNew_->setObjectName("optNew");
    combined_ = new QCheckBox("Combined Report");
    combined_->setObjectName("chkCombined");
    testUp_ = ui::widgets::Button("Test Up", "cmdTestUp");
    testDown_ = ui::widgets::Button("Test Down", "cmdTestDown");
    report_ = ui::widgets::Button("Report", "cmdReport");
    auto* close = ui::widgets::Button("Close", "cmdClose");
    for (QWidget* widget :
         std::initializer_list<QWidget*>{showAll_, showNew_, testUp_, testDown_, combined_, report_})
        row->addWidget(widget);
    row->addStretch();
    row->addWidget(close);

    // The filter change reloads the current number so the grid, report types and required tests
    // are reread with or without already printed tests.
    connect(showNew_, &QRadioButton::toggled, this, [this](bool newOnly) {
        reports_.setNewOnly(newOnly);
        loadNumber(reports_.labNo());
    });
    // clicked, unlike toggled, fires only on user clicks, so load setting the box from the stored
    // value does not write it back.
    connect(combined_, &QCheckBox::clicked, this, &TestReportScreen::setCombined);
    connect(testUp_, &QPushButton::clicked, this, [this] { reorder(&TestReports::moveUp); });
    connect(testDown_, &QPushButton::clicked, this, [this] { reorder(&TestReports::moveDown); });
    connect(report_, &QPushButton::clicked, this, &TestReportScreen::print);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    return buttons;
}

// open reads the highest number and loads that invoice first; the check box then mirrors the
// stored combined flag before the widgets are filled.
void TestReportScreen::load() {
    reports_.open();
    combined_->setChecked(reports_.combined());
    // The report-types line lists separate reports per type, so it is hidden while the combined
    // report is on.
    reportTypes_->setVisible(!combined_->isChecked());
    showInvoice();
    applyControls();
    timer_->start(HighestInterval);
}

// A handed-off MR number wins over a lab number; with neither key present, the missing LabNo reads
// as 0 and that number is loaded.
void TestReportScreen::loadHandOff(const ui::HandOff& values) {
    showAll_->setChecked(true);
    // Set on every hand-off, so a later hand-off without the key reads false and unlocks
    // reordering again.
    readOnly_ = values.value("ReadOnly").toBool();
    applyControls();
    if (values.contains("PRNo")) {
        mrNo_->setText(values.value("PRNo").toString());
        loadMrNumber();
    } else {
        loadNumber(values.value("LabNo").toLongLong());
    }
}

// The reporting right enables Report and both arrows; reordering needs the editing right and no
// read-only hand-off; read-only alone also locks the combined box.
void TestReportScreen::applyControls() {
    const TestReportControls controls = reports_.controls();
    for (QWidget* widget : std::initializer_list<QWidget*>{report_, previous_, next_})
        widget->setEnabled(controls.reporting);
    testUp_->setEnabled(controls.reordering && !readOnly_);
    testDown_->setEnabled(controls.reordering && !readOnly_);
    combined_->setEnabled(!readOnly_);
}

void TestReportScreen::loadNumber(qint64 labNo) {
    // Hidden first, so a number loaded from the panel or typed in closes it.
    searchPanel_->hide();
    runGuarded([this, labNo] {
        reports_.load(labNo);
        showInvoice();
    });
}

// When no invoice exists for the MR number, the widgets are not refilled and keep showing the
// previous invoice.
void TestReportScreen::loadMrNumber() {
    runGuarded([this] {
        if (reports_.loadMrNumber(mrNo_->text()))
            showInvoice();
    });
}

// The widgets are refilled only when ShowRefusal returns true for the step's outcome, so a refused
// step (no right, or already at 1 or at the highest number) leaves them as they were.
void TestReportScreen::move(Outcome<> (TestReports::*step)()) {
    runGuarded([this, step] {
        if (ui::widgets::ShowRefusal((reports_.*step)()))
            showInvoice();
    });
}

void TestReportScreen::reorder(Outcome<> (TestReports::*step)(const std::vector<ReportedTest>&, int)) {
    // Taken relative to the data rows before the guarded call, so -1 means nothing selected, and
    // moveUp or moveDown declines it.
    const int row = grid_->currentRow() - grid_->FixedRows();
    runGuarded([this, step, row] {
        if (!ui::widgets::ShowRefusal((reports_.*step)(tests_, row)))
            return;
        showInvoice();
        // showInvoice refilled the grid and selected its first row, so the selection is put back
        // on the moved test: moving data row 3 up selects data row 2.
        const int moved = step == &TestReports::moveUp ? row - 1 : row + 1;
        grid_->setRow(moved + grid_->FixedRows());
    });
}

void TestReportScreen::setCombined(bool combined) {
    runGuarded([this, combined] { reports_.setCombined(combined); });
    // Visibility follows the box, as in load.
    reportTypes_->setVisible(!combined);
}

void TestReportScreen::showInvoice() {
    const TestReportInvoice invoice = reports_.invoice();
    labNo_->setText(QString::number(reports_.labNo()));
    // The MR field is overwritten only when an invoice loaded, so an unknown lab number leaves it
    // as it was.
    if (reports_.loaded())
        mrNo_->setText(invoice.mrNumber);
    patient_->setText(invoice.patient);
    contact_->setText(invoice.contact);
    doctor_->setText(invoice.doctor);
    savingDate_->setText(invoice.savingDate);
    reportDate_->setText(invoice.reportDate);
    // Kept so that print and reorder index the same list the grid shows.
    tests_ = reports_.tests();
    std::vector<QStringList> rows;
    for (const ReportedTest& test : tests_)
        rows.push_back({QString::number(test.serial), QString::number(test.labNo), test.code, test.name,
                        test.reportType, QString::number(test.hid), test.headName, test.pop,
                        QString::number(test.printOrder), QString::number(test.prints)});
    FillRows(grid_, GridColumns, rows, GridWidths);
    // A filled grid starts with its first data row selected.
    if (!rows.empty())
        grid_->setRow(grid_->FixedRows());
    reportTypes_->setText(reports_.reportTypes());
    testsRequired_->setText(reports_.testsRequired());
}

void TestReportScreen::print() {
    // A row outside tests_, such as -1 with nothing selected, gives no selection; the combined
    // report needs none, while a per-type report is then declined.
    const int row = grid_->currentRow() - grid_->FixedRows();
    const std::optional<ReportedTest> selected =
        row >= 0 && row < static_cast<int>(tests_.size()) ? std::optional(tests_[row]) : std::nullopt;
    runGuarded([this, &selected, row] {
        const auto printed = reports_.print(selected);
        if (!ui::widgets::ShowRefusal(printed))
            return;
        // The preview gets the document built from the returned report; the invoice is then reread
        // because printing changed the print counts.
        ui::report::ShowPreview(screens().workArea(), session(), FillTestReport(session(), printed.value));
        showInvoice();
        // The row is reselected only if tests_ still reaches it after the refill; otherwise the
        // first-row selection from showInvoice stays.
        if (row >= 0 && row < static_cast<int>(tests_.size()))
            grid_->setRow(row + grid_->FixedRows());
    });
}

// Left and Right in the lab number field step numbers instead of moving the cursor, but only while
// the arrows are enabled; returning true consumes the key.
bool TestReportScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == labNo_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Left || key == Qt::Key_Right) && previous_->isEnabled()) {
            move(key == Qt::Key_Left ? &TestReports::previous : &TestReports::next);
            return true;
        }
    }
    return ui::Screen::eventFilter(watched, event);
}

} // namespace medvale::laboratory
