/*
 * Builds the Qt screen for a pharmacy sale invoice or sale return around one SaleInvoice object
 * and a LineEntryGrid over its lines, and passes typed values to the SaleInvoice. Header fields,
 * the discount box and the received box report Enter, Escape and F9 through eventFilter. Grid
 * columns hand their Enter key to codeEntered, batchEntered, qtyEntered, unitsEntered and
 * commitLine, each returning an EnterStep that says where focus goes next. Every change of the
 * lines ends in showTotals and enableControls, which reread totals, buttons and status from the
 * SaleInvoice, and most calls into it run inside runGuarded. The constructor must build the status
 * bars before wireLineEntry connects linesChanged, because showTotals writes into itemPanels_.
 */
#include "pharmacy/SaleInvoiceScreen.h"

#include "core/Session.h"
#include "documents/LineEntryGrid.h"
#include "documents/SaleLines.h"
#include "pharmacy/DocumentScreenParts.h"
#include "pharmacy/PharmacyReports.h"
#include "pharmacy/PurchaseSearchPanel.h"
#include "ui/EnterKey.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace medvale::pharmacy {

namespace {

using namespace documents::SaleColumn;
using documents::EnterStep;
using documents::Line;

// Width of the patient code field and the discount box.
constexpr int CodeWidth = 80;
// Width of the MRNo, date, number, time, received and change fields.
constexpr int NumberWidth = 110;
// The upper status bar's panels; those in CostPanels are hidden by a click on the bar or Caps Lock.
enum Panel { CostPanel, ProfitPanel, QtyPanel, DiscPanel, PackingPanel, ExtraPanel, InvoiceProfitPanel };
// Must equal the number of Panel enumerators: buildStatusBars creates this many labels, and the
// code indexes itemPanels_ by Panel.
constexpr int PanelCount = 7;
constexpr Panel CostPanels[] = {CostPanel, ProfitPanel, DiscPanel, ExtraPanel, InvoiceProfitPanel};

// `larger` is added to the default point size; the total and net labels pass 3.
QLabel* BoldLabel(const QString& text, const QString& objectName, int larger = 0) {
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + larger);
    label->setFont(font);
    return label;
}

} // namespace

// The kind picks the screen name, so a sale and a return register as different screens with
// different rights and texts.
SaleInvoiceScreen::SaleInvoiceScreen(const ui::ScreenContext& context, SaleKind kind)
    : ui::Screen(kind == SaleKind::Invoice ? "frmInv" : "frmInvR", context)
    , invoice_(context.session, kind) {
    setWindowTitle(isInvoice() ? "Invoice Section" : "Invoice Return");
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    layout->addLayout(buildTitle());
    layout->addLayout(buildHeader());
    // The grid edits the same DocumentLines object the SaleInvoice holds, so committed lines and
    // totals come from one place.
    entry_ = new documents::LineEntryGrid(session(), invoice_.lines());
    entry_->setMinimumWidth(GridWidth(*entry_->grid()));
    layout->addWidget(entry_, 1);
    layout->addLayout(buildFooter());
    // The search panels must exist before they are added to the layout below and before any slot
    // that dismisses them runs.
    buildPanels();
    layout->addWidget(patientSearch_);
    layout->addWidget(itemSearch_);
    layout->addWidget(batchList_);
    layout->addLayout(buildButtons());
    layout->addWidget(buildStatusBars());
    // Wired last, because linesChanged leads to showTotals, which needs the status bar panels
    // built just above.
    wireLineEntry();
    setMainFrame(frame);
}

QLayout* SaleInvoiceScreen::buildTitle() {
    auto* row = new QHBoxLayout;
    row->addWidget(ui::widgets::Heading("Pharmacy", "lblPharmacy"));
    row->addSpacing(24);
    row->addWidget(ui::widgets::Heading(isInvoice() ? "Sale Invoice" : "Sale Return", "lblTitle"));
    row->addStretch();
    // The C locale keeps English month names whatever the system locale is.
    auto* today = new QLabel(QLocale::c().toString(session().clock().today(), "MMM dd,yyyy"));
    today->setObjectName("lblToday");
    row->addWidget(today);
    return row;
}

