/*
 * Shows one lab invoice for result entry and routes every user action to the ResultEntry held in
 * entry_, which owns the loaded invoice. Loading follows one path: showInvoice fills the header
 * and the tests grid and opens the first test; showTest reads that test's lines into lines_;
 * fillLines draws them; selectLine fills the selected-line grid and both text boxes. lines_ and
 * currentLine_ are the screen's own copy of what is shown, and every save or toggle reads from
 * them. Any navigation, and any mouse press on the screen, hides the three popups first. A timer
 * started by pollAlerts keeps the "New:" button current.
 */
#include "laboratory/ResultEntryScreen.h"

#include "laboratory/PatientSearchPanel.h"
#include "laboratory/PopupList.h"
#include "laboratory/ResultGrids.h"
#include "laboratory/TestEntryWidgets.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/KeyFilters.h"
#include "ui/ScreenRegistry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace medvale::laboratory {

namespace {

// Wide enough for the tests beside the lines of a test, narrow enough for a 1366-pixel screen.
constexpr int FrameWidth = 1300;
// The tests grid keeps this fixed width, and the lines grid takes the rest of the row.
constexpr int TestsWidth = 450;
const QStringList TestColumns{"LabNo", "Code", "NAME", "RType", "Specimen"};
const std::vector<int> TestWidths{700, 800, 1900, 1500, 1000};
// LineWidths gives one width per name here, in the same order.
const QStringList LineColumns{"TSNO", "Code", "TName", "Heading", "Des", "Unit", "Result", "HeadName", "PRT"};
const std::vector<int> LineWidths{500, 800, 1500, 1400, 2100, 900, 2100, 1400, 500};
// FillRows puts its serial column at grid column 0, so PRT, the ninth name (index 8) in
// LineColumns, lands in grid column 9.
constexpr int PrtColumn = 9;
// The widths of the selected-line grid's Des, Unit and Result columns.
const std::vector<int> SelectedWidths{2000, 900, 2000};
// The Report button opens this screen. It is enabled only when the screen registry has it.
const QString ReportScreen = "frmTestRep";

// These buttons show only a symbol, so the accessible name is also used as the tooltip. The width
// is capped at 40 pixels.
QPushButton* PictureButton(const QString& text, const QString& objectName, const QString& accessibleName) {
    QPushButton* button = ui::widgets::Button(text, objectName);
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    button->setMaximumWidth(40);
    return button;
}

// Tab moves focus out of the box instead of typing a tab into the result or remark.
QPlainTextEdit* TextBox(const QString& objectName) {
    auto* box = new QPlainTextEdit;
    box->setObjectName(objectName);
    box->setTabChangesFocus(true);
    return box;
}

} // namespace

