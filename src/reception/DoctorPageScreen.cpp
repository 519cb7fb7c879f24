/*
 * Runs the consultant's desk on top of a DoctorPage (`page_`): a date row, the day's patient list,
 * tabs for the chosen visit's notes, prescription, lab record and previous visits, and a row of
 * buttons. Data flows in one direction. loadPatientList fills the list from a query that page_
 * builds and then chooses the first row. chooseRow asks page_ for that visit's notes and previous
 * visits. After every change of state, applyControls reads page_.controls() to set what is
 * editable and enabled. Enter in the entry fields is routed through eventFilter to
 * page_.appendLine. QSignalBlocker guards keep programmatic date and row changes from starting a
 * second load.
 */
#include "reception/DoctorPageScreen.h"

#include "reception/ReceptionReports.h"
#include "ui/EnterKey.h"
#include "ui/Fillers.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace medvale::reception {

namespace {

// The patient list's columns in twips: serial, Patient Name, Gender, Age, OPD, Doctor, MRNO, and the
// hidden SNO, DID, PID.
const std::vector<int> ListWidths{600, 2100, 700, 750, 1300, 1300, 1700, 0, 0, 0};
// The MRNO column of the patient list; chooseRow reads the visit's MR number from it.
constexpr int ListMrColumn = 6;
// The visits grid: hidden serial, SrNo, Department, hidden DID, Doctor, Dated, MRNO.
const std::vector<int> VisitWidths{0, 500, 1665, 0, 3150, 1500, 1700};
// Dated and MRNO in the visits grid: chooseRow rewrites the dates in the first, and
// showPreviousVisit reads the MR number from the second.
constexpr int VisitDateColumn = 5;
constexpr int VisitMrColumn = 6;
// The medicine search list: hidden serial and SNO, Code, Name, CompanyName.
const std::vector<int> MedicineWidths{0, 0, 1000, 3100, 1600};
// The Name column of the medicine list, whose text chooseMedicine appends to the prescription.
constexpr int MedicineNameColumn = 3;
// Index of "Previous Record", the fifth tab buildTabs adds; printPrevious_ is visible only while
// it is current.
constexpr int PreviousRecordTab = 4;

// Sets widths only up to the shorter of the list and the grid's column count, so a query returning
// fewer columns never indexes past the grid; the zero widths are the hidden columns.
void SetWidths(ui::FlexGrid* grid, const std::vector<int>& widths) {
    for (int col = 0; col < int(widths.size()) && col < grid->Cols(); ++col)
        grid->setColWidth(col, widths[col]);
}

// A read-only grid that selects a single whole row; the caller places it in a layout.
ui::FlexGrid* Grid(const QString& objectName, const QString& accessibleName) {
    auto* grid = new ui::FlexGrid;
    grid->setObjectName(objectName);
    grid->setAccessibleName(accessibleName);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

// Tab moves focus out of the text instead of inserting a tab character.
QPlainTextEdit* Text(const QString& objectName, const QString& accessibleName) {
    auto* text = new QPlainTextEdit;
    text->setObjectName(objectName);
    text->setAccessibleName(accessibleName);
    text->setTabChangesFocus(true);
    return text;
}

// A tab of one caption above one text.
QWidget* TextTab(const QString& caption, QPlainTextEdit* text) {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(ui::widgets::Caption(caption, text));
    // Stretch 1 gives the text all the spare height below its caption.
    layout->addWidget(text, 1);
    return tab;
}

bool IsPlainEnterKey(QEvent* event) {
    // The cast is valid only because the type is checked first; what counts as Enter is decided by
    // ui::IsEnterKey.
    return event->type() == QEvent::KeyPress && ui::IsEnterKey(static_cast<QKeyEvent*>(event));
}

} // namespace

DoctorPageScreen::DoctorPageScreen(const ui::ScreenContext& context, DoctorPageHooks hooks)
    : ui::Screen("frmConsultant", context)
    , page_(context.session)
    , hooks_(std::move(hooks)) {
    setWindowTitle("Doctor's Page");
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(ui::widgets::Heading("DOCTOR SECTION", "lblHeading"));
    layout->addWidget(buildTop());
    auto* body = new QHBoxLayout;
    // The list takes 5 parts of the body's width and the right-hand column 6.
    body->addWidget(buildList(), 5);
    auto* right = new QVBoxLayout;
    chosenLine_ = new QLabel;
    chosenLine_->setObjectName("lblPatient");
    chosenLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    right->addWidget(chosenLine_);
    right->addWidget(buildTabs(), 1);
    body->addLayout(right, 6);
    layout->addLayout(body, 1);
    layout->addWidget(buildButtons());
    setMainFrame(frame);
}

QWidget* DoctorPageScreen::buildTop() {
    auto* top = new QWidget;
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    doctor_ = ui::widgets::FixedList("cmbDoctor");
    doctor_->setMinimumWidth(280);
    date_ = new QDateEdit;
    date_->setObjectName("DTPicker1");
    date_->setLocale(QLocale(QLocale::English));
    date_->setDisplayFormat("dd-MMM-yyyy");
    date_->setCalendarPopup(true);
    search_ = ui::widgets::Button("Search", "cmdSearch");
    search_->setToolTip("Search for Editing");
    // Enabled only when a search hook is set, so the click handler below, which calls
    // hooks_.search unchecked, runs only when one exists.
    search_->setEnabled(static_cast<bool>(hooks_.search));
    row->addWidget(ui::widgets::Caption("Doctor's Name", doctor_));
    row->addWidget(doctor_);
    row->addWidget(ui::widgets::Caption("Date:", date_));
    row->addWidget(date_);
    row->addWidget(search_);
    row->addStretch();

    // A date picked by the user lists that date's visits ("0" is no MR number); loadPatientList
    // sets the date itself under a blocker, so this does not fire again.
    connect(date_, &QDateEdit::dateChanged, this, [this](const QDate& date) { loadPatientList("0", date); });
    connect(search_, &QPushButton::clicked, this, [this] { hooks_.search(*this, page_.searchConsultant()); });
    return top;
}

QWidget* DoctorPageScreen::buildList() {
    auto* box = new QGroupBox(" Patients List");
    auto* layout = new QVBoxLayout(box);
    list_ = Grid("MSTList", "Patients List");
    list_->setMinimumHeight(200);
    total_ = new QLabel("TOTAL : 0");
    total_->setObjectName("lblTotal");
    layout->addWidget(list_, 1);
    layout->addWidget(total_);
    // currentCellChanged also fires when only the column changes; comparing rows keeps a column
    // move from re-choosing the same visit.
    connect(list_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row != previous)
            chooseRow(row);
    });
    return box;
}