QLayout* SaleInvoiceScreen::buildHeader() {
    auto* grid = new QGridLayout;
    patientCode_ = ui::widgets::Field("Text1");
    patientCode_->setFixedWidth(CodeWidth);
    // Enter in the patient code or name goes to eventFilter, which calls patientEntered.
    patientCode_->installEventFilter(this);
    patientName_ = ui::widgets::Field("Text2");
    patientName_->setAccessibleName("Patient name");
    patientName_->installEventFilter(this);
    address_ = LockedField("Text12");
    mrNo_ = LockedField("Text15");
    mrNo_->setFixedWidth(NumberWidth);
    remarks_ = ui::widgets::Field("Text9");
    ui::InstallKeyFilter(remarks_, ui::SafeTextKey);
    remarks_->installEventFilter(this);
    date_ = LockedField("Text5");
    date_->setFixedWidth(NumberWidth);
    number_ = LockedField("Text4");
    number_->setFixedWidth(NumberWidth);
    // Only digits can be typed; Enter loads that document once Edit has made the box editable.
    ui::InstallKeyFilter(number_, ui::DigitsOnlyKey);
    number_->installEventFilter(this);
    status_ = BoldLabel({}, "lblStatus");

    grid->addWidget(ui::widgets::Caption("Patient", patientCode_), 0, 0);
    grid->addWidget(patientCode_, 0, 1);
    grid->addWidget(patientName_, 0, 2);
    grid->addWidget(ui::widgets::Caption("Address:", address_), 1, 0);
    grid->addWidget(address_, 1, 1, 1, 2);
    grid->addWidget(ui::widgets::Caption("Remarks:", remarks_), 2, 0);
    grid->addWidget(remarks_, 2, 1, 1, 2);
    grid->addWidget(ui::widgets::Caption("MRNo:", mrNo_), 0, 3);
    grid->addWidget(mrNo_, 0, 4);
    grid->addWidget(ui::widgets::Caption("Date:", date_), 1, 3);
    grid->addWidget(date_, 1, 4);
    grid->addWidget(ui::widgets::Caption(isInvoice() ? "Inv. No:" : "InvR. No:", number_), 0, 5);
    grid->addWidget(number_, 0, 6);
    grid->addWidget(new QLabel("Status:"), 2, 5);
    grid->addWidget(status_, 2, 6);
    // Only an invoice shows a clock; the timer is owned by the screen and updates the field once a
    // second from the session clock.
    if (isInvoice()) {
        time_ = LockedField("Text14");
        time_->setFixedWidth(NumberWidth);
        grid->addWidget(ui::widgets::Caption("Time:", time_), 1, 5);
        grid->addWidget(time_, 1, 6);
        const auto showTime = [this] {
            time_->setText(session().clock().now().time().toString("hh:mm:ss AP"));
        };
        showTime();
        auto* clock = new QTimer(this);
        connect(clock, &QTimer::timeout, this, showTime);
        clock->start(1000);
    }
    grid->setColumnStretch(2, 1);
    // Every edit is passed on at once, so the SaleInvoice always holds the trimmed remarks.
    connect(remarks_, &QLineEdit::textChanged, this,
            [this](const QString& text) { invoice_.setRemarks(text); });
    return grid;
}

QLayout* SaleInvoiceScreen::buildFooter() {
    auto* row = new QHBoxLayout;
    total_ = BoldLabel("0", "Label3", 3);
    total_->setAccessibleName("Total : (Rs)");
    byAmount_ = new QRadioButton("Amount");
    byAmount_->setObjectName("optAmount");
    byPercent_ = new QRadioButton("%age");
    byPercent_->setObjectName("optPercent");
    discount_ = ui::widgets::Field("Text10");
    discount_->setFixedWidth(CodeWidth);
    ui::InstallKeyFilter(discount_, ui::DecimalKey);
    discount_->installEventFilter(this);
    net_ = BoldLabel("0", "Label16", 3);
    net_->setAccessibleName("Net Amount");
    row->addWidget(new QLabel("Total : (Rs)"));
    row->addWidget(total_);
    row->addSpacing(16);
    row->addWidget(ui::widgets::Caption("Discount:", discount_));
    row->addWidget(byAmount_);
    row->addWidget(byPercent_);
    row->addWidget(discount_);
    row->addSpacing(16);
    row->addWidget(new QLabel("Net Amount"));
    row->addWidget(net_);
    row->addStretch();
    // A return has no received or change fields, so received_ and change_ stay null there, and
    // every later use checks them first.
    if (isInvoice()) {
        received_ = ui::widgets::Field("Text13");
        received_->setFixedWidth(NumberWidth);
        ui::InstallKeyFilter(received_, ui::DecimalKey);
        received_->installEventFilter(this);
        change_ = LockedField("Text11");
        change_->setFixedWidth(NumberWidth);
        row->addWidget(ui::widgets::Caption("Received:", received_));
        row->addWidget(received_);
        row->addWidget(ui::widgets::Caption("Returned:", change_));
        row->addWidget(change_);
        // textEdited fires only on user edits, not on setText; a refused value is not shown while
        // typing, and the totals are redrawn only when it is accepted.
        connect(received_, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (invoice_.setReceived(text).done())
                showTotals();
        });
    }
    // Only Amount is connected: the two radios share a parent, so choosing %age unchecks Amount,
    // which also emits toggled.
    connect(byAmount_, &QRadioButton::toggled, this, [this] { discountChanged(true); });
    // Typing updates the discount silently; a refusal is shown only on toggle or Enter.
    connect(discount_, &QLineEdit::textEdited, this, [this] { discountChanged(false); });
    return row;
}

