/*
 * Builds and drives the general charges tab: an entry row with a hidden search list under it, the
 * lines grid with its total, and the delete, update, save and print buttons beside the grid. Each
 * button hands its work to GeneralCharges inside a guarded run and then calls refresh, which reads
 * the lines, total and GeneralControls back and enables the widgets from them. The widgets keep no
 * state of their own beyond found_ and lines_. A code is looked up when Enter is pressed in it:
 * one match fills the entry at once, while several fill the search list, whose Enter or double
 * click takes a row. Update and delete act on a copy of the grid's current line, taken before the
 * run starts.
 */
#include "reception/GeneralChargesTab.h"

#include "reception/ChargeGrids.h"
#include "reception/ReceptionReports.h"
#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"
#include "ui/KeyFilters.h"
#include "ui/ScreenRegistry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace medvale::reception {

namespace {

// Columns of the lines grid, in the order of its header labels; LineAmount is the first
// right-aligned column and LineTitle is the one that stretches.
enum LineColumn {
    LineSno,
    LineDated,
    LineCode,
    LineTitle,
    LineAmount,
    LineDisc,
    LineQty,
    LineNet,
    LineColumns
};

// A frame of buttons kept low, so the lines list keeps its rows.
QGroupBox* ButtonFrame(const QString& caption, QHBoxLayout*& row) {
    auto* frame = new QGroupBox(caption);
    row = new QHBoxLayout(frame);
    // No top margin and a 2-pixel bottom one keep the frame close to the height of its buttons.
    row->setContentsMargins(4, 0, 4, 2);
    return frame;
}

// Each cell of the row gets a new item from texts; columns at or after firstRightAligned are
// right-aligned, and columns beyond texts.size() are left untouched.
void SetRow(QTableWidget* grid, int row, const QStringList& texts, int firstRightAligned) {
    for (int column = 0; column < texts.size(); ++column) {
        auto* item = new QTableWidgetItem(texts[column]);
        if (column >= firstRightAligned)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row, column, item);
    }
}

// Enter in the search list takes the current row.
class SearchList : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // Called with the current row on Enter; it must be set before a key reaches the list, since
    // calling an empty std::function throws std::bad_function_call.
    std::function<void(int)> taken;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Enter with no current row falls through to the base class, so the table's own key
        // handling still runs.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
            taken(currentRow());
            return;
        }
        QTableWidget::keyPressEvent(event);
    }
};

} // namespace

