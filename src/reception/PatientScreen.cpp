/*
 * Runs the reception registration form: it builds the patient, consultant and attendant frames,
 * the action buttons and five charge tabs, and moves visit data between the widgets and
 * VisitRegistration and the receipts. show writes a VisitRecord into the widgets and typed reads
 * one back. The showing_ flag silences the change handlers while the screen fills itself. Most
 * actions run inside runGuarded and then call applyControls to enable buttons from the
 * registration's controls. They also call refreshCharges to redraw the OPD and accounts tabs, and
 * showChargeTabs to hand the current ChargeVisit to the lab, special and general tabs, whose
 * accountChanged signals call refreshCharges again.
 */
#include "reception/PatientScreen.h"

#include "reception/ConsultantCatalogue.h"
#include "reception/DepartmentCatalogue.h"
#include "reception/GeneralChargesTab.h"
#include "reception/LabTestTab.h"
#include "reception/OpdChargesTab.h"
#include "reception/PatientAccountsTab.h"
#include "reception/PatientSearchDialog.h"
#include "reception/ReceptionReports.h"
#include "reception/SpecialDiagnosticsTab.h"
#include "reception/VisitNumbers.h"
#include "ui/Fillers.h"
#include "ui/FormWidgets.h"
#include "ui/KeyFilters.h"
#include "ui/ScreenRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