QWidget* SaleInvoiceScreen::buildStatusBars() {
    auto* bars = new QWidget;
    auto* layout = new QVBoxLayout(bars);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    itemBar_ = new QStatusBar;
    itemBar_->setObjectName("StatusBar1");
    itemBar_->setSizeGripEnabled(false);
    itemBar_->installEventFilter(this);
    for (int panel = 0; panel < PanelCount; ++panel) {
        auto* label = new QLabel;
        label->setObjectName(QString("lblPanel%1").arg(panel + 1));
        label->setMinimumWidth(90);
        // The last panel, the invoice profit, takes the remaining width.
        itemBar_->addWidget(label, panel == PanelCount - 1 ? 1 : 0);
        itemPanels_.push_back(label);
    }
    batchBar_ = new QStatusBar;
    batchBar_->setObjectName("StatusBar2");
    batchBar_->setSizeGripEnabled(false);
    batchPanel_ = new QLabel;
    batchPanel_->setObjectName("lblBatches");
    batchBar_->addWidget(batchPanel_, 1);
    layout->addWidget(itemBar_);
    layout->addWidget(batchBar_);
    return bars;
}

void SaleInvoiceScreen::buildPanels() {
    // The columns follow PatientVisit; the row key given to showRows comes back in `chosen` as the
    // pid.
    patientSearch_ = new PurchaseSearchPanel(
        "Search", "grdSearch", {"PID", "Patient Name", "Gender", "Age", "OPD", "Doctor", "PRNO", "Address"},
        false);
    itemSearch_ = new PurchaseSearchPanel(
        "fraItem", "DGp2", {"Code", "Name", "Retail", "Cost", "Stax", "QtyUnits", "Pack", "Location"}, true);
    batchList_ = new PurchaseSearchPanel("fraBatch", "List1", {"Batch"}, false);
    connect(patientSearch_, &PurchaseSearchPanel::chosen, this, [this](const QVariant& pid) {
        patientSearch_->dismiss();
        // Taking a patient from the list moves focus to the grid's Code column only when it is
        // accepted.
        runGuarded([&] {
            if (ui::widgets::ShowRefusal(invoice_.choosePatient(pid.toLongLong()))) {
                showPatient();
                entry_->focusField(Code);
            }
        });
    });
    // Focus goes back to the patient code only when no patient was taken.
    connect(patientSearch_, &PurchaseSearchPanel::closed, this, [this] {
        if (!invoice_.patient())
            patientCode_->setFocus();
    });
    connect(itemSearch_, &PurchaseSearchPanel::textChanged, this, &SaleInvoiceScreen::fillItemSearch);
    connect(itemSearch_, &PurchaseSearchPanel::chosen, this, [this](const QVariant& code) {
        itemSearch_->dismiss();
        takeItem(code.toString());
    });
    // An empty Name means no item was taken, so focus returns to Code.
    connect(itemSearch_, &PurchaseSearchPanel::closed, this, [this] {
        if (entry_->fieldText(Name).isEmpty())
            entry_->focusField(Code);
    });
    // The batch is only filled in; Enter in Batch then checks it through batchEntered.
    connect(batchList_, &PurchaseSearchPanel::chosen, this, [this](const QVariant& batch) {
        batchList_->dismiss();
        entry_->setFieldText(Batch, batch.toString());
        entry_->focusField(Batch);
    });
    connect(batchList_, &PurchaseSearchPanel::closed, this, [this] { entry_->focusField(Batch); });
}