// The entry row is built first, then the lines grid with its side column; the grid gets the
// stretch factor, so extra height goes to the lines.
GeneralChargesTab::GeneralChargesTab(const ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , charges_(context.session)
    , receipts_(context.session) {
    auto* entry = new QWidget;
    buildEntry(entry);

    grid_ = ChargeGrid(new QTableWidget, "GenGrid", "General charges",
                       {"SNO", "Dated", "Code", "AccTitle", "Amount", "Disc", "Qty", "Net"});
    grid_->verticalHeader()->hide();
    // One width per column, in the same order as the header labels above.
    SetTwipWidths(grid_, {600, 1050, 525, 2000, 915, 700, 700, 885});
    grid_->horizontalHeader()->setSectionResizeMode(LineTitle, QHeaderView::Stretch);
    // A double click on a line acts like the Update button; Qt drops the row and column arguments
    // because update takes none.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &GeneralChargesTab::update);
    total_ = ui::widgets::Field("GenTotal");
    total_->setReadOnly(true);
    total_->setAlignment(Qt::AlignRight);
    total_->setMaximumWidth(120);
    delete_ = ui::widgets::Button("Delete", "cmdDeleteCharge");
    delete_->setToolTip("Delete the selected Record in list below");
    connect(delete_, &QPushButton::clicked, this, &GeneralChargesTab::remove);
    update_ = ui::widgets::Button("Update", "cmdUpdateCharge");
    update_->setToolTip("Update the selected record");
    connect(update_, &QPushButton::clicked, this, &GeneralChargesTab::update);

    QHBoxLayout* saveRow = nullptr;
    // ButtonFrame sets saveRow through its reference parameter; saveRow is null until then.
    QGroupBox* saveFrame = ButtonFrame("Save", saveRow);
    save_ = ui::widgets::Button("Save", "cmdSaveCharges");
    save_->setToolTip("Save the above tasks");
    connect(save_, &QPushButton::clicked, this, &GeneralChargesTab::save);
    saveRow->addWidget(save_);
    QHBoxLayout* receipt = nullptr;
    QGroupBox* receiptFrame = ButtonFrame("Receip Printing", receipt);
    selectedOnly_ = new QRadioButton("Selected Only");
    selectedOnly_->setObjectName("optSelectedOnly");
    auto* allCharges = new QRadioButton("All Charges");
    allCharges->setObjectName("optAllCharges");
    // Print asks for the selected line only while Selected Only is checked, so this default prints
    // every line.
    allCharges->setChecked(true);
    print_ = ui::widgets::Button("Print Receipt", "cmdPrintReceipt");
    connect(print_, &QPushButton::clicked, this, &GeneralChargesTab::print);
    for (QWidget* option : std::initializer_list<QWidget*>{selectedOnly_, allCharges, print_})
        receipt->addWidget(option);

    // Beside the lines list, so the list keeps its rows on a small screen.
    auto* lineButtons = new QHBoxLayout;
    lineButtons->addWidget(delete_);
    lineButtons->addWidget(update_);
    auto* totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(ui::widgets::Caption("TOTAL:", total_));
    totals->addWidget(total_);
    auto* side = new QVBoxLayout;
    side->addLayout(lineButtons);
    side->addWidget(saveFrame);
    side->addWidget(receiptFrame);
    side->addStretch();
    side->addLayout(totals);
    auto* lower = new QHBoxLayout;
    lower->addWidget(grid_, 1);
    lower->addLayout(side);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->addWidget(entry);
    layout->addLayout(lower, 1);
}

// Fields are placed column by column in the order of the vector below, each caption above its
// field, with Add and Clear after them and the search list spanning the row beneath.
void GeneralChargesTab::buildEntry(QWidget* frame) {
    code_ = ui::widgets::Field("txtCode");
    details_ = ui::widgets::Field("txtChargesDetails");
    details_->setReadOnly(true);
    rate_ = ui::widgets::Field("txtRate");
    discount_ = ui::widgets::Field("txtDisc");
    quantity_ = ui::widgets::Field("txtQty");
    net_ = ui::widgets::Field("txtNetAmount");
    net_->setReadOnly(true);
    // The three number fields accept digits only, up to 9 of them, recompute the net amount on
    // every change, and send their keys through eventFilter for the Left arrow.
    for (QLineEdit* number : {rate_, discount_, quantity_}) {
        ui::InstallKeyFilter(number, ui::DigitsOnlyKey);
        number->setMaxLength(9);
        connect(number, &QLineEdit::textChanged, this, &GeneralChargesTab::showNet);
        number->installEventFilter(this);
    }
    add_ = ui::widgets::Button("Add", "cmdAddCharge");
    auto* clearLine = ui::widgets::Button("Clear", "cmdClearLine");
    clearLine->setToolTip("Clear the above list");

    connect(code_, &QLineEdit::returnPressed, this, &GeneralChargesTab::enterCode);
    // Enter steps through Rate, Disc and Qty, writing 0 into a blank field first; Disc and Qty
    // move on only while Add is enabled.
    connect(rate_, &QLineEdit::returnPressed, this, [this] {
        if (rate_->text().trimmed().isEmpty())
            rate_->setText("0");
        discount_->setFocus();
    });
    connect(discount_, &QLineEdit::returnPressed, this, [this] {
        if (discount_->text().trimmed().isEmpty())
            discount_->setText("0");
        if (add_->isEnabled())
            quantity_->setFocus();
    });
    connect(quantity_, &QLineEdit::returnPressed, this, [this] {
        if (quantity_->text().trimmed().isEmpty())
            quantity_->setText("0");
        if (add_->isEnabled())
            add_->setFocus();
    });
    // Whenever Qty finishes editing, its text is passed through QuantityOf, so a blank or 0 shows
    // as 1.
    connect(quantity_, &QLineEdit::editingFinished, this,
            [this] { quantity_->setText(QString::number(GeneralCharges::QuantityOf(quantity_->text()))); });
    connect(add_, &QPushButton::clicked, this, &GeneralChargesTab::add);
    // Update mode is left as well as the fields cleared, so the next Add makes a new line.
    connect(clearLine, &QPushButton::clicked, this, [this] {
        charges_.newLine();
        clearEntry();
    });

    // Zero rows and three columns: SNO, ExpName and Amount.
    auto* search = new SearchList(0, 3);
    search->taken = [this](int row) {
        takeFound(row);
    };
    search_ = search;
    search_->setObjectName("CodeList");
    search_->setAccessibleName("Charges found");
    search_->setHorizontalHeaderLabels({"SNO", "ExpName", "Amount"});
    search_->setSelectionBehavior(QAbstractItemView::SelectRows);
    search_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    search_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    search_->setMaximumHeight(150);
    // Stays hidden until a search finds more than one item.
    search_->hide();
    connect(search_, &QTableWidget::cellDoubleClicked, this, [this](int row) { takeFound(row); });

    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    const std::vector<std::pair<const char*, QWidget*>> fields{
        {"Code", code_},    {"Charges Details", details_}, {"Rate", rate_}, {"Disc", discount_},
        {"Qty", quantity_}, {"Net Amount", net_}};
    int column = 0;
    for (const auto& [caption, field] : fields) {
        grid->addWidget(ui::widgets::Caption(caption, field), 0, column);
        grid->addWidget(field, 1, column);
        ++column;
    }
    grid->addWidget(new QLabel("Add"), 0, column);
    grid->addWidget(add_, 1, column);
    grid->addWidget(clearLine, 1, column + 1);
    // Column 1 holds Charges Details, the widest field.
    grid->setColumnStretch(1, 3);
    // Spans every field column plus the Add and Clear columns.
    grid->addWidget(search_, 2, 0, 1, column + 2);
}

bool GeneralChargesTab::eventFilter(QObject* watched, QEvent* event) {
    // Only a Left arrow in Rate, Disc or Qty is consumed; any other key or field goes to the base
    // class. The cursor position is not checked, so Left leaves these fields even from the middle
    // of the text.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Left) {
        const std::vector<std::pair<QLineEdit*, QLineEdit*>> back{
            {rate_, code_}, {discount_, rate_}, {quantity_, discount_}};
        for (const auto& [from, to] : back)
            if (watched == from) {
                to->setFocus();
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

bool GeneralChargesTab::run(const std::function<void()>& work) {
    return ui::RunGuarded(context_.session, work);
}

// With reload the lines are read again and the entry row is emptied; without it only the visit's
// state changes, and the lines and any half-typed entry stay. Either way refresh re-enables the
// controls for the new state.
void GeneralChargesTab::showVisit(const ChargeVisit& visit, bool reload) {
    if (reload) {
        charges_.load(visit);
        clearEntry();
    } else {
        charges_.setVisit(visit);
    }
    refresh();
}

GeneralEntry GeneralChargesTab::typed() const {
    return {code_->text(), details_->text(), rate_->text(), discount_->text(), quantity_->text()};
}

// For example, Rate 500, Disc 50 and Qty 2 show 900.
void GeneralChargesTab::showNet() {
    net_->setText(GeneralCharges::NetAmount(typed()).toWholeString());
}

// Quantity goes back to 1, the value every new line starts from; the search list is hidden but
// keeps its rows.
void GeneralChargesTab::clearEntry() {
    for (QLineEdit* field : {code_, details_, rate_, discount_, net_})
        field->clear();
    quantity_->setText("1");
    search_->hide();
}

// A blank code does nothing, and no match leaves the typed fields as they are.
void GeneralChargesTab::enterCode() {
    if (code_->text().trimmed().isEmpty())
        return;
    run([this] {
        found_ = charges_.find(code_->text());
        if (found_.empty())
            return;
        if (found_.size() == 1) {
            take(found_.front());
            return;
        }
        // The list is filled with serial, name and amount, and only the amount column (column 2)
        // is right-aligned.
        search_->setRowCount(static_cast<int>(found_.size()));
        for (int row = 0; row < search_->rowCount(); ++row)
            SetRow(search_, row,
                   {QString::number(found_[row].sno), found_[row].name, found_[row].amount.toWholeString()},
                   2);
        search_->show();
        // The first row is made current and the list gets the focus, so Enter takes that row.
        search_->setCurrentCell(0, 0);
        search_->setFocus();
    });
}

void GeneralChargesTab::takeFound(int row) {
    // A row outside found_ is ignored; after a take the list is emptied and hidden, while found_
    // stays until the next search.
    if (row < 0 || row >= static_cast<int>(found_.size()))
        return;
    take(found_[row]);
    search_->setRowCount(0);
    search_->hide();
}

void GeneralChargesTab::take(const GeneralItem& item) {
    // Each setText here fires textChanged on the number fields, so showNet runs; every chosen item
    // starts with Disc 0 and Qty 1.
    code_->setText(QString::number(item.sno));
    details_->setText(item.name);
    rate_->setText(item.amount.toTypedString());
    discount_->setText("0");
    quantity_->setText("1");
    focusAfterItem();
}

void GeneralChargesTab::focusAfterItem() {
    // Focus goes to the first field the controls let the user edit: Rate, then Disc, otherwise
    // straight to Add.
    const GeneralControls controls = charges_.controls();
    if (controls.rate)
        rate_->setFocus();
    else if (controls.discount)
        discount_->setFocus();
    else
        add_->setFocus();
}

void GeneralChargesTab::refresh() {
    // The grid is rebuilt from charges_.lines() on every call; lines_ keeps the copy that
    // currentLine indexes into.
    lines_ = charges_.lines();
    grid_->setRowCount(static_cast<int>(lines_.size()));
    for (int row = 0; row < grid_->rowCount(); ++row) {
        const GeneralLine& l = lines_[row];
        SetRow(grid_, row,
               {QString::number(l.sno), l.date.toString("dd.MM.yyyy"), QString::number(l.code), l.title,
                l.rate.toWholeString(), l.discount.toWholeString(), QString::number(l.quantity),
                l.net.toWholeString()},
               LineAmount);
    }
    total_->setText(charges_.total().toWholeString());
    const GeneralControls controls = charges_.controls();
    add_->setEnabled(controls.add);
    save_->setEnabled(controls.save);
    update_->setEnabled(controls.update);
    delete_->setEnabled(controls.remove);
    // Rate is made read-only rather than disabled, so a fixed rate still shows the item's amount;
    // Disc is disabled instead.
    rate_->setReadOnly(!controls.rate);
    discount_->setEnabled(controls.discount);
    // Printing needs at least one line as well as the receipt right.
    print_->setEnabled(!lines_.empty() && receipts_.controls().print);
}

const GeneralLine* GeneralChargesTab::currentLine() const {
    const int row = grid_->currentRow();
    // The pointer is into lines_ and is valid only until the next refresh replaces the vector;
    // this is why update and remove copy the line first.
    return row >= 0 && row < static_cast<int>(lines_.size()) ? &lines_[row] : nullptr;
}

void GeneralChargesTab::add() {
    run([this] {
        const auto outcome = charges_.add(typed(), ui::widgets::AskNoFirst);
        // On success the entry is cleared and focus returns to Code; on a refusal the typed fields
        // stay and focus goes to the field the outcome names. Refresh runs in both cases.
        if (outcome.done()) {
            clearEntry();
            code_->setFocus();
        } else {
            ui::widgets::ShowRefusal(outcome);
            if (outcome.focus == GeneralCharges::Field::Discount)
                discount_->setFocus();
            else if (outcome.focus == GeneralCharges::Field::Code)
                code_->setFocus();
        }
        refresh();
    });
}

void GeneralChargesTab::update() {
    const GeneralLine* line = currentLine();
    if (!line)
        return;
    const GeneralLine chosen = *line;
    run([this, chosen] {
        const auto outcome = charges_.update(chosen);
        // The fields are filled from the outcome's value only when ShowRefusal returns true.
        if (ui::widgets::ShowRefusal(outcome)) {
            code_->setText(outcome.value.code);
            details_->setText(outcome.value.details);
            rate_->setText(outcome.value.rate);
            discount_->setText(outcome.value.discount);
            quantity_->setText(outcome.value.quantity);
        }
        refresh();
    });
}

void GeneralChargesTab::remove() {
    const GeneralLine* line = currentLine();
    if (!line)
        return;
    const GeneralLine chosen = *line;
    // Unlike add, this calls RunGuarded directly so it can pass AfterReconnect::ReportDelete.
    ui::RunGuarded(
        context_.session,
        [this, chosen] {
            ui::widgets::ShowRefusal(charges_.remove(chosen, ui::widgets::AskNoFirst));
            refresh();
        },
        ui::AfterReconnect::ReportDelete);
}

void GeneralChargesTab::save() {
    ui::RunGuarded(
        context_.session,
        [this] {
            const Outcome<> outcome = charges_.save();
            // Refresh runs before any message, so the grid and buttons already show the saved
            // state behind it; accountChanged is emitted only when the save is done.
            refresh();
            if (outcome.done()) {
                emit accountChanged();
                ui::widgets::ShowNotice({MessageIcon::Information, "Save", "Saved"});
            } else
                ui::widgets::ShowRefusal(outcome);
        },
        ui::AfterReconnect::ReportSave);
}

void GeneralChargesTab::print() {
    run([this] {
        std::optional<QString> selected;
        if (selectedOnly_->isChecked())
            selected = currentLine() ? currentLine()->token : QString();
        // isSaved tells the receipt whether the lines have changed since the last save.
        const auto receipt = receipts_.generalReceipt(charges_.mrNumber(), charges_.isSaved(), selected);
        if (ui::widgets::ShowRefusal(receipt) && receipt.value)
            ShowReceipt(context_.session, context_.screens.workArea(), *receipt.value);
    });
}

} // namespace medvale::reception