// Only builds and wires the widgets here. Nothing is read from the database until load() runs.
ResultEntryScreen::ResultEntryScreen(const ui::ScreenContext& context)
    : ui::Screen("frmTestLabMain", context)
    , entry_(context.session)
    , alerts_(context.session) {
    setWindowTitle("Result Entry");
    auto* frame = new QWidget;
    frame->setMinimumWidth(FrameWidth);
    auto* layout = new QVBoxLayout(frame);
    auto* top = new QHBoxLayout;
    top->addWidget(ui::widgets::Heading("Laboratory", "lblHeading"));
    top->addStretch();
    // Stays hidden until pollAlerts counts at least one waiting test.
    newTest_ = ui::widgets::Button("New: 0", "NewTest");
    newTest_->setAccessibleName("NEW TEST");
    newTest_->setFlat(true);
    newTest_->hide();
    top->addWidget(newTest_);
    layout->addLayout(top);
    layout->addWidget(buildHeader());
    layout->addWidget(buildGrids(), 1);
    layout->addWidget(buildEditors());

    auto* buttons = new QHBoxLayout;
    search_ = ui::widgets::Button("Search", "cmdSearch");
    search_->setAccessibleName("Patient search");
    refresh_ = ui::widgets::Button("Refresh", "cmdRefresh");
    report_ = ui::widgets::Button("Report", "cmdReport");
    auto* close = ui::widgets::Button("Close", "cmdClose");
    for (QPushButton* button : {search_, refresh_, report_})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    setMainFrame(frame);

    alertList_ = new PopupList("AlertList", "New tests", 1, this);
    alertList_->resize(600, 220);
    invoiceList_ = new PopupList("OtherInvoiceList", "Lab invoices of the patient", 3, this);
    invoiceList_->resize(420, 180);
    // The panel returns its choice as text, and that text is converted to a lab number when it is
    // chosen.
    searchPanel_ = new PatientSearchPanel(session(), ResultEntry::PatientSearch, "Invno", this);

    timer_ = new QTimer(this);
    timer_->setObjectName("AlertTimer");
    connect(timer_, &QTimer::timeout, this, &ResultEntryScreen::pollAlerts);
    connect(newTest_, &QPushButton::clicked, this, &ResultEntryScreen::showAlerts);
    connect(alertList_, &PopupList::chosen, this, &ResultEntryScreen::loadNumber);
    // Choosing the invoice that is already loaded does nothing, so the current test and line are
    // kept.
    connect(invoiceList_, &PopupList::chosen, this, [this](qint64 labNo) {
        if (labNo != entry_.labNo())
            loadNumber(labNo);
    });
    connect(search_, &QPushButton::clicked, this, [this] { runGuarded([this] { searchPanel_->open(); }); });
    connect(searchPanel_, &PatientSearchPanel::searchRequested, this,
            [this] { runGuarded([this] { searchPanel_->search(); }); });
    connect(searchPanel_, &PatientSearchPanel::chosen, this,
            [this](const QString& labNo) { loadNumber(labNo.toLongLong()); });
    // Closing the search panel puts the cursor back in the lab number box.
    connect(searchPanel_, &PatientSearchPanel::closed, this, [this] { labNo_->setFocus(); });
    // Refresh goes through move, like previous and next, so a refusal leaves the screen as it is.
    connect(refresh_, &QPushButton::clicked, this, [this] { move(&ResultEntry::refresh); });
    connect(report_, &QPushButton::clicked, this, &ResultEntryScreen::openReport);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

QWidget* ResultEntryScreen::buildHeader() {
    auto* header = new QWidget;
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    labNo_ = ui::widgets::Field("txtLabNo");
    labNo_->setMaximumWidth(100);
    // Only digits can be typed here. The event filter installed next turns the Left and Right keys
    // into previous and next.
    ui::InstallKeyFilter(labNo_, ui::DigitsOnlyKey);
    labNo_->installEventFilter(this);
    previous_ = PictureButton("<", "cmdPrevious", "Previous lab number");
    next_ = PictureButton(">", "cmdNext", "Next lab number");
    otherInvoices_ = PictureButton("...", "cmdOtherInvoices", "Other lab invoices of the patient");
    auto* number = new QHBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{labNo_, previous_, next_, otherInvoices_})
        number->addWidget(widget);
    number->addStretch();

    mrNo_ = ui::widgets::ShownValue("lblMRNo", "MR.No:", 130);
    contact_ = ui::widgets::ShownValue("lblContact", "Contact #", 130);
    savingDate_ = ui::widgets::ShownValue("lblSavingDate", "Saving Date:", 180);
    patient_ = ui::widgets::ShownValue("lblPatient", "Patient Name:", 300);
    doctor_ = ui::widgets::ShownValue("lblDoctor", "Doctor:", 200);
    reportDate_ = ui::widgets::ShownValue("lblReportDate", "Report Date:", 180);
    testsRequired_ = ui::widgets::ShownValue("lblTestsRequired", "Test Required:", 600);

    grid->addWidget(ui::widgets::Caption("Lab No.", labNo_), 0, 0);
    grid->addLayout(number, 0, 1);
    grid->addWidget(new QLabel("MR.No:"), 0, 2);
    grid->addWidget(mrNo_, 0, 3);
    grid->addWidget(new QLabel("Contact #"), 0, 4);
    grid->addWidget(contact_, 0, 5);
    grid->addWidget(new QLabel("Saving Date:"), 0, 6);
    grid->addWidget(savingDate_, 0, 7);
    grid->addWidget(new QLabel("Patient Name:"), 1, 0);
    grid->addWidget(patient_, 1, 1);
    grid->addWidget(new QLabel("Doctor:"), 1, 2);
    grid->addWidget(doctor_, 1, 3, 1, 3);
    grid->addWidget(new QLabel("Report Date:"), 1, 6);
    grid->addWidget(reportDate_, 1, 7);
    grid->addWidget(new QLabel("Test Required:"), 2, 0);
    grid->addWidget(testsRequired_, 2, 1, 1, 7);
    grid->setColumnStretch(1, 1);

    // Empty text converts to 0, which is passed to load like any other number.
    connect(labNo_, &QLineEdit::returnPressed, this, [this] { loadNumber(labNo_->text().toLongLong()); });
    connect(previous_, &QPushButton::clicked, this, [this] { move(&ResultEntry::previous); });
    connect(next_, &QPushButton::clicked, this, [this] { move(&ResultEntry::next); });
    connect(otherInvoices_, &QPushButton::clicked, this, &ResultEntryScreen::showPatientInvoices);
    return header;
}