QLayout* SaleInvoiceScreen::buildButtons() {
    auto* row = new QHBoxLayout;
    save_ = ui::widgets::Button(isInvoice() ? "&Save (F5)" : "&Save", "cmdSave");
    print_ = ui::widgets::Button(isInvoice() ? "&Print (F4)" : "&Print", "cmdPrint");
    edit_ = ui::widgets::Button("Edit", "cmdEdit");
    restore_ = ui::widgets::Button("&Restore Unsaved", "cmdRestore");
    auto* clearButton = ui::widgets::Button(isInvoice() ? "&Clear  (F12)" : "&Clear", "cmdClear");
    auto* exit = ui::widgets::Button("&Exit", "cmdExit");
    for (QPushButton* button : {save_, print_, edit_, restore_, clearButton})
        row->addWidget(button);
    row->addStretch();
    row->addWidget(exit);

    connect(save_, &QPushButton::clicked, this, &SaleInvoiceScreen::save);
    connect(print_, &QPushButton::clicked, this, &SaleInvoiceScreen::print);
    connect(edit_, &QPushButton::clicked, this, &SaleInvoiceScreen::editInvoice);
    connect(restore_, &QPushButton::clicked, this, &SaleInvoiceScreen::restoreUnsaved);
    connect(clearButton, &QPushButton::clicked, this, &SaleInvoiceScreen::askAndClear);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);

    AddShortcut(this, Qt::Key_F5, [this] {
        if (save_->isEnabled())
            save();
    });
    // Short-circuit order: save runs only when it is enabled and the document is not saved yet,
    // and print runs only if that save succeeds. A refused print is reported by print itself.
    AddShortcut(this, Qt::Key_F4, [this] {
        if (!save_->isEnabled() || invoice_.saved() || save())
            print();
    });
    AddShortcut(this, Qt::Key_F8, [this] { askAndClear(); });
    AddShortcut(this, Qt::Key_F12, [this] { askAndClear(); });
    AddShortcut(this, Qt::Key_End, [this] { editInvoice(); });
    AddShortcut(this, Qt::Key_CapsLock, [this] { toggleCostPanels(); });
    return row;
}

void SaleInvoiceScreen::wireLineEntry() {
    // Each handler returns an EnterStep: Stay keeps focus, Next moves to the next column, Focus
    // jumps to the given one.
    entry_->setEnterHandler(Code, [this] { return codeEntered(); });
    entry_->setEnterHandler(Batch, [this] { return batchEntered(); });
    entry_->setEnterHandler(Qty, [this] { return qtyEntered(); });
    entry_->setEnterHandler(Units, [this] { return unitsEntered(); });
    entry_->setEnterHandler(Disc, [this] { return commitLine(); });
    // textChanged also fires on programmatic setText, so filling a line in takeItem shows its net
    // at once.
    for (int column : {STP, Qty, Units, Disc})
        connect(entry_->field(column), &QLineEdit::textChanged, this, &SaleInvoiceScreen::showNet);
    // Units is checked on each edit, not on each change, so setting it to "0" in code does not
    // check it again.
    connect(entry_->field(Units), &QLineEdit::textEdited, this, &SaleInvoiceScreen::unitsTyped);
    connect(entry_, &documents::LineEntryGrid::linesChanged, this, [this] {
        showTotals();
        enableControls();
    });
    // Raised by the grid to send focus back to the header.
    connect(entry_, &documents::LineEntryGrid::headerRequested, this, [this] { patientCode_->setFocus(); });
}

void SaleInvoiceScreen::load() {
    clear();
}

// A return handed a SaleInvNo starts from that sale; otherwise the InvNo value is loaded, or 0
// when none is given.
void SaleInvoiceScreen::loadHandOff(const ui::HandOff& values) {
    if (!isInvoice() && values.contains("SaleInvNo"))
        loadSaleForReturn(values.value("SaleInvNo").toLongLong());
    else
        loadInvoice(values.value("InvNo").toLongLong());
}

bool SaleInvoiceScreen::eventFilter(QObject* watched, QEvent* event) {
    // Returns false so the status bar still receives the click after the cost panels toggle.
    if (watched == itemBar_ && event->type() == QEvent::MouseButtonPress) {
        toggleCostPanels();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return ui::Screen::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!ui::IsEnterKey(key)) {
        // Escape or F9 in Received: a box that is not a money figure gets the invoice total first,
        // for example 450 for a total of 450, then it is handled as Enter.
        if (watched == received_ && (key->key() == Qt::Key_Escape || key->key() == Qt::Key_F9)) {
            if (!Money::parse(received_->text().trimmed()))
                received_->setText(invoice_.totals().total.toString());
            receivedEntered();
            return true;
        }
        return ui::Screen::eventFilter(watched, event);
    }
    if (watched == patientCode_ || watched == patientName_)
        patientEntered();
    else if (watched == remarks_)
        entry_->focusField(Code);
    else if (watched == number_)
        loadInvoice(number_->text().toLongLong());
    else if (watched == discount_) {
        // Enter in the discount shows a refusal, then moves on to Received, or to Save on a
        // return, which has no received box.
        discountChanged(true);
        if (received_)
            received_->setFocus();
        else
            save_->setFocus();
    } else if (watched == received_)
        receivedEntered();
    else
        return ui::Screen::eventFilter(watched, event);
    // Enter on a watched field is consumed here so no default button or other handler sees it.
    return true;
}