namespace medvale::reception {

namespace {

// The match ignores case, and the text is trimmed unless trimming would leave nothing, so " male "
// finds "Male". When nothing matches, findText gives -1 and std::max turns it into 0, which
// selects the first item.
void SetText(QComboBox* list, const QString& text) {
    const int index = list->findText(text.trimmed().isEmpty() ? text : text.trimmed(), Qt::MatchFixedString);
    list->setCurrentIndex(std::max(index, 0));
}

// The Consultant list's items carry the consultant's fee, in hundredths, under this role.
constexpr int FeeRole = Qt::UserRole + 1;

// The item's ordinary data is the consultant id, which currentData returns. The fee in cents goes
// on the item just appended, under FeeRole.
void AddConsultant(QComboBox* list, const ConsultantChoice& consultant) {
    list->addItem(consultant.item, consultant.id);
    list->setItemData(list->count() - 1, consultant.fee.cents(), FeeRole);
}

// Selects the item of the id, adding it with its text (and fee) when the list does not offer it (a
// loaded visit's consultant who is no longer active).
void ShowItem(QComboBox* list, const QVariant& id, const QString& text, std::optional<Money> fee = {}) {
    // A null id changes nothing. An id the list already holds is simply selected, so only an
    // unknown id adds an item.
    if (id.isNull() || ui::widgets::SelectById(list, id))
        return;
    list->addItem(text, id);
    if (fee)
        list->setItemData(list->count() - 1, fee->cents(), FeeRole);
    list->setCurrentIndex(list->count() - 1);
}

// An item that has no FeeRole data gives an invalid QVariant, which converts to 0, so the fee
// reads as zero. An empty list gives zero the same way.
Money ChosenFee(const QComboBox* list) {
    return Money::fromCents(list->currentData(FeeRole).toLongLong());
}

// The caller receives the form layout through the reference parameter, so it can add rows to the
// frame returned.
QGroupBox* Frame(const QString& caption, QFormLayout*& form) {
    auto* frame = new QGroupBox(caption);
    form = new QFormLayout(frame);
    return frame;
}

} // namespace

// Both registration_ and receipts_ work on the screen's session. build runs here, so every widget
// exists before load or a hand-off reaches them.
PatientScreen::PatientScreen(const ui::ScreenContext& context)
    : ui::Screen("frmPatient", context)
    , registration_(context.session)
    , receipts_(context.session) {
    setWindowTitle("Registration Form");
    build();
}

void PatientScreen::build() {
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(ui::widgets::Heading("RECEIPTION SECTION", "lblHeading"), 0, Qt::AlignHCenter);
    layout->addWidget(buildNumbers());

    // The record's frames side by side keep the upper half low, so that the tabs below keep their
    // lines in sight on a screen of 768 lines.
    auto* upper = new QHBoxLayout;
    // Stretch factors 5:3:2 split the width between the patient, consultant and attendant frames.
    // The tabs get stretch 1 below them, so they take the spare height.
    upper->addWidget(buildPatient(), 5);
    upper->addWidget(buildConsultant(), 3);
    upper->addWidget(buildAttendant(), 2);
    layout->addLayout(upper);
    layout->addWidget(buildButtons());
    layout->addWidget(buildTabs(), 1);
    setMainFrame(frame);
}

QWidget* PatientScreen::buildNumbers() {
    auto* numbers = new QWidget;
    auto* row = new QHBoxLayout(numbers);
    row->setContentsMargins(0, 0, 0, 0);
    patientId_ = ui::widgets::Field("PatientID");
    // The id is limited to 9 digits by the length and the digit key filter. Enter hands the id to
    // enterPatientId.
    patientId_->setMaxLength(9);
    ui::InstallKeyFilter(patientId_, ui::DigitsOnlyKey);
    connect(patientId_, &QLineEdit::returnPressed, this, &PatientScreen::enterPatientId);
    mrNumber_ = ui::widgets::Field("MRNumber");
    // The MR number and the time come only from the registration, through show and dateChanged.
    mrNumber_->setReadOnly(true);
    date_ = new QDateEdit;
    date_->setObjectName("VisitDate");
    // An English locale keeps the month abbreviations of dd-MMM-yyyy the same whatever the system
    // language is.
    date_->setLocale(QLocale(QLocale::English));
    date_->setDisplayFormat("dd-MMM-yyyy");
    date_->setCalendarPopup(true);
    connect(date_, &QDateEdit::dateChanged, this, &PatientScreen::dateChanged);
    time_ = ui::widgets::Field("VisitTime");
    time_->setReadOnly(true);
    doctorNo_ = new QSpinBox;
    doctorNo_->setObjectName("DoctorNo");
    doctorNo_->setRange(1, VisitRegistration::HighestDoctorNo);
    // With keyboard tracking off, valueChanged fires only when a number is committed, not on each
    // keystroke. So doctorNoChanged never sees a half-typed number.
    doctorNo_->setKeyboardTracking(false);
    connect(doctorNo_, &QSpinBox::valueChanged, this, &PatientScreen::doctorNoChanged);
    for (const auto& [caption, field] :
         std::initializer_list<std::pair<const char*, QWidget*>>{{"Patient ID:", patientId_},
                                                                 {"MR Number:", mrNumber_},
                                                                 {"Date:", date_},
                                                                 {"Time:", time_},
                                                                 {"Doctor #", doctorNo_}}) {
        row->addWidget(ui::widgets::Caption(caption, field));
        row->addWidget(field);
    }
    return numbers;
}

QWidget* PatientScreen::buildPatient() {
    auto* frame = new QGroupBox("Patient Info");
    auto* columns = new QGridLayout(frame);
    name_ = ui::widgets::Field("PatientName");
    ui::widgets::CapitalLetters(name_);
    gender_ = ui::widgets::FixedList("Gender", VisitRegistration::Genders);
    age_ = ui::widgets::Field("Age");
    weight_ = ui::widgets::Field("Weight");
    contactNo_ = ui::widgets::Field("ContactNo");
    bloodGroup_ = ui::widgets::FixedList("BloodGroup", VisitRegistration::BloodGroups);
    remarks_ = ui::widgets::Field("Remarks");
    address_ = ui::widgets::Field("Address");
    cnic_ = ui::widgets::Field("CNIC");
    // The length is capped at the size of EmptyCnic, and the validator admits only digits and
    // hyphens. textEdited fires only for user typing, so the setText calls in show and cnicEdited
    // do not re-enter cnicEdited.
    cnic_->setMaxLength(EmptyCnic.size());
    cnic_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9-]*"), cnic_));
    connect(cnic_, &QLineEdit::textEdited, this, &PatientScreen::cnicEdited);
    // Two columns of fields, filled top to bottom.
    constexpr int RowsPerColumn = 5;
    int at = 0;
    for (const auto& [caption, field] :
         std::initializer_list<std::pair<const char*, QWidget*>>{{"Name:", name_},
                                                                 {"Gender:", gender_},
                                                                 {"Age:", age_},
                                                                 {"Weight:", weight_},
                                                                 {"Contact #:", contactNo_},
                                                                 {"Blood Group:", bloodGroup_},
                                                                 {"Remarks:", remarks_},
                                                                 {"Address:", address_},
                                                                 {"CNIC #", cnic_}}) {
        // Example: at 0..4 (Name to Contact #) goes into grid column 0 on rows 0..4. At 5 (Blood
        // Group) starts column 2 on row 0, and at 8 (CNIC) lands in column 2, row 3. Captions take
        // the even columns and fields the odd ones.
        const int column = 2 * (at / RowsPerColumn);
        columns->addWidget(ui::widgets::Caption(caption, field), at % RowsPerColumn, column);
        columns->addWidget(field, at % RowsPerColumn, column + 1);
        ++at;
    }
    // Only the field columns, 1 and 3, take extra width.
    columns->setColumnStretch(1, 1);
    columns->setColumnStretch(3, 1);
    return frame;
}

