/*
 * Builds the reception's "Lab Test" tab and wires its widgets to LabInvoice and the receipts. A
 * code typed into the entry row goes to enterCode, which searches the catalogue: a single match
 * fills the fields, while several open the FoundTests list, and "Add" passes the typed fields to
 * LabInvoice::add. Each action that reads or changes the invoice ends in refresh. refresh redraws
 * the grid, the invoice list and the total, and enables the controls as LabInvoice::controls
 * reports them, while showing_ stops the grid's own cell writes from counting as typed discounts.
 * Actions run through RunGuarded; delete and save also name how a reconnect is reported.
 */
#include "reception/LabTestTab.h"

#include "reception/ChargeGrids.h"
#include "reception/ReceptionReports.h"
#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"
#include "ui/KeyFilterDelegate.h"
#include "ui/KeyFilters.h"
#include "ui/ScreenRegistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

namespace medvale::reception {

namespace {

// The column indices follow the header order given in the constructor; LineColumns comes after the
// last column, so it equals their number, 7.
enum LineColumn { LineHead, LineCode, LineTitle, LineSpecimen, LinePrice, LineDisc, LineNet, LineColumns };

// Text that Money::parse rejects, an empty field included, counts as zero, so the net stays
// computable while a field is being typed.
Money AmountOf(const QLineEdit* field) {
    return Money::parse(field->text().trimmed()).value_or(Money());
}

// The list of tests a search found: Enter takes the current row, Escape gives up; the list goes away
// when it loses the focus.
class FoundTests : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // Both callbacks are set in buildEntry before the list can take a key.
    std::function<void(int)> taken;
    std::function<void()> abandoned;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Enter with no current row falls through to the table's own handling.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
            taken(currentRow());
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            abandoned();
            return;
        }
        QTableWidget::keyPressEvent(event);
    }
    // Losing the focus, for example to a click elsewhere, drops the found rows; once the list is
    // hidden, a later focus-out changes nothing.
    void focusOutEvent(QFocusEvent* event) override {
        QTableWidget::focusOutEvent(event);
        if (isVisible()) {
            setRowCount(0);
            hide();
        }
    }
};

} // namespace