void SaleInvoiceScreen::clear() {
    // Open panels are closed first so none of them acts on the new empty document.
    patientSearch_->dismiss();
    itemSearch_->dismiss();
    batchList_->dismiss();
    invoice_.clear();
    showInvoice();
    patientCode_->setFocus();
}

void SaleInvoiceScreen::askAndClear() {
    // The question is asked only for unsaved changes; saying No keeps everything and returns to
    // Code.
    if (!invoice_.saved()) {
        const QString question = isInvoice() ? "The invoice is not saved. Do you want to refresh?"
                                             : "The InvoiceR is not saved. Do you want to refresh?";
        if (!ui::widgets::AskNoFirst("Not Saved", question)) {
            entry_->focusField(Code);
            return;
        }
    }
    runGuarded([this] {
        // Autosave rows are discarded only after the document was saved or the user agreed to drop
        // it.
        invoice_.lines().discardAutosave();
        clear();
    });
}

// The whole document as the service holds it.
void SaleInvoiceScreen::showInvoice() {
    number_->setText(QString::number(invoice_.number()));
    // The number stays locked until Edit unlocks it.
    number_->setReadOnly(true);
    number_->setFocusPolicy(Qt::NoFocus);
    date_->setText(QLocale::c().toString(invoice_.date(), "dd-MMM-yyyy"));
    remarks_->setText(invoice_.remarks());
    {
        // Blocked so setting the radios does not run discountChanged and send the old box text to
        // setDiscount.
        const QSignalBlocker blockAmount(byAmount_);
        const QSignalBlocker blockPercent(byPercent_);
        byAmount_->setChecked(invoice_.discountKind() == DiscountKind::Amount);
        byPercent_->setChecked(invoice_.discountKind() == DiscountKind::Percentage);
    }
    discount_->setText(invoice_.discount().toTypedString());
    if (received_)
        received_->setText(invoice_.received().toTypedString());
    showPatient();
    // Also redraws the totals, since clearItemStatus ends in showTotals.
    clearItemStatus();
    entry_->refresh();
}

void SaleInvoiceScreen::showPatient() {
    const auto& patient = invoice_.patient();
    patientCode_->setText(patient ? QString::number(patient->pid) : QString());
    patientName_->setText(patient ? patient->name : QString());
    // Once a patient is taken the name is locked, and patientEntered then searches by the code.
    patientName_->setReadOnly(patient.has_value());
    address_->setText(patient ? patient->address : QString());
    mrNo_->setText(patient ? patient->prNo : QString());
}

void SaleInvoiceScreen::showTotals() {
    const SaleTotals totals = invoice_.totals();
    total_->setText(totals.total.toWholeString());
    net_->setText(totals.net.toWholeString());
    if (change_)
        change_->setText(invoice_.change().toWholeString());
    // Sum of the lines' Profit column, less the discount on an invoice only; for example profit
    // 120 and discount 20 show 100, while a return shows 120.
    const Money profit = invoice_.lines().total(Profit) - (isInvoice() ? totals.discountAmount : Money());
    itemPanels_[InvoiceProfitPanel]->setText(profit.toString());
}

void SaleInvoiceScreen::showItemStatus(const QString& code) {
    runGuarded([&] {
        const std::optional<ItemFigures> figures = invoice_.itemFigures(code);
        // An unknown code leaves the panels as they were.
        if (!figures)
            return;
        itemPanels_[CostPanel]->setText("Cst : " + figures->cost.toString());
        // Left blank here; showNet fills the typed line's profit.
        itemPanels_[ProfitPanel]->setText("Prof : ");
        itemPanels_[QtyPanel]->setText(QString("Qty : %1(%2)").arg(figures->packs).arg(figures->units));
        itemPanels_[DiscPanel]->setText(
            QString("Disc : %1 (%2)").arg(figures->extraDiscount.toString(), figures->margin));
        itemPanels_[PackingPanel]->setText(QString("Packing:    %1").arg(figures->pack));
        QStringList batches;
        // Up to seven batches, each shown as "batch : packs (units)   :Mon-yy" and joined by four
        // spaces.
        for (const BatchOnHand& batch : invoice_.batchesOnHand(code))
            batches << QString("%1 : %2 (%3)   :%4")
                           .arg(batch.batch)
                           .arg(batch.packs)
                           .arg(batch.units)
                           .arg(QLocale::c().toString(batch.expiry, "MMM-yy"));
        batchPanel_->setText(batches.join("    "));
    });
}