QTabWidget* DoctorPageScreen::buildTabs() {
    tabs_ = new QTabWidget;
    tabs_->setObjectName("SSTab1");
    history_ = Text("txtHistory", "History");
    tests_ = Text("txtTests", "Lab Proposals");
    tabs_->addTab(TextTab("History:", history_), "History");
    tabs_->addTab(TextTab("Lab Proposals", tests_), "Lab Proposals");
    tabs_->addTab(buildPrescription(), "Prescription");
    tabs_->addTab(buildLabRecord(), "Lab Record");
    tabs_->addTab(buildPreviousRecord(), "Previous Record");
    connect(tabs_, &QTabWidget::currentChanged, this,
            [this](int tab) { printPrevious_->setVisible(tab == PreviousRecordTab); });
    return tabs_;
}

QWidget* DoctorPageScreen::buildPrescription() {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    medicineSearch_ = ui::widgets::Field("txtMedSearch");
    // eventFilter handles Enter in these fields, and Escape and focus loss on the medicine list.
    medicineSearch_->installEventFilter(this);
    medicines_ = Grid("grdMedicine", "Medicines found");
    medicines_->setMinimumHeight(120);
    // Stays hidden until searchMedicines finds at least one row.
    medicines_->hide();
    medicines_->installEventFilter(this);
    manualMedicine_ = ui::widgets::Field("txtMedManual");
    manualMedicine_->installEventFilter(this);
    medicine_ = Text("txtMedicine", "Medicine");
    adviceEntry_ = new QComboBox;
    adviceEntry_->setObjectName("cmbAdvice");
    adviceEntry_->setEditable(true);
    // NoInsert stops the combo from adding typed text on Enter by itself; appendAdvice adds each
    // new line once.
    adviceEntry_->setInsertPolicy(QComboBox::NoInsert);
    adviceEntry_->installEventFilter(this);
    // Both the combo and its line edit are watched, so Enter reaches appendAdvice whichever of the
    // two receives it.
    adviceEntry_->lineEdit()->installEventFilter(this);
    advice_ = Text("txtAdvice", "Prevention and Advice");

    layout->addWidget(ui::widgets::Caption("Medicine from Database", medicineSearch_));
    layout->addWidget(medicineSearch_);
    layout->addWidget(medicines_);
    layout->addWidget(ui::widgets::Caption("Medicine: (Manual)", manualMedicine_));
    layout->addWidget(manualMedicine_);
    layout->addWidget(medicine_, 2);
    layout->addWidget(ui::widgets::Caption("Prevention and Advice :", adviceEntry_));
    layout->addWidget(adviceEntry_);
    layout->addWidget(advice_, 1);
    connect(medicines_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { chooseMedicine(row); });
    return tab;
}