QWidget* ResultEntryScreen::buildGrids() {
    auto* grids = new QWidget;
    auto* layout = new QHBoxLayout(grids);
    layout->setContentsMargins(0, 0, 0, 0);
    tests_ = ListGrid("TestsGrid", "Tests of the lab invoice");
    tests_->setFixedWidth(TestsWidth);
    lineGrid_ = ListGrid("LinesGrid", "Result lines of the test");
    layout->addWidget(tests_);
    layout->addWidget(lineGrid_, 1);
    grids->setMinimumHeight(190);

    // showTest ignores the header row, so a click on it does nothing.
    connect(tests_, &QTableWidget::cellClicked, this,
            [this](int row, int) { runGuarded([this, row] { showTest(row); }); });
    // Grid rows start at 1 below the header, so row 3 selects lines_[2]. The lambda skips the row
    // already current, and selectLine moves the grid itself with signals blocked, so it does not
    // call itself again.
    connect(lineGrid_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= lineGrid_->FixedRows() && row - 1 != currentLine_)
            runGuarded([this, row] { selectLine(row - 1); });
    });
    // The grid row goes in unchanged; togglePrint turns it into an index.
    connect(lineGrid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { togglePrint(row); });
    return grids;
}

QWidget* ResultEntryScreen::buildEditors() {
    auto* editors = new QWidget;
    auto* layout = new QHBoxLayout(editors);
    layout->setContentsMargins(0, 0, 0, 0);
    selected_ = ListGrid("SelectedLine", "Selected result line");
    selected_->setFixedWidth(380);
    layout->addWidget(selected_);

    result_ = TextBox("txtResult");
    remarks_ = TextBox("txtRemarks");
    saveResult_ = ui::widgets::Button("Save", "cmdSaveResult");
    saveResult_->setAccessibleName("Save result");
    saveResult_->setToolTip("Ctl + S");
    saveRemarks_ = ui::widgets::Button("Save", "cmdSaveRemarks");
    saveRemarks_->setAccessibleName("Save remarks");
    saveRemarks_->setToolTip("Ctl + S");
    // Builds two identical columns, one for "Result :" and one for "Remarks:", each with a
    // caption, its Save button and its box.
    for (const auto& [caption, box, button] :
         {std::tuple{"Result :", result_, saveResult_}, std::tuple{"Remarks:", remarks_, saveRemarks_}}) {
        auto* column = new QVBoxLayout;
        auto* captionRow = new QHBoxLayout;
        captionRow->addWidget(ui::widgets::Caption(caption, box));
        captionRow->addStretch();
        captionRow->addWidget(button);
        column->addLayout(captionRow);
        column->addWidget(box);
        layout->addLayout(column, 1);
    }
    editors->setFixedHeight(130);

    for (const auto& [box, save] : {std::pair{result_, &ResultEntryScreen::saveResult},
                                    std::pair{remarks_, &ResultEntryScreen::saveRemarks}}) {
        // With WidgetShortcut, Ctrl+S fires only while its own box has focus, so the same key
        // saves the result in one box and the remark in the other.
        auto* shortcut = new QShortcut(QKeySequence("Ctrl+S"), box);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, save);
    }
    connect(saveResult_, &QPushButton::clicked, this, &ResultEntryScreen::saveResult);
    connect(saveRemarks_, &QPushButton::clicked, this, &ResultEntryScreen::saveRemarks);
    return editors;
}

// open() must come before showInvoice so there is an invoice to draw. The first pollAlerts call
// also starts the timer.
void ResultEntryScreen::load() {
    entry_.open();
    showInvoice();
    applyControls();
    pollAlerts();
}

// The entry right governs navigation, Refresh, both Save buttons and the result box. The remarks
// box is not in this list, but saveRemarks still needs its Save button enabled.
void ResultEntryScreen::applyControls() {
    const ResultControls controls = entry_.controls();
    for (QWidget* widget :
         std::initializer_list<QWidget*>{refresh_, previous_, next_, saveResult_, saveRemarks_, result_})
        widget->setEnabled(controls.entry);
    search_->setEnabled(controls.reporting);
    // Report needs both the reporting right and a registered report screen.
    report_->setEnabled(controls.reporting && screens().has(ReportScreen));
}

// The return value of load is not checked. showInvoice draws whatever ResultEntry now holds, which
// is an empty header and no tests for an unknown number.
void ResultEntryScreen::loadNumber(qint64 labNo) {
    hidePopups();
    runGuarded([this, labNo] {
        entry_.load(labNo);
        showInvoice();
    });
}