void SaleInvoiceScreen::clearItemStatus() {
    // Clears the profit panel too; showTotals refills it right after.
    for (QLabel* panel : itemPanels_)
        panel->clear();
    batchPanel_->clear();
    showTotals();
}

void SaleInvoiceScreen::toggleCostPanels() {
    costPanelsHidden_ = !costPanelsHidden_;
    // Only the panels listed in CostPanels are toggled; quantity and packing stay visible.
    for (Panel panel : CostPanels)
        itemPanels_[panel]->setVisible(!costPanelsHidden_);
}

void SaleInvoiceScreen::enableControls() {
    const SaleInvoiceControls controls = invoice_.controls();
    save_->setEnabled(controls.save);
    print_->setEnabled(controls.print);
    edit_->setEnabled(controls.edit);
    restore_->setEnabled(controls.restore);
    // The discount radios and box share one flag from the SaleInvoice.
    for (QWidget* widget : std::initializer_list<QWidget*>{byAmount_, byPercent_, discount_})
        widget->setEnabled(controls.discount);
    const bool saved = invoice_.saved();
    status_->setText(saved ? "Saved" : "Not Saved");
    status_->setStyleSheet(saved ? "color: green;" : "color: red;");
}

void SaleInvoiceScreen::patientEntered() {
    runGuarded([this] {
        // The name is searched only when it is editable and not empty; otherwise the code is used.
        const QString typed = patientName_->isReadOnly() || patientName_->text().isEmpty()
                                  ? patientCode_->text()
                                  : patientName_->text();
        const std::vector<PatientVisit> found = invoice_.findPatients(typed);
        if (found.empty())
            return;
        // One match is taken at once; several open the search panel.
        if (found.size() == 1) {
            choosePatient(found.front().pid);
            return;
        }
        std::vector<std::pair<QVariant, QStringList>> rows;
        for (const PatientVisit& visit : found)
            rows.push_back({visit.pid,
                            {QString::number(visit.pid), visit.name, visit.gender, visit.age, visit.opd,
                             visit.doctor, visit.prNo, visit.address}});
        patientSearch_->showRows(rows);
        patientSearch_->open();
    });
}

void SaleInvoiceScreen::choosePatient(qint64 pid) {
    if (!ui::widgets::ShowRefusal(invoice_.choosePatient(pid)))
        return;
    showPatient();
    entry_->focusField(Code);
}

void SaleInvoiceScreen::fillItemSearch(const QString& text) {
    runGuarded([&] {
        // Rebuilt on every text change of the panel; each row's key is the item code.
        std::vector<std::pair<QVariant, QStringList>> rows;
        for (const SaleItem& item : invoice_.findItems(text))
            rows.push_back({item.code,
                            {item.code, item.name, item.retail.toString(), item.cost.toString(),
                             item.salesTax.toString(), QString::number(item.pieces),
                             QString::number(item.pack), item.location}});
        itemSearch_->showRows(rows);
    });
}

// The item's line with its proposed batch and price; a sale goes on to Qty, a return to Batch.
void SaleInvoiceScreen::takeItem(const QString& code) {
    runGuarded([&] {
        const std::optional<Line> started = invoice_.startLine(code);
        if (!started)
            return;
        for (int column : {Code, Name, Batch, STP, STax, Cost, TP, Pack})
            entry_->setFieldText(column, started->text(column));
        // A discount already typed is kept; only a blank one becomes "0".
        if (entry_->fieldText(Disc).trimmed().isEmpty())
            entry_->setFieldText(Disc, "0");
        // An item with one piece per pack or less cannot have loose pieces, so Units is locked.
        entry_->field(Units)->setReadOnly(started->whole(Pack) <= 1);
        showItemStatus(code);
        // The label shows Not Saved at once, before any line is committed.
        status_->setText("Not Saved");
        status_->setStyleSheet("color: red;");
        entry_->focusField(isInvoice() ? Qty : Batch);
    });
}