QWidget* DoctorPageScreen::buildLabRecord() {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    labTests_ = ui::widgets::Button("Laboratory Tests", "cmdLabTests");
    layout->addWidget(labTests_);
    connect(labTests_, &QPushButton::clicked, this, &DoctorPageScreen::openLabTests);
    const std::initializer_list<std::tuple<const char*, const char*, DiagnosticKind>> kinds{
        {"Ultrasound", "cmdUltrasound", DiagnosticKind::Ultrasound},
        {"X-RAY", "cmdXray", DiagnosticKind::Xray},
        {"ECG", "cmdEcg", DiagnosticKind::Ecg},
        {"CT SCan", "cmdCtScan", DiagnosticKind::CtScan},
        {"MRI", "cmdMri", DiagnosticKind::Mri}};
    for (const auto& [caption, name, kind] : kinds) {
        QPushButton* button = ui::widgets::Button(caption, name);
        layout->addWidget(button);
        // Kept so applyControls can enable each diagnostics button; the kind is captured by value
        // for its click handler.
        diagnostics_.emplace_back(button, kind);
        connect(button, &QPushButton::clicked, this, [this, kind] { openDiagnostics(kind); });
    }
    layout->addStretch();
    return tab;
}

QWidget* DoctorPageScreen::buildPreviousRecord() {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    visits_ = Grid("grdVisits", "Visits");
    visits_->setMinimumHeight(130);
    layout->addWidget(ui::widgets::Caption("Visits", visits_));
    layout->addWidget(visits_, 1);
    previousHistory_ = Text("txtPrevHistory", "Previous History");
    previousTests_ = Text("txtPrevTests", "Previous Lab Proposals");
    previousAdvice_ = Text("txtPrevAdvice", "Previous Prevention and Advice");
    previousMedicine_ = Text("txtPrevMedicine", "Previous Prescription");
    auto* texts = new QHBoxLayout;
    for (const auto& [caption, text] : std::initializer_list<std::pair<const char*, QPlainTextEdit*>>{
             {"History", previousHistory_},
             {"Lab Proposals", previousTests_},
             {"Prevention and Advice", previousAdvice_},
             {"Prescription", previousMedicine_}}) {
        // Previous visits are only shown here, never edited.
        text->setReadOnly(true);
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(caption));
        column->addWidget(text);
        texts->addLayout(column);
    }
    layout->addLayout(texts, 1);
    // Only a click loads a visit's notes; moving the current row by keyboard does not.
    connect(visits_, &QTableWidget::cellClicked, this, [this](int row, int) { showPreviousVisit(row); });
    return tab;
}