// step is refresh, previous or next. The screen is redrawn only when ShowRefusal passes the
// outcome as done, so a step declined at either end leaves everything in place.
void ResultEntryScreen::move(Outcome<> (ResultEntry::*step)()) {
    hidePopups();
    runGuarded([this, step] {
        if (ui::widgets::ShowRefusal((entry_.*step)()))
            showInvoice();
    });
}

// header() gives empty fields when nothing is loaded, so this also blanks the header.
void ResultEntryScreen::showInvoice() {
    const LabHeader header = entry_.header();
    labNo_->setText(QString::number(entry_.labNo()));
    mrNo_->setText(header.mrNumber);
    contact_->setText(header.contact);
    savingDate_->setText(header.savingDate);
    patient_->setText(header.patient);
    doctor_->setText(header.doctor);
    reportDate_->setText(header.reportDate);
    testsRequired_->setText(header.testsRequired);
    // Every row of the tests grid repeats the loaded lab number in its first data column.
    std::vector<QStringList> rows;
    for (const BookedTest& test : entry_.tests())
        rows.push_back(
            {QString::number(entry_.labNo()), test.code, test.name, test.reportType, test.specimen});
    FillRows(tests_, TestColumns, rows, TestWidths);
    // With no tests, the old lines and the selection must be cleared, or the previous invoice's
    // lines would stay on screen.
    if (rows.empty()) {
        lines_.clear();
        fillLines();
        selectLine(-1);
        return;
    }
    // Row 1 is the first test below the header row.
    tests_->setRow(1);
    showTest(1);
}

// The code is read from grid column 2, because column 0 is the serial and column 1 the lab number.
void ResultEntryScreen::showTest(int row) {
    if (row < tests_->FixedRows() || row >= tests_->Rows())
        return;
    lines_ = entry_.lines(tests_->TextMatrix(row, 2));
    fillLines();
    selectLine(lines_.empty() ? -1 : 0);
}

// Signals are blocked so that refilling the grid does not fire currentCellChanged and select a
// line partway through.
void ResultEntryScreen::fillLines() {
    std::vector<QStringList> rows;
    for (const ResultLine& line : lines_)
        rows.push_back({QString::number(line.testSerial), line.code, line.testName, line.heading,
                        line.description, line.unit, line.result, line.headName, line.prt});
    const QSignalBlocker quiet(lineGrid_);
    FillRows(lineGrid_, LineColumns, rows, LineWidths);
}

// An index out of range, including -1, clears the selected grid down to its header, empties both
// boxes and leaves currentLine_ at -1, which makes both saves return early.
void ResultEntryScreen::selectLine(int index) {
    currentLine_ = index;
    if (index < 0 || index >= int(lines_.size())) {
        currentLine_ = -1;
        FillRows(selected_, {"Des", "Unit", "Result"}, {}, SelectedWidths);
        result_->clear();
        remarks_->clear();
        return;
    }
    const ResultLine& line = lines_[index];
    {
        const QSignalBlocker quiet(lineGrid_);
        // The grid row is index + 1 because of the header row.
        lineGrid_->setRow(index + 1);
    }
    std::vector<QStringList> rows;
    // The selected grid lists every row of the invoice that shares this line's test, heading and
    // description.
    for (const ResultLine& same : entry_.sameLine(line))
        rows.push_back({same.description, same.unit, same.result});
    FillRows(selected_, {"Des", "Unit", "Result"}, rows, SelectedWidths);
    // The first row's serial cell shows the line's position in lines_, so index 4 shows "5"
    // instead of "1".
    if (selected_->Rows() > 1)
        selected_->setTextMatrix(1, 0, QString::number(index + 1));
    result_->setPlainText(line.result);
    // Selecting all the text means typing replaces the old result.
    result_->selectAll();
    remarks_->setPlainText(line.remarks);
}

// The Ctrl+S shortcut does not depend on the button's state, so the enabled check is made here.
// The line is copied because lines_ is replaced inside the lambda.
void ResultEntryScreen::saveResult() {
    if (currentLine_ < 0 || !saveResult_->isEnabled())
        return;
    const ResultLine line = lines_[currentLine_];
    const int saved = currentLine_;
    const bool done = runGuarded([&] {
        if (!ui::widgets::ShowRefusal(entry_.saveResult(line, result_->toPlainText())))
            return;
        lines_ = entry_.lines(line.code);
        fillLines();
        // The last line stays; any other moves on to the next.
        selectLine(std::min(saved + 1, int(lines_.size()) - 1));
        result_->setFocus();
    });
    // A saved result can remove its test's alert, so the count is polled at once instead of
    // waiting for the timer.
    if (done)
        pollAlerts();
}

