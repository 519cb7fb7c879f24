/*
 * Builds and runs the stock card's item tab, a form over the StockItems service held in items_.
 * Key filters limit what each field accepts, and the tab watches key presses on most fields itself
 * for arrow moves and the Home shortcut. Typing in Search refills the company list and choosing a
 * company shows its serial. Enter in Item Code loads an item, and Enter in the discount and cost
 * fields recomputes the neighbouring price through the prices helpers. Save sends entry() to the
 * service and, on a refusal, moves the focus to the field it names; calls that reach the service
 * run inside ui::RunGuarded with the session.
 */
#include "pharmacy/ItemTab.h"

#include "pharmacy/PriceArithmetic.h"
#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace medvale::pharmacy {

namespace {

// Item codes take what names take, without blanks.
int ItemCodeKey(int key) {
    return key == ' ' ? 0 : ui::SafeTextKey(key);
}

} // namespace

ItemTab::ItemTab(Session& session, QWidget* parent)
    : QWidget(parent)
    , session_(session)
    , items_(session) {
    setObjectName("ItemTab");
    build();
}

void ItemTab::build() {
    using namespace ui::widgets;
    auto* grid = new QGridLayout(this);
    sno_ = new QLabel;
    sno_->setObjectName("lblSNo");
    company_ = FixedList("cmbCompany");
    companySearch_ = Field("txtCompanySearch");
    companySerial_ = new QLabel;
    companySerial_->setObjectName("lblCompanySNo");
    lastCode_ = new QLabel;
    lastCode_->setObjectName("lblLastCode");
    code_ = Field("txtCode");
    name_ = Field("txtName");
    packing_ = Field("txtPacking");
    retail_ = Field("txtRetail");
    companyDiscount_ = Field("txtCompDisc");
    tradePrice_ = Field("txtTP");
    tradePrice_->setReadOnly(true);
    extraDiscount_ = Field("txtExtraDisc");
    cost_ = Field("txtCost");
    salesTax_ = Field("txtSTax");
    packPrice_ = Field("txtPackPrice");
    pieces_ = Field("txtPieces");
    numericSerial_ = new QCheckBox("Load Item Code as Numeric Serial");
    numericSerial_->setObjectName("chkNumericSerial");
    save_ = Button("&Save", "cmdSave");
    clear_ = Button("&Clear", "cmdClear");

    ui::InstallKeyFilter(code_, ItemCodeKey);
    ui::InstallKeyFilter(name_, ui::NameTextKey);
    ui::InstallKeyFilter(packing_, ui::SafeTextKey);
    for (QLineEdit* field :
         {retail_, companyDiscount_, extraDiscount_, cost_, salesTax_, packPrice_, pieces_})
        ui::InstallKeyFilter(field, ui::DecimalKey);
    // The tab filters these fields' key presses so eventFilter can take Up, Down and Home; Search
    // and Pieces are left out and keep the arrows' default behaviour.
    for (QLineEdit* field : {code_, name_, packing_, retail_, companyDiscount_, tradePrice_, extraDiscount_,
                             cost_, packPrice_, salesTax_})
        field->installEventFilter(this);

    // Two columns, so the tab fits a small screen: the item on the left, its prices on the right.
    int rows[2] = {0, 0};
    // A caption goes in grid column column*3 and its field beside it, each side keeping its own
    // row counter: side 0 uses columns 0 and 1, side 1 columns 3 and 4, and column 2 is the gap,
    // at least 30 wide.
    const auto addRow = [&](int column, QWidget* caption, QWidget* field) {
        grid->addWidget(caption, rows[column], column * 3);
        grid->addWidget(field, rows[column]++, column * 3 + 1);
    };
    const auto addField = [&](int column, const QString& caption, QWidget* field) {
        addRow(column, Caption(caption, field), field);
    };
    addField(0, "Company:", company_);
    addField(0, "Search:", companySearch_);
    addField(0, "Item Code:", code_);
    addField(0, "Item Name:", name_);
    addField(0, "Packing:", packing_);
    addField(0, "Pieces in One Pack:", pieces_);
    // The check box sits under the left side's fields, in the field column, with no caption.
    grid->addWidget(numericSerial_, rows[0]++, 1);
    addRow(1, new QLabel("S.No:"), sno_);
    addRow(1, new QLabel("Company SNO."), companySerial_);
    addRow(1, new QLabel("Last Code:"), lastCode_);
    addField(1, "Retail:", retail_);
    addField(1, "Comp. Disc:", companyDiscount_);
    addField(1, "Trade Price:", tradePrice_);
    addField(1, "Extra Disc:", extraDiscount_);
    addField(1, "Cost Price:", cost_);
    addField(1, "Pack Sale Price:", packPrice_);
    addField(1, "Sales Tax:", salesTax_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addWidget(clear_);
    buttons->addStretch();
    // The buttons go on the first row below the longer side; the row after it takes all spare
    // height and column 5 all spare width, holding the form in the top-left corner.
    const int last = std::max(rows[0], rows[1]);
    grid->addLayout(buttons, last, 1);
    grid->setRowStretch(last + 1, 1);
    grid->setColumnMinimumWidth(2, 30);
    grid->setColumnStretch(5, 1);
    QWidget* order[] = {company_,         companySearch_, code_,          name_, packing_,   retail_,
                        companyDiscount_, tradePrice_,    extraDiscount_, cost_, packPrice_, salesTax_,
                        pieces_,          numericSerial_, save_,          clear_};
    // Each widget is chained to the next, so Tab follows this array rather than the grid
    // placement.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Every keystroke in Search reloads the company list from the service.
    connect(companySearch_, &QLineEdit::textChanged, this,
            [this] { ui::RunGuarded(session_, [this] { fillCompanies(); }); });
    connect(company_, &QComboBox::activated, this,
            [this] { ui::RunGuarded(session_, [this] { companyChosen(); }); });
    connect(code_, &QLineEdit::returnPressed, this, &ItemTab::loadItem);
    connect(companyDiscount_, &QLineEdit::returnPressed, this, &ItemTab::applyCompanyDiscount);
    connect(extraDiscount_, &QLineEdit::returnPressed, this, &ItemTab::applyExtraDiscount);
    connect(cost_, &QLineEdit::returnPressed, this, &ItemTab::applyCostPrice);
    connect(pieces_, &QLineEdit::editingFinished, this, [this] {
        // A blank or zero pack count becomes 1 when the field is left.
        if (pieces_->text().trimmed().isEmpty() || pieces_->text().trimmed().toDouble() == 0)
            pieces_->setText("1");
    });
    connect(numericSerial_, &QCheckBox::clicked, this, [this](bool on) {
        ui::RunGuarded(session_, [&] {
            // When the service refuses the change the box returns to its previous state, with its
            // signals blocked while it does.
            if (!ui::widgets::ShowRefusal(items_.setNumericSerial(on))) {
                const QSignalBlocker quiet(numericSerial_);
                numericSerial_->setChecked(!on);
            }
        });
    });
    connect(save_, &QPushButton::clicked, this, &ItemTab::save);
    connect(clear_, &QPushButton::clicked, this, [this] { ui::RunGuarded(session_, [this] { clear(); }); });
}

void ItemTab::fillCompanies() {
    // The current company's id is read before the list is emptied, so the same company is selected
    // again if the new list still holds it.
    const QVariant chosen = company_->currentData();
    company_->clear();
    for (const CompanyChoice& company : items_.companies(companySearch_->text()))
        company_->addItem(QString("%1      %2").arg(company.id).arg(company.name), company.id);
    if (!chosen.isValid() || !ui::widgets::SelectById(company_, chosen))
        company_->setCurrentIndex(company_->count() > 0 ? 0 : -1);
    // Called even when the selection did not change, so the company serial label always matches
    // the refilled list.
    companyChosen();
}

void ItemTab::companyChosen() {
    const QVariant id = company_->currentData();
    companySerial_->setText(id.isValid() ? QString::number(items_.companySerial(id.toLongLong()))
                                         : QString());
}

void ItemTab::clear() {
    for (QLineEdit* field : {name_, packing_, retail_, companyDiscount_, tradePrice_, extraDiscount_, cost_,
                             salesTax_, packPrice_, pieces_})
        field->clear();
    // Pieces may have been locked by the last loaded item; a clear makes it typeable again.
    pieces_->setReadOnly(false);
    {
        // With textChanged blocked, emptying the search does not refill the list; the single
        // fillCompanies() after it does so with an empty search.
        const QSignalBlocker quiet(companySearch_);
        companySearch_->clear();
    }
    fillCompanies();
    // The service's clear returns the next serial, the last code used and the code proposed for a
    // new item.
    const ItemProposal proposal = items_.clear();
    sno_->setText(QString::number(proposal.sno));
    lastCode_->setText(proposal.lastCode);
    code_->setText(proposal.code);
    {
        // Blocked so setting the box from the service's stored value emits nothing.
        const QSignalBlocker quiet(numericSerial_);
        numericSerial_->setChecked(items_.numericSerial());
    }
    // Save and the numeric-serial box follow the same right; Clear has its own.
    const StockCardControls controls = items_.controls();
    save_->setEnabled(controls.save);
    numericSerial_->setEnabled(controls.save);
    clear_->setEnabled(controls.clear);
    code_->setFocus();
}

void ItemTab::loadItem() {
    ui::RunGuarded(session_, [this] {
        // When no item has that code the typed fields stay and Pieces opens for typing.
        if (const auto item = items_.load(code_->text()))
            show(*item);
        else
            pieces_->setReadOnly(false);
        // Save is set from the service's controls after every load attempt, found or not.
        save_->setEnabled(items_.controls().save);
        name_->setFocus();
    });
}

void ItemTab::show(const LoadedItem& item) {
    const ItemEntry& entry = item.entry;
    sno_->setText(QString::number(item.sno));
    code_->setText(entry.code);
    name_->setText(entry.name);
    packing_->setText(entry.packing);
    retail_->setText(entry.retail);
    companyDiscount_->setText(entry.companyDiscount);
    tradePrice_->setText(entry.tradePrice);
    extraDiscount_->setText(entry.extraDiscount);
    cost_->setText(entry.cost);
    packPrice_->setText(entry.packPrice);
    salesTax_->setText(entry.salesTax);
    pieces_->setText(entry.pieces);
    // packLocked decides whether the pack count of this item can be edited.
    pieces_->setReadOnly(item.packLocked);
    // A company outside the current, possibly searched, list is appended with the service's
    // display text and selected, so the box always shows the item's company.
    if (!ui::widgets::SelectById(company_, *entry.company)) {
        company_->addItem(item.companyText, *entry.company);
        company_->setCurrentIndex(company_->count() - 1);
    }
}

ItemEntry ItemTab::entry() const {
    ItemEntry entry;
    const QVariant company = company_->currentData();
    // With an empty company list there is no current data, and entry.company stays unset.
    if (company.isValid())
        entry.company = company.toLongLong();
    entry.code = code_->text();
    entry.name = name_->text();
    entry.packing = packing_->text();
    entry.retail = retail_->text();
    entry.companyDiscount = companyDiscount_->text();
    entry.tradePrice = tradePrice_->text();
    entry.extraDiscount = extraDiscount_->text();
    entry.cost = cost_->text();
    entry.salesTax = salesTax_->text();
    entry.packPrice = packPrice_->text();
    entry.pieces = pieces_->text();
    return entry;
}

void ItemTab::save() {
    ui::RunGuarded(session_, [this] {
        const auto saved = items_.save(entry(), ui::widgets::AskNoFirst);
        if (!ui::widgets::ShowRefusal(saved)) {
            // A refusal names the field at fault; TradePrice maps to Comp. Disc because the trade
            // price box is read-only and computed from that discount.
            const std::pair<StockItems::Field, QWidget*> focus[] = {
                {StockItems::Field::Company, company_},
                {StockItems::Field::Code, code_},
                {StockItems::Field::Name, name_},
                {StockItems::Field::Retail, retail_},
                {StockItems::Field::CompanyDiscount, companyDiscount_},
                {StockItems::Field::TradePrice, companyDiscount_},
                {StockItems::Field::ExtraDiscount, extraDiscount_},
                {StockItems::Field::Cost, cost_},
                {StockItems::Field::SalesTax, salesTax_},
                {StockItems::Field::PackPrice, packPrice_},
                {StockItems::Field::Pieces, pieces_}};
            for (const auto& [field, widget] : focus)
                if (saved.focus == field)
                    widget->setFocus();
            return;
        }
        // On success the service's value is shown as the serial; the prices are rewritten in
        // "0.000" form while the two discounts stay as typed.
        sno_->setText(QString::number(saved.value));
        for (QLineEdit* price : {retail_, tradePrice_, cost_, packPrice_, salesTax_})
            price->setText(prices::Formatted(price->text()));
        // The same rule as leaving Pieces: blank or zero shows as 1.
        if (pieces_->text().trimmed().isEmpty() || pieces_->text().trimmed().toDouble() == 0)
            pieces_->setText("1");
        ui::CurrentMessages().inform("Saved", "Record Saved");
        clear_->setFocus();
    });
}

void ItemTab::applyCompanyDiscount() {
    // Example: Retail 100 and Comp. Disc 10 give Trade Price "90.000".
    tradePrice_->setText(prices::TradePrice(retail_->text(), companyDiscount_->text()));
    // A blank or zero pack price also formats to "0.000", so it takes the new trade price; a pack
    // price already set is kept.
    if (prices::Formatted(packPrice_->text()) == "0.000")
        packPrice_->setText(tradePrice_->text());
}

void ItemTab::retailFromTradePrice() {
    // At a discount of 100 the helper returns nullopt and Retail keeps its text.
    if (const auto retail = prices::RetailFromTradePrice(tradePrice_->text(), companyDiscount_->text()))
        retail_->setText(*retail);
}

void ItemTab::applyExtraDiscount() {
    // Example: Trade Price 90 and Extra Disc 10 give Cost "81.000".
    cost_->setText(prices::CostPrice(tradePrice_->text(), extraDiscount_->text()));
}

void ItemTab::applyCostPrice() {
    // The reverse of Enter in Extra Disc: cost 81 against trade 90 writes "10"; with a trade price
    // of 0 the discount is left as it is.
    if (const auto discount = prices::ExtraDiscount(cost_->text(), tradePrice_->text()))
        extraDiscount_->setText(*discount);
}

// Home in Comp. Disc works the retail price back from the trade price; the Up and Down arrows move
// between the fields.
bool ItemTab::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses are handled here; every other event goes to the base class.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == companyDiscount_ && key == Qt::Key_Home) {
        retailFromTradePrice();
        // Returning true swallows the Home key, so the caret does not also jump to the start of
        // the field.
        return true;
    }
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return QWidget::eventFilter(watched, event);
    // Each row names a field and where Up and Down send the focus from it; fields not listed, such
    // as Item Code, keep the arrows' normal effect.
    const struct {
        QWidget* field;
        QWidget* up;
        QWidget* down;
    } moves[] = {{name_, code_, packing_},
                 {packing_, name_, retail_},
                 {retail_, packing_, companyDiscount_},
                 {companyDiscount_, retail_, tradePrice_},
                 {tradePrice_, companyDiscount_, extraDiscount_},
                 {extraDiscount_, tradePrice_, cost_},
                 {cost_, extraDiscount_, packPrice_},
                 {packPrice_, salesTax_, save_},
                 {salesTax_, packPrice_, salesTax_}};
    for (const auto& move : moves)
        if (watched == move.field) {
            (key == Qt::Key_Up ? move.up : move.down)->setFocus();
            // The arrow is consumed once the focus has moved.
            return true;
        }
    return QWidget::eventFilter(watched, event);
}

} // namespace medvale::pharmacy