LabTestTab::LabTestTab(const ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , invoice_(context.session)
    , receipts_(context.session) {
    // The headers must keep the LineColumn order, because refresh and discountTyped address cells
    // by those indices.
    grid_ = ChargeGrid(new QTableWidget, "LabGrid", "Booked tests",
                       {"ACTNo", "Code", "AccTitle", "Specimen", "Price", "Disc", "Net"});
    grid_->verticalHeader()->hide();
    SetTwipWidths(grid_, {800, 825, 3800, 1200, 600, 600, 600});
    grid_->horizontalHeader()->setSectionResizeMode(LineTitle, QHeaderView::Stretch);
    // Any trigger may start an edit, but the Disc column takes digits only, and refresh passes
    // each line's editable flag when it sets that column's cell.
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid_->setItemDelegateForColumn(LineDisc, new ui::KeyFilterDelegate(ui::DigitsOnlyKey, grid_));
    // cellChanged also fires when refresh writes the cells; discountTyped ignores those calls
    // through showing_.
    connect(grid_, &QTableWidget::cellChanged, this, &LabTestTab::discountTyped);

    total_ = ui::widgets::Field("LabTotal");
    total_->setReadOnly(true);
    total_->setAlignment(Qt::AlignRight);
    total_->setMaximumWidth(90);
    auto* totalRow = new QHBoxLayout;
    totalRow->addStretch();
    totalRow->addWidget(ui::widgets::Caption("TOTAL:", total_));
    totalRow->addWidget(total_);
    auto* booked = new QVBoxLayout;
    booked->setSpacing(2);
    booked->addWidget(grid_, 1);
    booked->addLayout(totalRow);
    auto* lower = new QHBoxLayout;
    lower->addLayout(booked, 1);
    lower->addWidget(buildInvoice(), 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->addWidget(buildEntry());
    layout->addLayout(lower, 1);
}

QWidget* LabTestTab::buildEntry() {
    code_ = ui::widgets::Field("txtTestCode");
    // Enter in "Code:" and the Search button run the same search.
    connect(code_, &QLineEdit::returnPressed, this, &LabTestTab::enterCode);
    search_ = ui::widgets::Button("Search", "cmdSearchTest");
    connect(search_, &QPushButton::clicked, this, &LabTestTab::enterCode);
    name_ = ui::widgets::Field("txtTestName");
    name_->setReadOnly(true);
    price_ = ui::widgets::Field("txtTestPrice");
    discount_ = ui::widgets::Field("txtTestDisc");
    // Price and discount take up to 9 digits, and each keystroke recomputes the net.
    for (QLineEdit* number : {price_, discount_}) {
        ui::InstallKeyFilter(number, ui::DigitsOnlyKey);
        number->setMaxLength(9);
        connect(number, &QLineEdit::textChanged, this, &LabTestTab::showNet);
    }
    // Enter moves to the next enabled control, so the keyboard path skips a discount field the
    // user may not use.
    connect(price_, &QLineEdit::returnPressed, this, [this] {
        if (discount_->isEnabled())
            discount_->setFocus();
        else if (add_->isEnabled())
            add_->setFocus();
    });
    connect(discount_, &QLineEdit::returnPressed, this, [this] {
        if (add_->isEnabled())
            add_->setFocus();
    });
    net_ = ui::widgets::Field("txtTestNet");
    net_->setReadOnly(true);
    specimen_ = ui::widgets::FixedList("cboSpecimen", LabInvoice::Specimens);
    add_ = ui::widgets::Button("Add", "cmdAddTest");
    connect(add_, &QPushButton::clicked, this, &LabTestTab::add);
    clear_ = ui::widgets::Button("Clear", "cmdClearTest");
    clear_->setToolTip("Clear the above list");
    connect(clear_, &QPushButton::clicked, this, [this] {
        clearEntry();
        code_->setFocus();
    });

    // 0 rows and 4 columns; enterCode sets the row count for each search.
    auto* found = new FoundTests(0, 4);
    found->taken = [this](int row) {
        takeFound(row);
    };
    found->abandoned = [this] {
        hideFound();
        code_->setFocus();
    };
    foundList_ = ChargeGrid(found, "TestList", "Tests found", {"SNO", "Code", "Name", "Price"});
    foundList_->verticalHeader()->hide();
    SetTwipWidths(foundList_, {600, 990, 3565, 735});
    foundList_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    foundList_->setMaximumHeight(110);
    foundList_->hide();
    // A double-click takes a row just as Enter does.
    connect(foundList_, &QTableWidget::cellDoubleClicked, this, [this](int row) { takeFound(row); });

    auto* entry = new QWidget;
    auto* grid = new QGridLayout(entry);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    const std::vector<std::pair<const char*, QWidget*>> fields{{"Code:", code_},   {"Test Name:", name_},
                                                               {"Price:", price_}, {"Disc:", discount_},
                                                               {"Net:", net_},     {"Specimen:", specimen_}};
    // The Search button takes the column after "Code:" and shifts the rest: name sits in column 2
    // (the stretched one), specimen in 6, column ends at 7, Add goes in 7 and Clear in 8, and the
    // found list spans all 9 columns of row 2.
    int column = 0;
    for (const auto& [caption, field] : fields) {
        grid->addWidget(ui::widgets::Caption(caption, field), 0, column);
        grid->addWidget(field, 1, column);
        if (field == code_)
            grid->addWidget(search_, 1, ++column);
        ++column;
    }
    grid->addWidget(add_, 1, column);
    grid->addWidget(clear_, 1, column + 1);
    grid->setColumnStretch(2, 3);
    grid->addWidget(foundList_, 2, 0, 1, column + 2);
    return entry;
}

QWidget* LabTestTab::buildInvoice() {
    number_ = ui::widgets::Field("txtLabNo");
    number_->setReadOnly(true);
    number_->setMaximumWidth(90);
    invoices_ = new QListWidget;
    invoices_->setObjectName("lstLabInvoices");
    invoices_->setAccessibleName("Lab Invoices");
    invoices_->setToolTip("Double Click to Edit the Invoice");
    invoices_->setMaximumHeight(60);
    connect(invoices_, &QListWidget::itemDoubleClicked, this, &LabTestTab::openInvoice);
    newInvoice_ = ui::widgets::Button("New Invoice", "cmdNewInvoice");
    newInvoice_->setToolTip("Clear the above list");
    connect(newInvoice_, &QPushButton::clicked, this, &LabTestTab::newInvoice);

    delete_ = ui::widgets::Button("Delete", "cmdDeleteTest");
    delete_->setToolTip("Delete the selected test in list above");
    connect(delete_, &QPushButton::clicked, this, &LabTestTab::remove);
    save_ = ui::widgets::Button("Save", "cmdSaveLab");
    save_->setToolTip("Save the above tasks");
    connect(save_, &QPushButton::clicked, this, &LabTestTab::save);
    print_ = ui::widgets::Button("Print", "cmdPrintLab");
    print_->setToolTip("Print the Tests Slip");
    connect(print_, &QPushButton::clicked, this, &LabTestTab::print);
    // Both radio buttons share the side widget as parent, so they are exclusive; print only checks
    // printSelected_.
    auto* printAll = new QRadioButton("Print All");
    printAll->setObjectName("optPrintAll");
    printAll->setChecked(true);
    printSelected_ = new QRadioButton("Print Selected");
    printSelected_->setObjectName("optPrintSelected");
    auto* side = new QWidget;
    auto* layout = new QGridLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setVerticalSpacing(2);
    layout->addWidget(ui::widgets::Caption("Lab #", number_), 0, 0);
    layout->addWidget(number_, 0, 1);
    layout->addWidget(newInvoice_, 0, 2);
    layout->addWidget(invoices_, 1, 0, 1, 3);
    layout->addWidget(delete_, 2, 0);
    layout->addWidget(save_, 2, 1);
    layout->addWidget(print_, 2, 2);
    layout->addWidget(printAll, 3, 0, 1, 2);
    layout->addWidget(printSelected_, 3, 2);
    return side;
}

// Wraps the work in RunGuarded for the session and returns its result.
bool LabTestTab::run(const std::function<void()>& work) {
    return ui::RunGuarded(context_.session, work);
}

void LabTestTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The code field is focused only when adding is allowed; otherwise the focus stays where Qt
    // puts it.
    if (code_->isEnabled())
        code_->setFocus();
}

// reload reads the visit's invoice afresh and clears the entry. Otherwise only the visit's state
// changes, for example after it was saved, and the redraw picks up the controls for that state.
void LabTestTab::showVisit(const ChargeVisit& visit, bool reload) {
    if (reload) {
        invoice_.load(visit);
        clearEntry();
    } else {
        invoice_.setVisit(visit);
    }
    refresh();
}

void LabTestTab::reloadInvoice() {
    invoice_.reload();
    clearEntry();
    refresh();
}

void LabTestTab::showNet() {
    // Price 500 and discount 50 show 450. A discount above the price shows a negative net here,
    // and add refuses such a line.
    net_->setText((AmountOf(price_) - AmountOf(discount_)).toWholeString());
}

// Resets the amounts to "0", unlocks the price a catalogue test may have locked, selects the first
// specimen and hides any found list.
void LabTestTab::clearEntry() {
    code_->clear();
    name_->clear();
    for (QLineEdit* amount : {price_, discount_, net_})
        amount->setText("0");
    price_->setReadOnly(false);
    specimen_->setCurrentIndex(0);
    hideFound();
}

void LabTestTab::hideFound() {
    foundList_->setRowCount(0);
    foundList_->hide();
}

void LabTestTab::enterCode() {
    // A blank code starts no search.
    if (code_->text().trimmed().isEmpty())
        return;
    run([this] {
        // found_ is kept so takeFound can map a list row back to its test.
        found_ = invoice_.find(code_->text());
        if (found_.empty()) {
            code_->setFocus();
            return;
        }
        if (found_.size() == 1) {
            // A single match fills the fields at once; the focus then goes to Add, or to Clear
            // when adding is disabled.
            take(found_.front());
            if (add_->isEnabled())
                add_->setFocus();
            else
                clear_->setFocus();
            return;
        }
        foundList_->setRowCount(static_cast<int>(found_.size()));
        for (int row = 0; row < foundList_->rowCount(); ++row) {
            const LabTestChoice& test = found_[row];
            SetChargeCell(foundList_, row, 0, QString::number(test.serial), Qt::AlignLeft);
            SetChargeCell(foundList_, row, 1, test.code, Qt::AlignLeft);
            SetChargeCell(foundList_, row, 2, test.name, Qt::AlignLeft);
            SetChargeCell(foundList_, row, 3, test.price.toWholeString(), Qt::AlignRight);
        }
        foundList_->show();
        // The first row is made current and focused, so Enter takes it straight away.
        foundList_->setCurrentCell(0, 0);
        foundList_->setFocus();
    });
}

void LabTestTab::take(const LabTestChoice& test) {
    code_->setText(test.code);
    name_->setText(test.name);
    price_->setText(test.price.toWholeString());
    // A test with a catalogue price locks the price field; one priced 0 takes a typed price.
    price_->setReadOnly(LabInvoice::PriceLocked(test));
    discount_->setText("0");
}

void LabTestTab::takeFound(int row) {
    // Guards against a row outside the last search's results.
    if (row < 0 || row >= static_cast<int>(found_.size()))
        return;
    take(found_[row]);
    hideFound();
    price_->setFocus();
}

void LabTestTab::refresh() {
    // Held while every cell below is written, so cellChanged does not treat the redraw as typing.
    showing_ = true;
    number_->setText(QString::number(invoice_.number()));
    invoices_->clear();
    for (const qint64 number : invoice_.invoices()) {
        auto* item = new QListWidgetItem(QString::number(number), invoices_);
        item->setData(Qt::UserRole, number);
    }
    // lines_ is the snapshot that remove, discountTyped and print use to map grid rows to lines,
    // so it changes only here.
    lines_ = invoice_.lines();
    grid_->setRowCount(static_cast<int>(lines_.size()));
    for (int row = 0; row < grid_->rowCount(); ++row) {
        const LabLine& line = lines_[row];
        // Every row's ACTNo cell shows the same value, LabInvoice::Head.
        SetChargeCell(grid_, row, LineHead, QString::number(LabInvoice::Head), Qt::AlignLeft);
        SetChargeCell(grid_, row, LineCode, line.code, Qt::AlignLeft);
        SetChargeCell(grid_, row, LineTitle, line.title, Qt::AlignLeft);
        SetChargeCell(grid_, row, LineSpecimen, line.specimen, Qt::AlignLeft);
        SetChargeCell(grid_, row, LinePrice, line.price.toWholeString(), Qt::AlignRight);
        SetChargeCell(grid_, row, LineDisc, line.discount.toWholeString(), Qt::AlignHCenter,
                      invoice_.editable(line));
        SetChargeCell(grid_, row, LineNet, line.net.toWholeString(), Qt::AlignRight);
    }
    total_->setText(invoice_.total().toWholeString());
    const LabControls controls = invoice_.controls();
    for (QWidget* entry : std::initializer_list<QWidget*>{code_, search_, add_, price_, specimen_})
        entry->setEnabled(controls.add);
    discount_->setEnabled(controls.discount);
    delete_->setEnabled(controls.remove);
    save_->setEnabled(controls.save);
    newInvoice_->setEnabled(controls.newInvoice);
    // Print needs at least one booked line and the receipts' print permission, whatever the
    // invoice's own controls say.
    print_->setEnabled(!lines_.empty() && receipts_.controls().print);
    showing_ = false;
}

void LabTestTab::add() {
    run([this] {
        const auto outcome =
            invoice_.add({code_->text(), price_->text(), discount_->text(), specimen_->currentText()},
                         ui::widgets::AskNoFirst);
        // Redrawn whether the add succeeded or not, so the grid always shows the invoice's current
        // lines.
        refresh();
        if (outcome.done()) {
            clear_->setFocus();
            return;
        }
        ui::widgets::ShowRefusal(outcome);
        // A refusal moves the focus to the field it names: discount for a discount above the
        // price, code for an unknown code.
        if (outcome.focus == LabInvoice::Field::Discount)
            discount_->setFocus();
        else if (outcome.focus == LabInvoice::Field::Code)
            code_->setFocus();
    });
}

void LabTestTab::remove() {
    const int row = grid_->currentRow();
    if (row < 0 || row >= static_cast<int>(lines_.size()))
        return;
    // Copied before the work runs, because refresh replaces lines_.
    const LabLine chosen = lines_[row];
    ui::RunGuarded(
        context_.session,
        [this, chosen] {
            ui::widgets::ShowRefusal(invoice_.remove(chosen, ui::widgets::AskNoFirst));
            refresh();
        },
        ui::AfterReconnect::ReportDelete);
}

void LabTestTab::save() {
    ui::RunGuarded(
        context_.session,
        [this] {
            const Outcome<> outcome = invoice_.save();
            refresh();
            if (outcome.done())
                emit accountChanged();
            else
                ui::widgets::ShowRefusal(outcome);
        },
        ui::AfterReconnect::ReportSave);
}

void LabTestTab::newInvoice() {
    run([this] {
        invoice_.newInvoice();
        clearEntry();
        refresh();
        code_->setFocus();
    });
}

void LabTestTab::openInvoice() {
    const QListWidgetItem* item = invoices_->currentItem();
    if (!item)
        return;
    // The invoice number comes from the item's data rather than its text.
    const qint64 number = item->data(Qt::UserRole).toLongLong();
    run([this, number] {
        // Any refusal is shown, and the entry is still cleared and the tab redrawn.
        ui::widgets::ShowRefusal(invoice_.open(number));
        clearEntry();
        refresh();
    });
}

void LabTestTab::discountTyped(int row, int column) {
    // Ignores writes made by refresh, other columns, and rows outside the snapshot.
    if (showing_ || column != LineDisc || row < 0 || row >= static_cast<int>(lines_.size()))
        return;
    const LabLine line = lines_[row];
    const QString text = grid_->item(row, column)->text().trimmed();
    run([this, line, text] {
        // An emptied cell means a discount of 0. Unparsable text is declined without calling the
        // invoice, and the redraw puts the stored discount back into the cell.
        const std::optional<Money> discount = Money::parse(text.isEmpty() ? "0" : text);
        const Outcome<> outcome = discount ? invoice_.setDiscount(line, *discount) : Outcome<>::Declined();
        refresh();
        ui::widgets::ShowRefusal(outcome);
    });
}

} // namespace medvale::reception

namespace medvale::reception {

void LabTestTab::print() {
    run([this] {
        // Stays empty for "Print All". With "Print Selected" it holds a list even when nothing is
        // selected, and that empty list still goes to labReceipt.
        std::optional<std::vector<QString>> selected;
        if (printSelected_->isChecked()) {
            selected.emplace();
            std::set<int> rows;
            // selectedIndexes gives one index per cell; the set keeps each row once and in row
            // order.
            for (const QModelIndex& cell : grid_->selectionModel()->selectedIndexes())
                rows.insert(cell.row());
            for (const int row : rows)
                selected->push_back(lines_.at(row).token);
        }
        const auto receipt =
            receipts_.labReceipt(invoice_.mrNumber(), invoice_.number(), invoice_.isSaved(), selected);
        // Nothing is shown or counted when the receipt is refused.
        if (!ui::widgets::ShowRefusal(receipt))
            return;
        ShowReceipt(context_.session, context_.screens.workArea(), receipt.value);
        // Prints are counted only after the receipt was shown, and the redraw that follows reads
        // the invoice again.
        receipts_.countPrints(receipt.value);
        refresh();
    });
}

} // namespace medvale::reception
