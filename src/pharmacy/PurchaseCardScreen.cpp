/*
 * Drives a purchase card or a purchase return through the PurchaseCard held in card_. The screen
 * gathers typed text, hands it to card_ inside runGuarded, and repaints from what card_ then
 * holds. The constructor builds the title, header, line grid, footer, search panels and buttons,
 * and only then wires the grid's Enter handlers, which reach widgets those builders create. A line
 * is typed left to right: Code finds the item directly or through the item panel, Batch asks for a
 * proposal, CDisc fills TP, Qty is checked, and Enter in Disc commits. Each change of the grid's
 * lines repaints the total and the enabled buttons.
 */
#include "pharmacy/PurchaseCardScreen.h"

#include "accounts/AccountsReports.h"
#include "core/Session.h"
#include "documents/LineEntryGrid.h"
#include "documents/PurchaseLines.h"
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
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace medvale::pharmacy {

namespace {

using namespace documents::PurchaseColumn;
using documents::EnterStep;
using documents::Line;

// Fixed pixel widths: the first for the supplier code box, the second for the card number, date
// and balance boxes.
constexpr int CodeWidth = 80;
constexpr int NumberWidth = 110;

// Paints the flag beside the card number: a bold green "S" for true, a bold red "N" for false.
void ShowSavedFlag(QLabel* flag, bool saved) {
    flag->setText(saved ? "S" : "N");
    flag->setStyleSheet(saved ? "color: green; font-weight: bold;" : "color: red; font-weight: bold;");
}

} // namespace

// The kind picks the registered screen name, the title and the captions. card_ is built before any
// widget because the builders ask it for the kind and the grid is made over its lines.
PurchaseCardScreen::PurchaseCardScreen(const ui::ScreenContext& context, PurchaseKind kind)
    : ui::Screen(kind == PurchaseKind::Invoice ? "frmPurch" : "frmPurchRet", context)
    , card_(context.session, kind) {
    setWindowTitle(isInvoice() ? "Purchase Section" : "Purchase Return");
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    layout->addLayout(buildTitle());
    layout->addLayout(buildHeader());
    // The grid edits card_'s own line collection. Its minimum width is that of all its columns, so
    // the footer and panels below never squeeze it.
    entry_ = new documents::LineEntryGrid(session(), card_.lines());
    entry_->setMinimumWidth(GridWidth(*entry_->grid()));
    layout->addWidget(entry_, 1);
    layout->addLayout(buildFooter());
    // The panels are built here but added below the grid, and they stay hidden until a search
    // opens them.
    buildPanels();
    layout->addWidget(supplierSearch_);
    layout->addWidget(itemSearch_);
    layout->addLayout(buildButtons());
    // Runs last, after entry_ and both panels exist, because the handlers it installs reach all of
    // them.
    wireLineEntry();
    setMainFrame(frame);
}

QLayout* PurchaseCardScreen::buildTitle() {
    auto* row = new QHBoxLayout;
    row->addWidget(ui::widgets::Heading(isInvoice() ? "PURCHASE" : "PURCHASE  RETURN", "lblTitle"));
    row->addStretch();
    // QLocale::c() keeps English month abbreviations whatever the system locale is.
    auto* today = new QLabel(QLocale::c().toString(session().clock().today(), "MMM dd,yyyy"));
    today->setObjectName("lblToday");
    // Filled from card_.token() by showCard and by save.
    token_ = new QLabel;
    token_->setObjectName("lblToken");
    token_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(today);
    row->addSpacing(24);
    row->addWidget(token_);
    return row;
}

QLayout* PurchaseCardScreen::buildHeader() {
    auto* grid = new QGridLayout;
    supplierCode_ = ui::widgets::Field("Text1");
    supplierCode_->setFixedWidth(CodeWidth);
    // supplierCode_, refNo_ and cardNo_ send their events to eventFilter, which handles Enter and
    // focus-out for them.
    supplierCode_->installEventFilter(this);
    supplierName_ = LockedField("Text2");
    supplierName_->setAccessibleName("Supplier name");
    address_ = LockedField("Text10");
    refNo_ = ui::widgets::Field("Text9");
    ui::InstallKeyFilter(refNo_, ui::SafeTextKey);
    refNo_->installEventFilter(this);
    // The card number stays read-only and out of the tab order until Edit Card unlocks it. It
    // accepts digits only, so eventFilter can parse it with toLongLong.
    cardNo_ = LockedField("Text4");
    cardNo_->setFixedWidth(NumberWidth);
    ui::InstallKeyFilter(cardNo_, ui::DigitsOnlyKey);
    cardNo_->installEventFilter(this);
    savedFlag_ = new QLabel;
    savedFlag_->setObjectName("lblSaved");
    date_ = LockedField("Text5");
    date_->setFixedWidth(NumberWidth);
    balance_ = LockedField("Text3");
    balance_->setFixedWidth(NumberWidth);
    balance_->setAlignment(Qt::AlignRight);

    grid->addWidget(ui::widgets::Caption("Supplier:", supplierCode_), 0, 0);
    grid->addWidget(supplierCode_, 0, 1);
    grid->addWidget(supplierName_, 0, 2);
    grid->addWidget(ui::widgets::Caption("Address:", address_), 1, 0);
    grid->addWidget(address_, 1, 1, 1, 2);
    grid->addWidget(ui::widgets::Caption("Ref #:", refNo_), 2, 0);
    grid->addWidget(refNo_, 2, 1, 1, 2);
    grid->addWidget(ui::widgets::Caption("Card No:", cardNo_), 0, 3);
    grid->addWidget(cardNo_, 0, 4);
    grid->addWidget(savedFlag_, 0, 5);
    grid->addWidget(ui::widgets::Caption("Date:", date_), 1, 3);
    grid->addWidget(date_, 1, 4);
    // Kept as a member because save() relabels it "New Balance" and showCard() sets it back.
    balanceCaption_ = ui::widgets::Caption("Prev Balance:", balance_);
    grid->addWidget(balanceCaption_, 2, 3);
    grid->addWidget(balance_, 2, 4);

    auto* accounts = new QGroupBox("Accounts");
    accounts->setObjectName("fraAccounts");
    onCash_ = new QRadioButton("On Cash");
    onCash_->setObjectName("optCash");
    // An invoice settles on credit and a return on debit; the object name follows the caption.
    onAccount_ = new QRadioButton(isInvoice() ? "On Credit" : "On Debit");
    onAccount_->setObjectName(isInvoice() ? "optCredit" : "optDebit");
    auto* options = new QVBoxLayout(accounts);
    options->addWidget(onCash_);
    options->addWidget(onAccount_);
    // The Accounts box spans all three header rows at the far right.
    grid->addWidget(accounts, 0, 6, 3, 1);
    // Column 2 holds the supplier name and stretches to take the spare width. Column 5 keeps a
    // little room for the S/N flag.
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(5, 16);

    // Each edit of the reference goes to card_ at once, so save reads the latest text without
    // asking the screen.
    connect(refNo_, &QLineEdit::textChanged, this, [this](const QString& text) { card_.setRefNo(text); });
    // Only onCash_ is connected. The two buttons share a parent and are auto-exclusive, so
    // checking the other one unchecks On Cash and sends toggled(false) here.
    connect(onCash_, &QRadioButton::toggled, this,
            [this](bool checked) { runGuarded([&] { card_.setOnCash(checked); }); });
    return grid;
}

QLayout* PurchaseCardScreen::buildFooter() {
    auto* row = new QHBoxLayout;
    retail_ = new QLabel("Retail : ");
    retail_->setObjectName("lblRetail");
    packs_ = new QLabel("Qty : ");
    packs_->setObjectName("lblQty");
    total_ = new QLabel("0");
    total_->setObjectName("lblTotal");
    total_->setAccessibleName("Total");
    // The total is bold and three points larger than the label's default font.
    QFont large = total_->font();
    large.setBold(true);
    large.setPointSize(large.pointSize() + 3);
    total_->setFont(large);
    auto* keys = new QLabel("Delet Item = DEL    Edit Item =F3");
    keys->setObjectName("lblKeys");
    row->addWidget(retail_);
    row->addSpacing(24);
    row->addWidget(packs_);
    row->addSpacing(24);
    row->addWidget(keys);
    row->addStretch();
    row->addWidget(new QLabel("Total"));
    row->addWidget(total_);
    return row;
}

void PurchaseCardScreen::buildPanels() {
    // The supplier panel has no name box, so opening it focuses its grid. The item panel has a
    // name box and searches each time its text changes.
    supplierSearch_ =
        new PurchaseSearchPanel("fraSupplier", "grdSupplier", {"SID", "Name", "Address", "Balance"}, false);
    itemSearch_ = new PurchaseSearchPanel(
        "fraItem", "DGp2", {"Code", "Name", "Retail", "Cdisc", "TP", "Cost", "Stax", "Qty"}, true);
    // dismiss() first sends closed, whose handler focuses the supplier code while no supplier is
    // set. chooseSupplier then focuses the reference, and once the card has a supplier Code is
    // focused last. The last focus call decides where the cursor ends.
    connect(supplierSearch_, &PurchaseSearchPanel::chosen, this, [this](const QVariant& sid) {
        supplierSearch_->dismiss();
        chooseSupplier(sid.toLongLong());
        if (card_.supplier())
            entry_->focusField(Code);
    });
    // Closing the panel without a supplier returns the cursor to the code box, so another code can
    // be typed.
    connect(supplierSearch_, &PurchaseSearchPanel::closed, this, [this] {
        if (!card_.supplier())
            supplierCode_->setFocus();
    });
    connect(itemSearch_, &PurchaseSearchPanel::textChanged, this, &PurchaseCardScreen::fillItemSearch);
    connect(itemSearch_, &PurchaseSearchPanel::chosen, this, [this](const QVariant& code) {
        const QTableWidget* grid = itemSearch_->grid();
        // The pieces in stock are read from the last column (Qty) of the current row before
        // dismiss() empties the grid. The panel sends chosen only while it has a current cell, so
        // this row is valid.
        const qint64 packs = grid->item(grid->currentRow(), grid->columnCount() - 1)->text().toLongLong();
        itemSearch_->dismiss();
        takeItem(code.toString(), packs);
    });
    connect(itemSearch_, &PurchaseSearchPanel::closed, this, [this] {
        // Closing without taking an item puts the cursor in Code, unless an item's name is already
        // in the line.
        if (entry_->fieldText(Name).isEmpty())
            entry_->focusField(Code);
    });
}

QLayout* PurchaseCardScreen::buildButtons() {
    auto* row = new QHBoxLayout;
    save_ = ui::widgets::Button(isInvoice() ? "&Save " : "&Save  ", "cmdSave");
    print_ = ui::widgets::Button("&Pint   ", "cmdPrint");
    edit_ = ui::widgets::Button(isInvoice() ? "Edit Card" : "Edit", "cmdEdit");
    auto* clearButton = ui::widgets::Button("&Clear", "cmdClear");
    restore_ = ui::widgets::Button("&Restore Unsaved", "cmdRestore");
    ledgerReport_ = ui::widgets::Button("R", "cmdLedgerReport");
    ledgerReport_->setAccessibleName("R: supplier ledger report");
    accounts_ = ui::widgets::Button("A", "cmdSupplierAccounts");
    accounts_->setAccessibleName("A: supplier accounts");
    for (QPushButton* small : {ledgerReport_, accounts_})
        small->setFixedWidth(small->fontMetrics().horizontalAdvance("WW") + 16);
    auto* exit = ui::widgets::Button("&Exit ", "cmdExit");
    for (QPushButton* button : {save_, print_, edit_, clearButton, restore_, ledgerReport_, accounts_})
        row->addWidget(button);
    row->addStretch();
    row->addWidget(exit);

    connect(save_, &QPushButton::clicked, this, &PurchaseCardScreen::save);
    connect(print_, &QPushButton::clicked, this, &PurchaseCardScreen::print);
    connect(edit_, &QPushButton::clicked, this, &PurchaseCardScreen::editCard);
    connect(clearButton, &QPushButton::clicked, this, [this] { runGuarded([this] { clear(); }); });
    connect(restore_, &QPushButton::clicked, this, &PurchaseCardScreen::restoreUnsaved);
    connect(ledgerReport_, &QPushButton::clicked, this, &PurchaseCardScreen::ledgerReport);
    connect(accounts_, &QPushButton::clicked, this, [this] { screens().open("frmSuppAcc"); });
    connect(exit, &QPushButton::clicked, this, &QWidget::close);

    // F5, F8 and F4 check the button's enabled state first, so the keys obey the same rights as
    // the buttons.
    AddShortcut(this, Qt::Key_F5, [this] {
        if (save_->isEnabled())
            save();
    });
    AddShortcut(this, Qt::Key_F8, [this] {
        if (print_->isEnabled())
            print();
    });
    // F4 saves and prints; it prints only when save() reports that the card was written.
    AddShortcut(this, Qt::Key_F4, [this] {
        if (save_->isEnabled() && save())
            print();
    });
    AddShortcut(this, Qt::Key_F12, [this] { runGuarded([this] { clear(); }); });
    return row;
}

void PurchaseCardScreen::wireLineEntry() {
    // Each handler returns the EnterStep that tells the grid whether to stay, move on or jump to a
    // named field.
    entry_->setEnterHandler(Code, [this] { return codeEntered(); });
    entry_->setEnterHandler(Batch, [this] { return batchEntered(); });
    entry_->setEnterHandler(CDisc, [this] { return companyDiscountEntered(); });
    entry_->setEnterHandler(Qty, [this] { return qtyEntered(); });
    entry_->setEnterHandler(Disc, [this] { return commitLine(); });
    // Any edit of TP, Qty, Bonus or Disc recomputes the previewed net of the typed line.
    for (int column : {TP, Qty, Bonus, Disc})
        connect(entry_->field(column), &QLineEdit::textChanged, this, &PurchaseCardScreen::showNet);
    // On every change of the grid's lines, the total and the buttons are repainted from card_.
    connect(entry_, &documents::LineEntryGrid::linesChanged, this, [this] {
        showTotals();
        enableControls();
    });
    // When the grid asks for the header, the cursor goes to the supplier code.
    connect(entry_, &documents::LineEntryGrid::headerRequested, this, [this] { supplierCode_->setFocus(); });
}

// Opening the screen starts a fresh card.
void PurchaseCardScreen::load() {
    clear();
}

void PurchaseCardScreen::loadHandOff(const ui::HandOff& values) {
    // A missing "Crd" value parses as 0 and is passed to loadCard as card 0.
    loadCard(values.value("Crd").toLongLong());
}

void PurchaseCardScreen::clear() {
    // The panels are dismissed first because their closed handlers move the focus. The setFocus at
    // the end must come after them to leave the cursor in the supplier code.
    supplierSearch_->dismiss();
    itemSearch_->dismiss();
    card_.clear();
    showCard();
    supplierCode_->setFocus();
}

// The whole card as the service holds it.
void PurchaseCardScreen::showCard() {
    // Shows the card number and locks the box again, undoing a pending Edit Card.
    cardNo_->setText(QString::number(card_.cardNumber()));
    cardNo_->setReadOnly(true);
    cardNo_->setFocusPolicy(Qt::NoFocus);
    date_->setText(QLocale::c().toString(card_.date(), "dd-MMM-yyyy"));
    token_->setText(card_.token());
    refNo_->setText(card_.refNo());
    // The blockers stop these programmatic checks from sending toggled, which would write onCash
    // back into card_ through runGuarded.
    const QSignalBlocker blockCash(onCash_);
    const QSignalBlocker blockAccount(onAccount_);
    onCash_->setChecked(card_.onCash());
    onAccount_->setChecked(!card_.onCash());
    // A fresh or loaded card shows "Prev Balance" again after a save had shown the new balance.
    balanceCaption_->setText("Prev Balance:");
    showSupplier();
    // The footer labels keep their captions and drop the last item's figures.
    retail_->setText("Retail : ");
    packs_->setText("Qty : ");
    entry_->refresh();
}

void PurchaseCardScreen::showSupplier() {
    const auto& supplier = card_.supplier();
    // Without a supplier every field is blank except the balance, which shows a zero Money.
    supplierCode_->setText(supplier ? QString::number(supplier->sid) : QString());
    supplierName_->setText(supplier ? supplier->name : QString());
    address_->setText(supplier ? supplier->address : QString());
    balance_->setText(supplier ? supplier->balance.toString() : Money().toString());
}

void PurchaseCardScreen::showTotals() {
    // The total is read from card_ rather than summed from the grid here.
    total_->setText(card_.total().toString());
}

// "S" when the card is saved or has no lines, "N" while typed lines wait for a save.
void PurchaseCardScreen::enableControls() {
    // All rights come from card_; R and A share the ledger right.
    const PurchaseCardControls controls = card_.controls();
    save_->setEnabled(controls.save);
    print_->setEnabled(controls.print);
    edit_->setEnabled(controls.editCard);
    restore_->setEnabled(controls.restore);
    ledgerReport_->setEnabled(controls.ledger);
    accounts_->setEnabled(controls.ledger);
    ShowSavedFlag(savedFlag_, card_.saved() || card_.lines().empty());
}

void PurchaseCardScreen::supplierEntered() {
    runGuarded([this] {
        // findSuppliers gets the code as typed. One match is chosen at once; no match leaves the
        // code as it is; several matches fill the supplier panel, each row keeping the SID as its
        // id.
        const std::vector<accounts::SupplierRecord> found = card_.findSuppliers(supplierCode_->text());
        if (found.size() == 1) {
            chooseSupplier(found.front().sid);
            return;
        }
        if (found.empty())
            return;
        std::vector<std::pair<QVariant, QStringList>> rows;
        for (const accounts::SupplierRecord& supplier : found)
            rows.push_back({supplier.sid,
                            {QString::number(supplier.sid), supplier.name, supplier.address,
                             supplier.balance.toString()}});
        supplierSearch_->showRows(rows);
        supplierSearch_->open();
    });
}

void PurchaseCardScreen::chooseSupplier(qint64 sid) {
    runGuarded([&] {
        // A refusal is shown and leaves the supplier fields untouched. On success the fields are
        // repainted and the reference box takes the cursor.
        if (!ui::widgets::ShowRefusal(card_.chooseSupplier(sid)))
            return;
        showSupplier();
        refNo_->setFocus();
    });
}

// Runs on every edit of the item panel's name box and replaces the found rows. Each row's id is
// the item code, and its last column holds the packs in stock, which the chosen handler reads.
void PurchaseCardScreen::fillItemSearch(const QString& text) {
    runGuarded([&] {
        std::vector<std::pair<QVariant, QStringList>> rows;
        for (const PurchaseItem& item : card_.findItems(text))
            rows.push_back({item.code,
                            {item.code, item.name, item.retail.toString(), item.companyDiscount.toString(),
                             item.tradePrice.toString(), item.cost.toString(), item.salesTax.toString(),
                             QString::number(item.packs)}});
        itemSearch_->showRows(rows);
    });
}

// The item's prices (and on a return its oldest batch with packs) fill the line; the focus goes to
// Batch.
void PurchaseCardScreen::takeItem(const QString& code, qint64 packs) {
    runGuarded([&] {
        // An unknown code gives no line, and the grid stays as typed.
        const std::optional<Line> started = card_.startLine(code);
        if (!started)
            return;
        for (int column : {Code, Name, Batch, ExpDate, Retail, CDisc, TP, STax, Disc})
            entry_->setFieldText(column, started->text(column));
        // While the line is typed, the footer shows the item's retail and its packs in stock.
        retail_->setText("Retail : " + started->text(Retail));
        packs_->setText("Qty : " + QString::number(packs));
        entry_->focusField(Batch);
    });
}

EnterStep PurchaseCardScreen::codeEntered() {
    // Every path returns Stay. The cursor moves only through takeItem, which focuses Batch, or
    // through the item panel.
    const QString code = entry_->fieldText(Code).trimmed();
    // Nothing happens for a blank code or while card_ does not allow saving.
    if (code.isEmpty() || !card_.controls().save)
        return EnterStep::Stay();
    std::vector<PurchaseItem> found;
    if (!runGuarded([&] { found = card_.findItems(code); }))
        return EnterStep::Stay();
    if (found.empty()) {
        ui::CurrentMessages().stop("New Item", "Item Not found. Please add the item in stock card first.");
        return EnterStep::Stay();
    }
    // Several matches open the item panel with the typed code as its search text.
    if (found.size() > 1) {
        itemSearch_->open(code);
        return EnterStep::Stay();
    }
    takeItem(found.front().code, found.front().packs);
    return EnterStep::Stay();
}

EnterStep PurchaseCardScreen::batchEntered() {
    const QString batch = entry_->fieldText(Batch).trimmed();
    // A blank batch stops here, without asking card_.
    if (batch.isEmpty()) {
        ui::CurrentMessages().stop("Batch", "Enter Batch # Please");
        return EnterStep::Stay();
    }
    runGuarded([&] {
        // The expiry date is replaced by the proposal. Retail is replaced only when the proposal
        // carries one, so a typed retail survives otherwise.
        const BatchProposal proposal = card_.proposeBatch(entry_->fieldText(Code), batch);
        entry_->setFieldText(ExpDate, proposal.expiry);
        if (proposal.retail)
            entry_->setFieldText(Retail, *proposal.retail);
    });
    return EnterStep::Next();
}

EnterStep PurchaseCardScreen::companyDiscountEntered() {
    // TP is filled only when both retail and company discount parse as money. Otherwise TP keeps
    // its text and the cursor still moves on.
    const std::optional<Money> retail = Money::parse(entry_->fieldText(Retail));
    const std::optional<Money> discount = Money::parse(entry_->fieldText(CDisc));
    if (retail && discount)
        entry_->setFieldText(TP, documents::PurchaseTradePrice(*retail, *discount).toString());
    return EnterStep::Next();
}

EnterStep PurchaseCardScreen::qtyEntered() {
    // Blank or non-numeric text parses as 0, so it is refused like a zero quantity.
    if (entry_->fieldText(Qty).trimmed().toLongLong() == 0) {
        ui::CurrentMessages().stop("Quantity", "Enter Quantity Please");
        return EnterStep::Stay();
    }
    documents::LineOutcome checked;
    // card_ judges the packs of the typed line. A refusal is shown and keeps the cursor in Qty.
    if (!runGuarded([&] { checked = card_.checkReturnPacks(entry_->typedLine()); }))
        return EnterStep::Stay();
    return ui::widgets::ShowRefusal(checked) ? EnterStep::Next() : EnterStep::Stay();
}

EnterStep PurchaseCardScreen::commitLine() {
    documents::LineOutcome committed;
    // Any confirmation card_ needs is asked through AskNoFirst.
    if (!runGuarded([&] { committed = card_.commit(entry_->typedLine(), ui::widgets::AskNoFirst); }))
        return EnterStep::Stay();
    // A committed line clears the footer's item figures and reloads the grid from card_'s lines.
    if (committed.done()) {
        retail_->setText("Retail : ");
        packs_->setText("Qty : ");
        entry_->refresh();
        return EnterStep::Stay();
    }
    ui::widgets::ShowRefusal(committed);
    // When a refusal names the field to fix, the cursor jumps there.
    return committed.focus ? EnterStep::Focus(*committed.focus) : EnterStep::Stay();
}

// The net of the line being typed, as committing it would compute it; blank while no item is typed.
void PurchaseCardScreen::showNet() {
    const Line typed = entry_->typedLine();
    // The preview uses the layout of card_'s lines and the typed TP, Qty, Bonus, Disc and STax,
    // and commits nothing.
    const std::optional<Line> line =
        typed.text(Code).trimmed().isEmpty()
            ? std::nullopt
            : documents::ComputedPreview(card_.lines().layout(), typed, {TP, Qty, Bonus, Disc, STax});
    entry_->setFieldText(Net, line ? line->text(Net) : QString());
}

void PurchaseCardScreen::editCard() {
    // Unlocks the card number for one entry; eventFilter locks it again when it loses focus.
    cardNo_->setReadOnly(false);
    cardNo_->setFocusPolicy(Qt::StrongFocus);
    cardNo_->setFocus();
    cardNo_->selectAll();
}

void PurchaseCardScreen::loadCard(qint64 number) {
    runGuarded([&] {
        // The screen is repainted from card_ before any refusal is shown, so it reflects whatever
        // load left in the card. Only a loaded card moves the cursor to Code.
        const Outcome<PurchaseCard::Field> loaded = card_.load(number);
        showCard();
        if (!ui::widgets::ShowRefusal(loaded))
            return;
        entry_->focusField(Code);
    });
}

bool PurchaseCardScreen::save() {
    // Returns true only when card_ reports the card written; F4 uses this to decide whether to
    // print.
    bool saved = false;
    runGuarded([&] {
        const auto outcome = card_.save(ui::widgets::AskNoFirst);
        // A refusal shows its notice and puts the cursor on the supplier code or on the line grid,
        // as the refused field says.
        if (outcome.refused()) {
            ui::widgets::ShowNotice(outcome.notice);
            if (outcome.focus == PurchaseCard::Field::Supplier)
                supplierCode_->setFocus();
            else
                entry_->focusField(Code);
            return;
        }
        // A declined or otherwise unfinished save leaves the screen as it was.
        if (!outcome.done())
            return;
        saved = true;
        // After a write, the card number and token are the ones card_ assigned. The balance is the
        // supplier's balance as card_ now holds it, under the caption New Balance.
        cardNo_->setText(QString::number(card_.cardNumber()));
        token_->setText(card_.token());
        balance_->setText(card_.supplier()->balance.toString());
        balanceCaption_->setText("New Balance");
        enableControls();
        print_->setFocus();
    });
    return saved;
}

void PurchaseCardScreen::print() {
    runGuarded([this] {
        const auto report = card_.report();
        if (ui::widgets::ShowRefusal(report))
            ShowPurchaseCard(session(), screens().workArea(), card_.kind(), report.value);
    });
}

void PurchaseCardScreen::restoreUnsaved() {
    // The question is asked only when typed lines would be lost. A saved card, or one with no
    // lines, is replaced without asking.
    if (!card_.saved() && !card_.lines().empty()) {
        const QString question = QString("The current %1 is not saved. Do you want to load unsaved Purchase?")
                                     .arg(isInvoice() ? "Purchase" : "Purch Return");
        if (!ui::widgets::AskNoFirst("Not Saved", question))
            return;
    }
    runGuarded([this] {
        // The screen is repainted before any refusal is shown, so it matches the card whether or
        // not anything was restored.
        const Outcome<> restored = card_.restoreUnsaved();
        showCard();
        ui::widgets::ShowRefusal(restored);
        entry_->focusField(Code);
    });
}

void PurchaseCardScreen::ledgerReport() {
    runGuarded([this] {
        // A refusal stops before the ledger opens. Otherwise the supplier fields are repainted
        // from card_ and the ledger opens in the work area.
        const auto report = card_.ledgerReport();
        if (!ui::widgets::ShowRefusal(report))
            return;
        showSupplier();
        accounts::ShowSupplierLedger(session(), screens().workArea(), report.value);
    });
}

bool PurchaseCardScreen::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the card number locks it again, whether or not a card was loaded.
    if (event->type() == QEvent::FocusOut && watched == cardNo_) {
        cardNo_->setReadOnly(true);
        cardNo_->setFocusPolicy(Qt::NoFocus);
    }
    // A blank reference becomes "0" when the box loses focus, and the change reaches card_ through
    // textChanged.
    if (event->type() == QEvent::FocusOut && watched == refNo_ && refNo_->text().trimmed().isEmpty())
        refNo_->setText("0");
    // Every event other than an Enter key press goes to the base class.
    if (event->type() != QEvent::KeyPress || !ui::IsEnterKey(static_cast<QKeyEvent*>(event)))
        return ui::Screen::eventFilter(watched, event);
    if (watched == supplierCode_) {
        supplierEntered();
        return true;
    }
    if (watched == refNo_) {
        entry_->focusField(Code);
        return true;
    }
    // Enter in the card number loads that card only while Edit Card has unlocked the box.
    if (watched == cardNo_ && !cardNo_->isReadOnly()) {
        loadCard(cardNo_->text().toLongLong());
        return true;
    }
    return ui::Screen::eventFilter(watched, event);
}

} // namespace medvale::pharmacy