EnterStep SaleInvoiceScreen::codeEntered() {
    const QString code = entry_->fieldText(Code).trimmed();
    // Nothing happens while saving is not allowed, so no item can be started then.
    if (code.isEmpty() || !invoice_.controls().save)
        return EnterStep::Stay();
    std::vector<SaleItem> found;
    if (!runGuarded([&] { found = invoice_.findItems(code); }) || found.empty())
        return EnterStep::Stay();
    if (found.size() > 1) {
        itemSearch_->open(code);
        return EnterStep::Stay();
    }
    // Always Stay: takeItem sets the focus itself, to Qty on a sale and Batch on a return.
    takeItem(found.front().code);
    return EnterStep::Stay();
}

EnterStep SaleInvoiceScreen::batchEntered() {
    // A return with a blank batch: one batch is filled in and a second Enter checks it, several
    // open the list, and none leaves Batch blank.
    if (!isInvoice() && entry_->fieldText(Batch).trimmed().isEmpty()) {
        std::vector<QString> batches;
        runGuarded([&] { batches = invoice_.batchesOf(entry_->fieldText(Code)); });
        if (batches.size() == 1)
            entry_->setFieldText(Batch, batches.front());
        if (batches.size() > 1) {
            std::vector<std::pair<QVariant, QStringList>> rows;
            for (const QString& batch : batches)
                rows.push_back({batch, {batch}});
            batchList_->showRows(rows);
            batchList_->open();
        }
        return EnterStep::Stay();
    }
    Outcome<int, Money> chosen;
    if (!runGuarded([&] { chosen = invoice_.chooseBatch(entry_->typedLine()); }))
        return EnterStep::Stay();
    if (!ui::widgets::ShowRefusal(chosen))
        return EnterStep::Stay();
    // The price comes from the chosen batch, replacing the one proposed by startLine.
    entry_->setFieldText(STP, chosen.value.toString());
    showItemStatus(entry_->fieldText(Code));
    return EnterStep::Next();
}

EnterStep SaleInvoiceScreen::qtyEntered() {
    documents::LineOutcome checked;
    if (!runGuarded([&] { checked = invoice_.checkQuantity(entry_->typedLine(), false); }))
        return EnterStep::Stay();
    if (!ui::widgets::ShowRefusal(checked))
        return EnterStep::Stay();
    // With Units locked, Units becomes 0 and focus skips to Disc.
    if (entry_->field(Units)->isReadOnly()) {
        entry_->setFieldText(Units, "0");
        return EnterStep::Focus(Disc);
    }
    return EnterStep::Next();
}

EnterStep SaleInvoiceScreen::unitsEntered() {
    documents::LineOutcome checked;
    if (!runGuarded([&] { checked = invoice_.checkQuantity(entry_->typedLine(), true); }))
        return EnterStep::Stay();
    return ui::widgets::ShowRefusal(checked) ? EnterStep::Next() : EnterStep::Stay();
}

// Each key in Units: loose pieces at or above a pack are refused at once.
void SaleInvoiceScreen::unitsTyped() {
    const documents::LineOutcome checked = invoice_.checkUnits(entry_->typedLine());
    if (checked.done())
        return;
    ui::widgets::ShowNotice(checked.notice);
    entry_->setFieldText(Units, "0");
    entry_->field(Units)->selectAll();
}

EnterStep SaleInvoiceScreen::commitLine() {
    documents::LineOutcome committed;
    // Committing may ask a question, with No as the default answer.
    if (!runGuarded([&] { committed = invoice_.commit(entry_->typedLine(), ui::widgets::AskNoFirst); }))
        return EnterStep::Stay();
    if (committed.done()) {
        // Units is unlocked again for the next item, which may have packs.
        entry_->field(Units)->setReadOnly(false);
        entry_->refresh();
        clearItemStatus();
        enableControls();
        return EnterStep::Stay();
    }
    ui::widgets::ShowRefusal(committed);
    // Focus goes to the column the refusal names, or to Disc when it names none.
    return committed.focus ? EnterStep::Focus(*committed.focus) : EnterStep::Focus(Disc);
}

// The net of the line being typed, as committing it would compute it; blank while no item is typed.
void SaleInvoiceScreen::showNet() {
    const Line typed = entry_->typedLine();
    // Only the input columns listed are taken from the typed line; Net and Profit are computed
    // from them.
    const std::optional<Line> line =
        typed.text(Code).trimmed().isEmpty()
            ? std::nullopt
            : documents::ComputedPreview(invoice_.lines().layout(), typed,
                                         {STP, Qty, Units, Disc, STax, Cost, Pack});
    entry_->setFieldText(Net, line ? line->text(Net) : QString());
    if (line)
        itemPanels_[ProfitPanel]->setText("Prof : " + line->text(Profit));
}