// Same guards as saveResult, but the selection stays on the saved line. min only protects against
// a shorter reread.
void ResultEntryScreen::saveRemarks() {
    if (currentLine_ < 0 || !saveRemarks_->isEnabled())
        return;
    const ResultLine line = lines_[currentLine_];
    const int saved = currentLine_;
    runGuarded([&] {
        if (!ui::widgets::ShowRefusal(entry_.saveRemarks(line, remarks_->toPlainText())))
            return;
        lines_ = entry_.lines(line.code);
        fillLines();
        selectLine(std::min(saved, int(lines_.size()) - 1));
    });
}

// The grid row becomes an index into lines_. A header or out-of-range row does nothing.
void ResultEntryScreen::togglePrint(int row) {
    const int index = row - 1;
    if (index < 0 || index >= int(lines_.size()))
        return;
    runGuarded([&] {
        const auto toggled = entry_.togglePrint(lines_[index]);
        if (!ui::widgets::ShowRefusal(toggled))
            return;
        // Only the local copy and the PRT cell are updated. The lines are not reread.
        lines_[index].prt = toggled.value;
        lineGrid_->setTextMatrix(row, PrtColumn, toggled.value);
    });
}

// The count decides the next poll: every second while tests wait, every ten seconds when none do. The
// timer stands still while the database is asked, so a failure shows once.
void ResultEntryScreen::pollAlerts() {
    timer_->stop();
    int count = 0;
    // If the query fails, count stays 0, so the button hides and the no-waiting interval is used.
    runGuarded([&] { count = alerts_.count(); });
    newTest_->setVisible(count > 0);
    if (count > 0) {
        // blink_ flips on each poll that finds waiting tests, so the text alternates between red
        // and dark blue.
        blink_ = !blink_;
        newTest_->setText("New: " + QString::number(count));
        newTest_->setStyleSheet(blink_ ? "color: red; font-weight: bold;"
                                       : "color: darkblue; font-weight: bold;");
    }
    timer_->start(NewTestAlerts::IntervalFor(count));
}

// Choosing a row of this list reaches loadNumber through the chosen connection made in the
// constructor.
void ResultEntryScreen::showAlerts() {
    runGuarded([this] {
        std::vector<QStringList> rows;
        for (const NewTestAlert& alert : alerts_.list())
            rows.push_back({QString::number(alert.labNo), alert.mrNumber, alert.code, alert.testName});
        FillRows(alertList_, {"InvNo", "MRNO", "Code", "TestName"}, rows, {800, 1800, 900, 3000});
        alertList_->popUp(newTest_);
    });
}

// With fewer than two invoices, nothing pops up and no message is shown.
void ResultEntryScreen::showPatientInvoices() {
    runGuarded([this] {
        const std::vector<PatientInvoice> invoices = entry_.patientInvoices();
        if (!ResultEntry::OffersPatientInvoices(invoices))
            return;
        std::vector<QStringList> rows;
        for (const PatientInvoice& invoice : invoices)
            rows.push_back({invoice.date, invoice.mrNumber, QString::number(invoice.labNo)});
        FillRows(invoiceList_, {"Date", "MRNO", "LabNo"}, rows, {1600, 1800, 900});
        invoiceList_->popUp(otherInvoices_);
    });
}

// Passes the loaded lab number under the key "LabNo". The registry check repeats the one that
// enables the button.
void ResultEntryScreen::openReport() {
    if (screens().has(ReportScreen))
        handTo(ReportScreen, {{"LabNo", entry_.labNo()}});
}

void ResultEntryScreen::hidePopups() {
    alertList_->hide();
    invoiceList_->hide();
    searchPanel_->hide();
}

// Left and Right in the lab number box are consumed, so the cursor does not move. previous_ stands
// in for the entry right, which also enables next_. Every other key goes to the base filter.
bool ResultEntryScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == labNo_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Left || key == Qt::Key_Right) && previous_->isEnabled()) {
            move(key == Qt::Key_Left ? &ResultEntry::previous : &ResultEntry::next);
            return true;
        }
    }
    return ui::Screen::eventFilter(watched, event);
}

// Any click on the screen itself closes the popups before normal handling.
void ResultEntryScreen::mousePressEvent(QMouseEvent* event) {
    hidePopups();
    ui::Screen::mousePressEvent(event);
}

} // namespace medvale::laboratory