QWidget* PatientScreen::buildConsultant() {
    QFormLayout* form = nullptr;
    QGroupBox* frame = Frame("Consultant", form);
    department_ = ui::widgets::FixedList("Department");
    consultant_ = ui::widgets::FixedList("Consultant");
    // Wide enough for a whole item: the consultant's fee is at its end.
    for (QComboBox* list : {department_, consultant_}) {
        // The minimum contents length of 40 characters sets the width of the lists.
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(40);
    }
    // While showing_ is set, the screen is filling these lists itself, so a change of index there
    // neither reprices the fee nor refills the consultants.
    connect(consultant_, &QComboBox::currentIndexChanged, this, [this] {
        if (!showing_)
            runGuarded([this] { consultantChosen(); });
    });
    // A department change refills the consultants. That selects the first consultant and, through
    // the handler above, applies that consultant's fee.
    connect(department_, &QComboBox::currentIndexChanged, this, [this] {
        if (!showing_)
            runGuarded([this] { fillConsultants(); });
    });
    referredBy_ = ui::widgets::Field("ReferredBy");
    bp_ = ui::widgets::Field("BP");
    for (const auto& [caption, field] :
         std::initializer_list<std::pair<const char*, QWidget*>>{{"Department:", department_},
                                                                 {"Consultant:", consultant_},
                                                                 {"Refered by:", referredBy_},
                                                                 {"B. P.", bp_}})
        form->addRow(ui::widgets::Caption(caption, field), field);
    return frame;
}

QWidget* PatientScreen::buildAttendant() {
    QFormLayout* form = nullptr;
    QGroupBox* frame = Frame("Attendant Info", form);
    attendantName_ = ui::widgets::Field("AttName");
    attendantGender_ = ui::widgets::FixedList("AttGender", VisitRegistration::Genders);
    attendantAge_ = ui::widgets::Field("AttAge");
    attendantContactNo_ = ui::widgets::Field("AttContactNo");
    attendantRelation_ = ui::widgets::Field("AttRelation");
    // The captions repeat the patient's; the names say whose field it is.
    for (const auto& [caption, name, field] :
         std::initializer_list<std::tuple<const char*, const char*, QWidget*>>{
             {"Att: Name:", "Attendant Name:", attendantName_},
             {"Gender:", "Attendant Gender:", attendantGender_},
             {"Age:", "Attendant Age:", attendantAge_},
             {"Contact #:", "Attendant Contact #:", attendantContactNo_},
             {"Relation:", "Attendant Relation:", attendantRelation_}})
        form->addRow(ui::widgets::Caption(caption, field, name), field);
    return frame;
}