QWidget* DoctorPageScreen::buildButtons() {
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    save_ = ui::widgets::Button("Save", "cmdSave");
    save_->setToolTip("Savethis record");
    print_ = ui::widgets::Button("Print", "cmdPrint");
    print_->setToolTip("Print");
    auto* clearButton = ui::widgets::Button("Clear", "cmdClear");
    clearButton->setToolTip("Clear All and Refresh");
    auto* refresh = ui::widgets::Button("Refresh", "cmdRefresh");
    refresh->setToolTip("Refresh Patient List");
    auto* close = ui::widgets::Button("Close", "cmdClose");
    printPrevious_ = ui::widgets::Button("Print Previous Record", "cmdPrintPrevious");
    // Hidden until the Previous Record tab becomes current (see buildTabs).
    printPrevious_->hide();
    for (QPushButton* button : {save_, print_, clearButton, refresh, close})
        row->addWidget(button);
    row->addStretch();
    row->addWidget(printPrevious_);

    connect(save_, &QPushButton::clicked, this, &DoctorPageScreen::save);
    connect(print_, &QPushButton::clicked, this, &DoctorPageScreen::print);
    connect(clearButton, &QPushButton::clicked, this, [this] {
        // Clear empties the notes and the chosen visit, then reloads the list for the date shown.
        clear();
        loadPatientList("0", date_->date());
    });
    connect(refresh, &QPushButton::clicked, this, [this] { loadPatientList("0", date_->date()); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(printPrevious_, &QPushButton::clicked, this, &DoctorPageScreen::printPreviousRecord);
    return buttons;
}

void DoctorPageScreen::load() {
    // Each opening starts on the first tab with today's visits, taken from the session clock
    // rather than the date picker.
    clear();
    tabs_->setCurrentIndex(0);
    loadPatientList("0", session().clock().today());
}

// Clear: every text emptied, nothing chosen, the doctor's name read again.
void DoctorPageScreen::clear() {
    runGuarded([this] { page_.clear(); });
    doctor_->clear();
    // The doctor combo always holds exactly one item, the name page_ reports after clearing.
    doctor_->addItem(page_.doctorName());
    for (QPlainTextEdit* text : {history_, tests_, medicine_, advice_, previousHistory_, previousTests_,
                                 previousAdvice_, previousMedicine_})
        text->clear();
    medicineSearch_->clear();
    manualMedicine_->clear();
    // Only the typed text is emptied; advice lines added earlier stay in the combo's list.
    adviceEntry_->setEditText({});
    medicines_->hide();
}

void DoctorPageScreen::loadPatientList(const QString& mrNumber, const QDate& date) {
    runGuarded([&] {
        const DoctorPageQuery query = page_.patientList(mrNumber, date);
        {
            // Blocked so that showing page_.date() (the visit's own day when an MR number is
            // given) does not fire dateChanged and reload with "0".
            const QSignalBlocker quiet(date_);
            date_->setDate(page_.date());
        }
        // Blocked while refilling so currentCellChanged does not choose rows halfway through the
        // fill.
        const QSignalBlocker quiet(list_);
        ui::FillGrid(session(), query.sql, list_, query.values);
        SetWidths(list_, ListWidths);
    });
    // Data rows only: for 4 rows with 1 fixed, TOTAL : 3; the max keeps an empty grid at 0.
    const int rows = std::max(0, list_->Rows() - list_->FixedRows());
    total_->setText("TOTAL : " + QString::number(rows));
    chosenLine_->clear();
    showNotes({});
    visits_->Clear();
    applyControls();
    // The first data row is made current under a blocker and then chosen once explicitly, so the
    // visit loads exactly once.
    if (rows > 0) {
        {
            const QSignalBlocker quiet(list_);
            list_->setRow(list_->FixedRows());
        }
        chooseRow(list_->FixedRows());
    }
}

void DoctorPageScreen::chooseRow(int row) {
    // Header rows, rows past the end and a disabled list (see applyControls) choose nothing.
    if (row < list_->FixedRows() || row >= list_->Rows() || !list_->isEnabled())
        return;
    const QString mrNumber = list_->CellValue(row, ListMrColumn).toString();
    runGuarded([&] {
        const std::optional<ChosenVisit> chosen = page_.choose(mrNumber);
        // With no chosen visit the notes are blanked rather than left from the previous patient.
        showNotes(chosen ? chosen->notes : VisitNotes{});
        const DoctorPageQuery visits = page_.previousVisits();
        ui::FillGrid(session(), visits.sql, visits_, visits.values);
        SetWidths(visits_, VisitWidths);
        const QLocale english(QLocale::English);
        // Each visit date is reformatted as dd.MM.yyyy in English, e.g. a date of 5 March 2024
        // shows as 05.03.2024.
        for (int visit = visits_->FixedRows(); visit < visits_->Rows(); ++visit)
            visits_->setTextMatrix(
                visit, VisitDateColumn,
                english.toString(visits_->CellValue(visit, VisitDateColumn).toDate(), "dd.MM.yyyy"));
    });
    chosenLine_->setText(page_.chosenLine());
    applyControls();
    // The newest-first order is the query's; the first data row's notes fill the previous-record
    // texts.
    if (visits_->Rows() > visits_->FixedRows()) {
        visits_->setRow(visits_->FixedRows());
        showPreviousVisit(visits_->FixedRows());
    }
}

void DoctorPageScreen::showNotes(const VisitNotes& notes) {
    history_->setPlainText(notes.history);
    tests_->setPlainText(notes.tests);
    medicine_->setPlainText(notes.medicine);
    advice_->setPlainText(notes.advice);
}

// Maps page_.controls() onto the widgets. It runs after each load, choice, append and save,
// because those change what page_ allows.
void DoctorPageScreen::applyControls() {
    const DoctorPageControls controls = page_.controls();
    history_->setReadOnly(!controls.history);
    tests_->setReadOnly(!controls.tests);
    for (QPlainTextEdit* text : {medicine_, advice_})
        text->setReadOnly(!controls.prescription);
    for (QWidget* field : std::initializer_list<QWidget*>{medicineSearch_, manualMedicine_, adviceEntry_})
        field->setEnabled(controls.prescription);
    save_->setEnabled(controls.save);
    print_->setEnabled(controls.print);
    printPrevious_->setEnabled(controls.print);
    labTests_->setEnabled(controls.labTests);
    for (const auto& [button, kind] : diagnostics_)
        button->setEnabled(controls.diagnostics && hooks_.diagnostics);
    // A disabled list also makes chooseRow ignore rows.
    list_->setEnabled(controls.patientList);
}

void DoctorPageScreen::showPreviousVisit(int row) {
    if (row < visits_->FixedRows() || row >= visits_->Rows())
        return;
    const QString mrNumber = visits_->CellValue(row, VisitMrColumn).toString();
    runGuarded([&] {
        const VisitNotes notes = page_.previousNotes(mrNumber);
        previousHistory_->setPlainText(notes.history);
        previousTests_->setPlainText(notes.tests);
        previousAdvice_->setPlainText(notes.advice);
        previousMedicine_->setPlainText(notes.medicine);
    });
}

bool DoctorPageScreen::eventFilter(QObject* watched, QEvent* event) {
    // Losing focus empties and hides the list but is not consumed, so it still reaches the base
    // filter.
    if (watched == medicines_ && event->type() == QEvent::FocusOut) {
        medicines_->Clear();
        medicines_->hide();
    } else if (watched == medicines_ && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        medicines_->hide();
        medicineSearch_->setFocus();
        return true;
    } else if (IsPlainEnterKey(event)) {
        if (watched == medicineSearch_) {
            searchMedicines();
            return true;
        }
        if (watched == medicines_) {
            chooseMedicine(medicines_->Row());
            return true;
        }
        if (watched == manualMedicine_) {
            appendManualMedicine();
            return true;
        }
        if (watched == adviceEntry_ || watched == adviceEntry_->lineEdit()) {
            appendAdvice();
            return true;
        }
    }
    return ui::Screen::eventFilter(watched, event);
}

void DoctorPageScreen::searchMedicines() {
    // The query comes from the static DoctorPage::medicineSearch, so it does not depend on the
    // chosen visit.
    const DoctorPageQuery query = DoctorPage::medicineSearch(medicineSearch_->text());
    runGuarded([&] {
        ui::FillGrid(session(), query.sql, medicines_, query.values);
        SetWidths(medicines_, MedicineWidths);
    });
    // With no matches the list is left as it was, hidden if it was hidden, and focus stays in the
    // search field.
    if (medicines_->Rows() <= medicines_->FixedRows())
        return;
    medicines_->show();
    // The first match is made current so that a following Enter picks it through eventFilter.
    medicines_->setRow(medicines_->FixedRows());
    medicines_->setFocus();
}

void DoctorPageScreen::chooseMedicine(int row) {
    // Rows outside the data range are ignored; a valid pick appends the Name column and returns to
    // an empty search field.
    if (row < medicines_->FixedRows() || row >= medicines_->Rows())
        return;
    appendTo(medicine_, medicines_->TextMatrix(row, MedicineNameColumn));
    medicineSearch_->clear();
    medicineSearch_->setFocus();
    medicines_->hide();
}

void DoctorPageScreen::appendManualMedicine() {
    appendTo(medicine_, manualMedicine_->text());
    // The manual field is emptied even when appendLine refuses the line.
    manualMedicine_->clear();
}

void DoctorPageScreen::appendAdvice() {
    // The typed text is appended to the advice; a non-blank line not already in the combo is added
    // once so it can be picked again. The typed text itself is not cleared.
    const QString line = adviceEntry_->currentText();
    appendTo(advice_, line);
    if (!line.trimmed().isEmpty() && adviceEntry_->findText(line) < 0)
        adviceEntry_->addItem(line);
}

void DoctorPageScreen::appendTo(QPlainTextEdit* text, const QString& line) {
    // page_.appendLine produces the whole new text; on refusal the message is shown and the text
    // is left unchanged.
    const Outcome<NoField, QString> appended = page_.appendLine(text->toPlainText(), line);
    if (!ui::widgets::ShowRefusal(appended))
        return;
    text->setPlainText(appended.value);
    // Controls are reapplied because an appended line can change what page_ allows, such as
    // saving.
    applyControls();
}

void DoctorPageScreen::save() {
    // Collected in VisitNotes order: history, tests, medicine, advice.
    const VisitNotes notes{history_->toPlainText(), tests_->toPlainText(), medicine_->toPlainText(),
                           advice_->toPlainText()};
    runGuarded([&] {
        if (!ui::widgets::ShowRefusal(page_.save(notes)))
            return;
        applyControls();
        ui::CurrentMessages().inform(DoctorPage::SavedTitle, DoctorPage::SavedText);
    });
}

void DoctorPageScreen::print() {
    runGuarded([this] {
        const auto slip = page_.prescription();
        // A slip is shown only when it is not refused and actually carries a value.
        if (ui::widgets::ShowRefusal(slip) && slip.value)
            ShowReceipt(session(), screens().workArea(), *slip.value);
    });
}

void DoctorPageScreen::printPreviousRecord() {
    runGuarded([this] {
        const auto report = page_.previousRecord();
        if (ui::widgets::ShowRefusal(report))
            ShowPatientHistory(session(), screens().workArea(), report.value);
    });
}

void DoctorPageScreen::openLabTests() {
    const Outcome<NoField, QString> record = page_.labRecord();
    if (ui::widgets::ShowRefusal(record))
        handTo("frmTestRep", {{"PRNo", record.value}, {"ReadOnly", true}});
}

void DoctorPageScreen::openDiagnostics(DiagnosticKind kind) {
    const Outcome<NoField, QString> record = page_.labRecord();
    // The hook is checked again because this can be called without a button click.
    if (ui::widgets::ShowRefusal(record) && hooks_.diagnostics)
        hooks_.diagnostics(*this, kind, record.value);
}

} // namespace medvale::reception