void SaleInvoiceScreen::discountChanged(bool showRefusal) {
    // Ignored until a patient code is shown and at least one line exists.
    if (patientCode_->text().trimmed().isEmpty() || invoice_.lines().empty())
        return;
    const auto kind = byPercent_->isChecked() ? DiscountKind::Percentage : DiscountKind::Amount;
    const Outcome<SaleInvoice::Field> set = invoice_.setDiscount(kind, discount_->text());
    // On a shown refusal the box goes back to the discount the SaleInvoice holds; while typing, a
    // refused value stays in the box.
    if (showRefusal && !ui::widgets::ShowRefusal(set))
        discount_->setText(invoice_.discount().toTypedString());
    showTotals();
}

void SaleInvoiceScreen::receivedEntered() {
    if (!invoice_.patient() || invoice_.lines().empty())
        return;
    // A blank box counts as 0 received.
    if (received_->text().trimmed().isEmpty())
        received_->setText("0");
    if (!ui::widgets::ShowRefusal(invoice_.setReceived(received_->text())))
        return;
    showTotals();
    save_->setFocus();
}

void SaleInvoiceScreen::editInvoice() {
    // Needs the Edit right and state reported by controls().
    if (!invoice_.controls().edit)
        return;
    // Only unlocks the number box; Enter in it then loads through eventFilter.
    number_->setReadOnly(false);
    number_->setFocusPolicy(Qt::StrongFocus);
    number_->setFocus();
    number_->selectAll();
}

void SaleInvoiceScreen::loadInvoice(qint64 number) {
    runGuarded([&] {
        const Outcome<SaleInvoice::Field> loaded = invoice_.load(number);
        // Shown before the refusal, so the screen always matches what the SaleInvoice holds after
        // the attempt.
        showInvoice();
        if (!ui::widgets::ShowRefusal(loaded))
            return;
        entry_->focusField(Code);
    });
    // Run after the guarded block whatever its result, so totals and buttons are never stale.
    showTotals();
    enableControls();
}

void SaleInvoiceScreen::loadSaleForReturn(qint64 number) {
    runGuarded([&] {
        const Outcome<SaleInvoice::Field> loaded = invoice_.LoadInvForRet(number);
        showInvoice();
        if (!ui::widgets::ShowRefusal(loaded))
            return;
        entry_->focusField(Code);
    });
    showTotals();
    enableControls();
}

bool SaleInvoiceScreen::save() {
    bool saved = false;
    runGuarded([&] {
        const auto outcome = invoice_.save(ui::widgets::AskNoFirst);
        // A refusal names the field to fix: the patient, the discount, or else the grid's Code
        // column.
        if (outcome.refused()) {
            ui::widgets::ShowNotice(outcome.notice);
            if (outcome.focus == SaleInvoice::Field::Patient)
                patientCode_->setFocus();
            else if (outcome.focus == SaleInvoice::Field::Discount)
                discount_->setFocus();
            else
                entry_->focusField(Code);
            return;
        }
        // Neither refused nor done, such as a declined question: nothing changes.
        if (!outcome.done())
            return;
        saved = true;
        number_->setText(QString::number(invoice_.number()));
        // After a save the profit panel shows the day's profit, not this document's.
        itemPanels_[InvoiceProfitPanel]->setText(invoice_.dayProfit().toString());
    });
    // A failed save with unsaved lines keeps the label at Not Saved; enableControls then sets it
    // from the SaleInvoice.
    if (!saved && invoice_.lines().count() > 0 && !invoice_.saved())
        status_->setText("Not Saved");
    enableControls();
    if (saved)
        print_->setFocus();
    // The result lets F4 print only after a successful save.
    return saved;
}

void SaleInvoiceScreen::print() {
    runGuarded([this] {
        const auto slip = invoice_.slip();
        if (ui::widgets::ShowRefusal(slip))
            ShowSaleSlip(session(), screens().workArea(), slip.value);
    });
}

void SaleInvoiceScreen::restoreUnsaved() {
    // The question is asked only when unsaved lines would be replaced.
    if (!invoice_.saved() && !invoice_.lines().empty() &&
        !ui::widgets::AskNoFirst("Not Saved",
                                 "The current invoice is not saved. Do you want to load unsaved invoice?"))
        return;
    runGuarded([this] {
        const Outcome<> restored = invoice_.restoreUnsaved();
        // Shown before the refusal, so the screen matches the SaleInvoice whether or not rows were
        // restored.
        showInvoice();
        ui::widgets::ShowRefusal(restored);
        entry_->focusField(Code);
    });
    enableControls();
}

} // namespace medvale::pharmacy