QWidget* PatientScreen::buildButtons() {
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    save_ = ui::widgets::Button("Save", "cmdSave");
    print_ = ui::widgets::Button("Print", "cmdPrint");
    auto* clearButton = ui::widgets::Button("Clear", "cmdClear");
    delete_ = ui::widgets::Button("Delete", "cmdDelete");
    auto* close = ui::widgets::Button("close", "cmdClose");
    auto* search = ui::widgets::Button("Search", "cmdSearch");
    search->setToolTip("Search for Editing");
    auto* refresh = ui::widgets::Button("Refresh", "cmdRefresh");
    auto* newVisit = ui::widgets::Button("New Visit", "cmdNewVisit");
    newVisit->setToolTip("Search for today's patient");
    // The previous and next buttons carry only an arrow icon, so their accessible names give them
    // a spoken label.
    previous_ = ui::widgets::Button({}, "cmdPrevious");
    previous_->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    previous_->setAccessibleName("Previous Visit");
    next_ = ui::widgets::Button({}, "cmdNext");
    next_->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    next_->setAccessibleName("Next Visit");
    for (QPushButton* button :
         {save_, print_, clearButton, delete_, close, search, refresh, newVisit, previous_, next_})
        row->addWidget(button);

    connect(save_, &QPushButton::clicked, this, &PatientScreen::save);
    connect(print_, &QPushButton::clicked, this, &PatientScreen::printPrescription);
    // The focus moves to the name even when the guarded clear does not finish.
    connect(clearButton, &QPushButton::clicked, this, [this] {
        runGuarded([this] { clear(); });
        name_->setFocus();
    });
    connect(delete_, &QPushButton::clicked, this, &PatientScreen::remove);
    connect(search, &QPushButton::clicked, this, [this] { searchVisit(SearchMode::Editing); });
    connect(newVisit, &QPushButton::clicked, this, [this] { searchVisit(SearchMode::NewVisit); });
    // reloadCharges's result is passed on as the newVisit flag, so the chosen consultant's fee is
    // applied only when it returns true. The lab invoice and the special diagnostics are reloaded
    // as well.
    connect(refresh, &QPushButton::clicked, this, [this] {
        runGuarded([this] {
            chargesLoaded(registration_.reloadCharges());
            lab_->reloadInvoice();
            specials_->showVisit(chargeVisit(), true);
        });
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // step(true) goes back to the previous visit, and step(false) goes to the next one.
    connect(previous_, &QPushButton::clicked, this, [this] { step(true); });
    connect(next_, &QPushButton::clicked, this, [this] { step(false); });
    return buttons;
}

QTabWidget* PatientScreen::buildTabs() {
    tabs_ = new QTabWidget;
    tabs_->setObjectName("SSTab1");
    opd_ = new OpdChargesTab;
    connect(opd_, &OpdChargesTab::discountTyped, this, &PatientScreen::discountTyped);
    connect(opd_, &OpdChargesTab::printRequested, this, &PatientScreen::printOpdReceipt);
    // The receipt size chosen on the OPD tab is stored in the receipts object right away, inside
    // the guard.
    connect(opd_, &OpdChargesTab::sizeChosen, this,
            [this](ReceiptSize size) { runGuarded([this, size] { receipts_.setReceiptSize(size); }); });
    tabs_->addTab(opd_, "OPD");
    // The lab, special and general tabs share this screen's session and screen list.
    const ui::ScreenContext context{session(), screens()};
    lab_ = new LabTestTab(context);
    tabs_->addTab(lab_, "Lab Test");
    // Whenever one of the three charge tabs changes the account, refreshCharges redraws the OPD
    // lines and the account rows.
    connect(lab_, &LabTestTab::accountChanged, this, &PatientScreen::refreshCharges);
    specials_ = new SpecialDiagnosticsTab(context);
    tabs_->addTab(specials_, "Special Diagnosting");
    general_ = new GeneralChargesTab(context);
    tabs_->addTab(general_, "OPD General Exp.");
    connect(specials_, &SpecialDiagnosticsTab::accountChanged, this, &PatientScreen::refreshCharges);
    connect(general_, &GeneralChargesTab::accountChanged, this, &PatientScreen::refreshCharges);
    accounts_ = new PatientAccountsTab;
    connect(accounts_, &PatientAccountsTab::printRequested, this, &PatientScreen::printStatement);
    tabs_->addTab(accounts_, "Patient Accounts");
    tabs_->setCurrentIndex(0);
    return tabs_;
}

void PatientScreen::load() {
    clear();
}

void PatientScreen::loadHandOff(const ui::HandOff& values) {
    // An "SNO" entry opens that visit. Otherwise the "PID" value is typed into the id field and
    // entered as if Enter were pressed. A hand-off with neither entry enters an empty id.
    if (values.contains("SNO")) {
        loadVisit(values.value("SNO").toLongLong());
    } else {
        patientId_->setText(values.value("PID").toString());
        enterPatientId();
    }
}

// The visit is loaded as the navigation loads one, so its lab invoice stays on the "Lab Test" tab.
void PatientScreen::loadVisit(qint64 sno) {
    // visitLoaded_ is set only when a record comes back. The controls, charges and tabs are
    // refreshed either way. chargesLoaded(false) leaves the stored fee of a loaded visit
    // untouched.
    if (const auto record = registration_.load(sno, Direction::Backward)) {
        show(*record);
        visitLoaded_ = true;
    }
    applyControls();
    chargesLoaded(false);
    showChargeTabs(true);
}

void PatientScreen::searchVisit(SearchMode mode) {
    PatientSearchDialog dialog(session(), mode, 0, this);
    // A cancelled dialog, or one accepted without a choice, changes nothing.
    if (dialog.exec() != QDialog::Accepted || !dialog.chosen())
        return;
    const SearchChoice chosen = *dialog.chosen();
    // After the modal dialog, the parent window is raised and this one activated, so the form
    // comes back to the front.
    if (auto* window = parentWidget())
        window->raise();
    activateWindow();
    if (mode == SearchMode::NewVisit) {
        patientId_->setText(QString::number(chosen.pid));
        enterPatientId();
    } else {
        // After a reconnect the load runs again. A new-visit choice goes through the patient id
        // instead, like an entered id.
        runGuarded([this, sno = chosen.sno] { loadVisit(sno); }, ui::AfterReconnect::RunAgain);
    }
}

void PatientScreen::clear() {
    // showing_ covers the refill of both lists, so the index changes it causes do not call
    // fillConsultants or consultantChosen a second time.
    showing_ = true;
    ui::FillList(session(), DepartmentCatalogue::ListSql, department_, true, false);
    fillConsultants();
    showing_ = false;
    show(registration_.clear());
    applyControls();
    // A cleared form counts as a new visit, so the first consultant's fee is applied to the fresh
    // charges.
    chargesLoaded(true);
    // visitLoaded_ must be reset before showChargeTabs, which reads it through chargeVisit.
    visitLoaded_ = false;
    showChargeTabs(true);
}

void PatientScreen::show(const VisitRecord& r) {
    // While showing_ is set, the setDate and setValue below do not run dateChanged or
    // doctorNoChanged, and the list changes do not reprice the fee.
    showing_ = true;
    patientId_->setText(r.patientId);
    mrNumber_->setText(r.mrNumber);
    date_->setDate(r.date);
    time_->setText(r.time);
    doctorNo_->setValue(r.doctorNo);
    name_->setText(r.name);
    SetText(gender_, r.gender);
    age_->setText(r.age);
    weight_->setText(r.weight);
    contactNo_->setText(r.contactNo);
    SetText(bloodGroup_, r.bloodGroup);
    remarks_->setText(r.remarks);
    address_->setText(r.address);
    cnic_->setText(r.cnic);
    // cnicShown_ follows the loaded text, so cnicEdited's next length check compares against what
    // is on screen.
    cnicShown_ = r.cnic;
    referredBy_->setText(r.referredBy);
    bp_->setText(r.bp);
    attendantName_->setText(r.attendantName);
    SetText(attendantGender_, r.attendantGender);
    attendantAge_->setText(r.attendantAge);
    attendantContactNo_->setText(r.attendantContactNo);
    attendantRelation_->setText(r.attendantRelation);
    if (r.departmentId.isValid() && !r.departmentId.isNull()) {
        // A consultant left unchosen stays so, unless the department changes.
        const bool refill = department_->currentData() != r.departmentId || r.consultantId.isValid();
        ShowItem(department_, r.departmentId, r.departmentItem);
        if (refill)
            fillConsultants();
        // An invalid consultant id counts as null in ShowItem, so the consultant selection is left
        // as it is.
        ShowItem(consultant_, r.consultantId, r.consultantItem, r.consultantFee);
    }
    showing_ = false;
}

// Reads every widget back into a new record. The department and consultant come as id and text,
// and the fee as the FeeRole data of the current item.
VisitRecord PatientScreen::typed() const {
    VisitRecord r;
    r.patientId = patientId_->text();
    r.mrNumber = mrNumber_->text();
    r.date = date_->date();
    r.time = time_->text();
    r.doctorNo = doctorNo_->value();
    r.name = name_->text();
    r.gender = gender_->currentText();
    r.age = age_->text();
    r.weight = weight_->text();
    r.contactNo = contactNo_->text();
    r.bloodGroup = bloodGroup_->currentText();
    r.remarks = remarks_->text();
    r.address = address_->text();
    r.cnic = cnic_->text();
    r.departmentId = department_->currentData();
    r.consultantId = consultant_->currentData();
    r.departmentItem = department_->currentText();
    r.consultantItem = consultant_->currentText();
    r.consultantFee = ChosenFee(consultant_);
    r.referredBy = referredBy_->text();
    r.bp = bp_->text();
    r.attendantName = attendantName_->text();
    r.attendantGender = attendantGender_->currentText();
    r.attendantAge = attendantAge_->text();
    r.attendantContactNo = attendantContactNo_->text();
    r.attendantRelation = attendantRelation_->text();
    return r;
}

// The active consultants of the chosen department, the first one chosen.
void PatientScreen::fillConsultants() {
    const QVariant department = department_->currentData();
    // With no department chosen, the consultant list is emptied and left without a selection.
    if (department.isNull() || !department.isValid()) {
        consultant_->clear();
        return;
    }
    const std::vector<ConsultantChoice> consultants =
        ConsultantCatalogue::ActiveOfDepartment(session(), department);
    consultant_->clear();
    // A department without active consultants leaves the list empty, so ChosenFee then reads zero.
    if (consultants.empty())
        return;
    {
        // The first consultant is chosen once every item carries its fee.
        const QSignalBlocker quiet(consultant_);
        for (const ConsultantChoice& consultant : consultants)
            AddConsultant(consultant_, consultant);
        // Adding the first item to an empty list selects it already. Resetting to -1 under the
        // blocker makes the setCurrentIndex(0) below a real change, so currentIndexChanged fires
        // once, with every fee in place.
        consultant_->setCurrentIndex(-1);
    }
    consultant_->setCurrentIndex(0);
}

void PatientScreen::applyControls() {
    const VisitControls controls = registration_.controls();
    save_->setEnabled(controls.save);
    department_->setEnabled(controls.departmentAndConsultant);
    consultant_->setEnabled(controls.departmentAndConsultant);
    delete_->setEnabled(controls.remove);
    doctorNo_->setEnabled(controls.doctorNo);
    date_->setEnabled(controls.date);
    previous_->setEnabled(controls.previous);
    next_->setEnabled(controls.next);
    // Print needs a saved visit (a visit sno) as well as the print permission from the receipts
    // object.
    print_->setEnabled(registration_.visitSno().has_value() && receipts_.controls().print);
}

void PatientScreen::enterPatientId() {
    runGuarded([this] {
        // An id the registration does not accept returns no record and leaves the form as it is.
        // An accepted one is treated as a new visit: the chosen fee is applied and visitLoaded_ is
        // cleared.
        if (const auto record = registration_.enterPatientId(patientId_->text())) {
            show(*record);
            applyControls();
            chargesLoaded(true);
            visitLoaded_ = false;
            showChargeTabs(true);
        }
    });
}

void PatientScreen::dateChanged() {
    if (showing_)
        return;
    runGuarded([this] {
        // The registration may return no numbers for the new date, and then the shown MR number
        // and doctor number stay as they are.
        const std::optional<DayNumbers> numbers = registration_.dateChanged(date_->date());
        if (!numbers)
            return;
        // Setting the numbers under showing_ keeps doctorNoChanged from checking a number the
        // registration just gave.
        showing_ = true;
        mrNumber_->setText(numbers->mrNumber);
        doctorNo_->setValue(numbers->doctorNo);
        showing_ = false;
    });
}

// The spinner settles only on a number no visit of the day has.
void PatientScreen::doctorNoChanged(int shown) {
    if (showing_)
        return;
    runGuarded([this, shown] {
        const int free = registration_.doctorNoFrom(shown, date_->date());
        // Example: shown 3, doctorNoFrom returns 5, so the spinner is set to 5 without calling
        // this handler again. A result above HighestDoctorNo leaves 3 in place, since the spinner
        // could not show it.
        if (free != shown && free <= VisitRegistration::HighestDoctorNo) {
            showing_ = true;
            doctorNo_->setValue(free);
            showing_ = false;
        }
    });
}

void PatientScreen::cnicEdited(const QString& text) {
    // The second argument is true when the text grew since it was last shown, which tells typing
    // apart from deleting.
    const QString grouped = GroupCnic(text, text.size() > cnicShown_.size());
    cnicShown_ = grouped;
    if (grouped != text) {
        cnic_->setText(grouped);
        // After the text is rewritten, the cursor goes to the end so typing carries on after the
        // grouped text.
        cnic_->setCursorPosition(grouped.size());
    }
}

void PatientScreen::save() {
    runGuarded(
        [this] {
            VisitRecord record = typed();
            // wasNew is read before save, which can change it. The charge tabs reload only when a
            // new visit was saved.
            const bool wasNew = registration_.isNew();
            const auto outcome = registration_.save(record, ui::widgets::AskNoFirst);
            // The record is shown and the controls and charges refreshed whether or not the save
            // was refused. A refusal then shows its notice and focuses the field it names.
            show(record);
            applyControls();
            refreshCharges();
            showChargeTabs(wasNew);
            if (!outcome.refused())
                return;
            ui::widgets::ShowNotice(outcome.notice);
            if (outcome.focus == VisitRegistration::Field::PatientId)
                patientId_->setFocus();
            else if (outcome.focus == VisitRegistration::Field::Name)
                name_->setFocus();
            else if (outcome.focus == VisitRegistration::Field::Department)
                department_->setFocus();
            else if (outcome.focus == VisitRegistration::Field::Consultant)
                consultant_->setFocus();
        },
        ui::AfterReconnect::ReportSave);
}

void PatientScreen::remove() {
    runGuarded(
        [this] {
            // After a delete attempt, the controls, charges and charge tabs are refreshed whether
            // or not it was refused.
            const Outcome<> outcome = registration_.remove(ui::widgets::AskNoFirst);
            applyControls();
            refreshCharges();
            showChargeTabs(true);
            if (outcome.refused())
                ui::widgets::ShowNotice(outcome.notice);
        },
        ui::AfterReconnect::ReportDelete);
}

void PatientScreen::step(bool back) {
    runGuarded([this, back] {
        if (const auto record = back ? registration_.previous() : registration_.next()) {
            show(*record);
            visitLoaded_ = true;
        }
        applyControls();
        // A visit reached by stepping keeps its stored charges, so no fee is applied.
        chargesLoaded(false);
        showChargeTabs(true);
    });
}

void PatientScreen::chargesLoaded(bool newVisit) {
    // Only a new visit takes the current consultant's fee. A loaded visit keeps the fee it was
    // saved with.
    if (newVisit)
        registration_.charges().applyFee(ChosenFee(consultant_));
    refreshCharges();
}

// Choosing another consultant reprices the fee line of a visit that can still change.
void PatientScreen::consultantChosen() {
    // A read-only visit keeps its fee line whatever consultant is shown.
    if (registration_.isReadOnly())
        return;
    registration_.charges().applyFee(ChosenFee(consultant_));
    refreshCharges();
}

void PatientScreen::discountTyped(const ChargeLine& line, const QString& text) {
    runGuarded([this, line, text] {
        // Only digits can be typed; anything else leaves the line as it was.
        const std::optional<Money> discount = Money::parse(text.trimmed().isEmpty() ? "0" : text);
        const Outcome<> outcome =
            discount ? registration_.charges().setDiscount(line, *discount) : Outcome<>::Declined();
        // The charges are redrawn even on a refusal, so the line shows its stored discount again
        // instead of the typed text.
        refreshCharges();
        if (outcome.refused())
            ui::widgets::ShowNotice(outcome.notice);
    });
}

void PatientScreen::refreshCharges() {
    VisitCharges& charges = registration_.charges();
    const std::vector<ChargeLine> lines = charges.lines();
    const bool changeable = registration_.controls().save;
    std::vector<bool> editable;
    for (const ChargeLine& line : lines)
        editable.push_back(changeable && charges.editable(line));
    opd_->show(lines, editable, charges.total());
    const bool saved = registration_.visitSno().has_value();
    const ReceiptControls printing = receipts_.controls();
    // The receipt options can print only for a saved visit that has the print permission.
    opd_->showReceiptOptions(receipts_.receiptSize(), saved && printing.print);
    // Account rows appear only with the permission to read accounts. The statement can be printed
    // only for a saved visit that has the statement permission.
    accounts_->show(charges.accounts(registration_.mrNumber()), charges.mayReadAccounts(),
                    saved && printing.statement);
}

void PatientScreen::showReceipt(const Outcome<NoField, std::optional<Receipt>>& receipt) {
    // A receipt is shown only when ShowRefusal lets it through and a receipt actually came back.
    if (ui::widgets::ShowRefusal(receipt) && receipt.value)
        ShowReceipt(session(), screens().workArea(), *receipt.value);
}

void PatientScreen::printPrescription() {
    runGuarded([this] { showReceipt(receipts_.prescription(registration_.mrNumber())); });
}

void PatientScreen::printOpdReceipt() {
    runGuarded([this] {
        // Without a saved visit sno there is no OPD receipt to show, so nothing happens.
        if (const auto visit = registration_.visitSno())
            showReceipt(receipts_.opdReceipt(*visit));
    });
}

void PatientScreen::printStatement() {
    runGuarded([this] { showReceipt(receipts_.accountStatement(registration_.mrNumber())); });
}

ChargeVisit PatientScreen::chargeVisit() const {
    // The fields are positional: MR number, the registration's current session, whether the visit
    // is saved, whether it is read-only, and whether it was loaded rather than newly entered.
    return {registration_.mrNumber(), registration_.currentSession(), registration_.visitSno().has_value(),
            registration_.isReadOnly(), visitLoaded_};
}

void PatientScreen::showChargeTabs(bool reload) {
    const ChargeVisit visit = chargeVisit();
    lab_->showVisit(visit, reload);
    specials_->showVisit(visit, reload);
    general_->showVisit(visit, reload);
    // Lab, special and general charges need a saved visit, so their tabs are disabled until it
    // exists. The OPD and accounts tabs stay enabled.
    for (QWidget* tab : std::initializer_list<QWidget*>{lab_, specials_, general_})
        tabs_->setTabEnabled(tabs_->indexOf(tab), visit.saved);
}

} // namespace medvale::reception
