/*
 * Builds the "Add Expenses" tab: an entry frame whose buttons hand the typed expense to
 * ExpenseBook, and beside it a grid of the expenses dated on or after "From Date:" with their
 * total. open() has to run first: it enables the buttons from the book's controls, starts a new
 * entry, sets the from date, reads the list and fills the head list. The book's current() decides
 * what the entry holds, so "&Edit" or a double click must load an expense before "&Save" changes
 * it or "&Delete" removes it. After a save or a delete the list is read again, so the grid and the
 * total follow the book.
 */
#include "accounts/ExpenseEntryTab.h"

#include "accounts/ExpenseBook.h"
#include "accounts/ExpenseWidgets.h"
#include "core/ListItemText.h"
#include "core/Session.h"
#include "ui/Fillers.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"
#include "ui/KeyFilters.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace medvale::accounts {

namespace {

// The entry frame leaves the rest of the tab to the expense grid.
constexpr int EntryWidth = 420;

} // namespace

ExpenseEntryTab::ExpenseEntryTab(ExpenseBook& book, Session& session, QWidget* parent)
    : QWidget(parent)
    , book_(book)
    , session_(session) {
    auto* layout = new QHBoxLayout(this);
    // The list's stretch factor of 1 gives it all the width the entry frame, capped at EntryWidth,
    // leaves over.
    layout->addWidget(buildEntry());
    layout->addWidget(buildList(), 1);
}

QWidget* ExpenseEntryTab::buildEntry() {
    auto* frame = new QGroupBox;
    frame->setObjectName("fraEntry");
    frame->setMaximumWidth(EntryWidth);
    auto* layout = new QVBoxLayout(frame);
    auto* form = new QFormLayout;
    number_ = ui::widgets::Field("txtSNO");
    // The number is never typed; it comes from the book, as a proposal after "&Clear" or as the
    // saved or loaded expense's number.
    number_->setReadOnly(true);
    date_ = DatePicker("dtpDate", "dd-MMM-yyyy");
    head_ = ui::widgets::FixedList("cmbHead");
    details_ = new QPlainTextEdit;
    details_->setObjectName("txtDetails");
    // Tab moves on to "Amount:" instead of putting a tab character into the details.
    details_->setTabChangesFocus(true);
    amount_ = ui::widgets::Field("txtAmount");
    // The limit is the digit count of LargestAmount: 9'999'999'999 has 10 digits, and any number
    // of at most 10 digits is at most 9'999'999'999, so a typed amount cannot exceed the largest.
    amount_->setMaxLength(QString::number(ExpenseBook::LargestAmount).size());
    // Only digits are taken, so an amount has no sign and no decimal point, matching the
    // whole-number text the book expects.
    ui::InstallKeyFilter(amount_, ui::DigitsOnlyKey);
    for (const auto& [caption, field] :
         std::initializer_list<std::pair<const char*, QWidget*>>{{"SNO.", number_},
                                                                 {"Date:", date_},
                                                                 {"Exp. Head:", head_},
                                                                 {"Details:", details_},
                                                                 {"Amount:", amount_}})
        form->addRow(ui::widgets::Caption(caption, field), field);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    save_ = ui::widgets::Button("&Save", "cmdSave");
    clear_ = ui::widgets::Button("&Clear", "cmdClear");
    edit_ = ui::widgets::Button("&Edit", "cmdEdit");
    delete_ = ui::widgets::Button("&Delete", "cmdDelete");
    auto* print = ui::widgets::Button("&Print", "cmdPrint");
    for (QPushButton* button : {save_, clear_, edit_, delete_, print})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    layout->addStretch();

    connect(save_, &QPushButton::clicked, this, &ExpenseEntryTab::save);
    // "&Clear" runs guarded because book_.clear() reaches the book for the proposed number.
    connect(clear_, &QPushButton::clicked, this, [this] { ui::RunGuarded(session_, [this] { clear(); }); });
    connect(edit_, &QPushButton::clicked, this, &ExpenseEntryTab::edit);
    connect(delete_, &QPushButton::clicked, this, &ExpenseEntryTab::remove);
    // Print only signals; the screen answers by showing the search tab, where the report is made.
    connect(print, &QPushButton::clicked, this, &ExpenseEntryTab::printRequested);
    return frame;
}

QWidget* ExpenseEntryTab::buildList() {
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    auto* fromRow = new QHBoxLayout;
    fromDate_ = DatePicker("dtpFromDate", "dd-MMM-yyyy");
    fromRow->addWidget(ui::widgets::Caption("From Date:", fromDate_));
    fromRow->addWidget(fromDate_);
    fromRow->addStretch();
    layout->addLayout(fromRow);
    grid_ = new ui::FlexGrid;
    grid_->setObjectName("grdExpenses");
    grid_->setAccessibleName("Expenses");
    layout->addWidget(grid_, 1);
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(new QLabel("Double Click the Entry to edit or Delete."));
    totalRow->addStretch();
    total_ = new QLabel("0.00");
    total_->setObjectName("lblTotal");
    total_->setAccessibleName("Total");
    totalRow->addWidget(total_);
    layout->addLayout(totalRow);

    // Each change of "From Date:" reads the list again.
    connect(fromDate_, &QDateEdit::dateChanged, this,
            [this] { ui::RunGuarded(session_, [this] { refreshList(); }); });
    // A double click loads the grid's current expense, just as "&Edit" does.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &ExpenseEntryTab::edit);
    return frame;
}

void ExpenseEntryTab::open() {
    const QDate today = session_.clock().today();
    const ExpenseControls controls = book_.controls();
    save_->setEnabled(controls.save);
    edit_->setEnabled(controls.edit);
    delete_->setEnabled(controls.remove);
    clear();
    // Signals are held while the from date is set, so dateChanged does not read the list;
    // refreshList() below reads it once.
    fromDate_->blockSignals(true);
    fromDate_->setDate(QDate(today.year(), today.month(), 1));
    fromDate_->blockSignals(false);
    refreshList();
    // The date is set after clear(), which leaves the date as it was.
    date_->setDate(today);
    fillHeads();
}

void ExpenseEntryTab::clear() {
    number_->setText(QString::number(book_.clear()));
    details_->clear();
    amount_->clear();
}

void ExpenseEntryTab::fillHeads() {
    // The chosen head is remembered by its number before FillList replaces the items, and chosen
    // again if the refilled list still has it.
    const QVariant chosen = head_->currentData();
    ui::FillList(session_, ExpenseBook::HeadListSql, head_, true, false);
    if (chosen.isValid())
        ui::widgets::SelectById(head_, chosen);
}

void ExpenseEntryTab::refreshList() {
    const ExpenseList list = book_.since(fromDate_->date());
    ShowExpenses(grid_, list.rows, "dd-MMM-yyyy", false);
    total_->setText(list.total.toWholeString());
}

void ExpenseEntryTab::save() {
    ui::RunGuarded(
        session_,
        [this] {
            // A head list with no chosen item gives no head; the book then refuses with the Head
            // field.
            const QVariant head = head_->currentData();
            const ExpenseEntry entry{date_->date(),
                                     head.isValid() ? std::optional(head.toLongLong()) : std::nullopt,
                                     details_->toPlainText(), amount_->text()};
            // The amount goes as typed text; the book parses it and checks its range.
            const auto outcome = book_.save(entry);
            // On a refusal the notice is shown and the focus moves to the named field, while the
            // entry keeps what was typed so it can be corrected.
            if (!outcome.done()) {
                ui::widgets::ShowNotice(outcome.notice);
                if (outcome.focus)
                    focusField(*outcome.focus);
                return;
            }
            // After the save current() holds the expense's number, for a new expense the one drawn
            // inside the save, which may differ from the number proposed.
            number_->setText(QString::number(book_.current().value_or(0)));
            refreshList();
            // The focus goes to "&Clear", ready to start the next entry.
            clear_->setFocus();
        },
        ui::AfterReconnect::ReportSave);
}

void ExpenseEntryTab::focusField(ExpenseBook::EntryField field) {
    switch (field) {
    case ExpenseBook::EntryField::Head:
        // A head refusal emits headNeeded rather than focusing the list; the screen answers by
        // opening the Expense Head tab.
        emit headNeeded();
        break;
    case ExpenseBook::EntryField::Details:
        details_->setFocus();
        break;
    case ExpenseBook::EntryField::Amount:
        amount_->setFocus();
        break;
    case ExpenseBook::EntryField::Date:
        date_->setFocus();
        break;
    }
}

void ExpenseEntryTab::edit() {
    // Nothing happens when the grid has no chosen expense.
    const std::optional<qint64> sno = CurrentExpense(grid_);
    if (!sno)
        return;
    ui::RunGuarded(session_, [this, sno] {
        // The book refuses without S1.REDT; the entry is then left untouched.
        const auto outcome = book_.edit(*sno);
        if (!outcome.done()) {
            ui::widgets::ShowNotice(outcome.notice);
            return;
        }
        const Expense& expense = outcome.value;
        number_->setText(QString::number(expense.sno));
        date_->setDate(expense.date);
        // A head no longer in the list shows as the expense was saved; a save then asks for a head.
        if (!ui::widgets::SelectById(head_, expense.head)) {
            // The added item is made current at the end of the list, showing the saved head's
            // number and name.
            head_->addItem(ListItemText({QString::number(expense.head), expense.headName}), expense.head);
            head_->setCurrentIndex(head_->count() - 1);
        }
        details_->setPlainText(expense.details);
        // toTypedString() gives the amount back in the whole-number form the amount field accepts.
        amount_->setText(expense.amount.toTypedString());
    });
}

void ExpenseEntryTab::remove() {
    ui::RunGuarded(
        session_,
        [this] {
            // The book asks for confirmation through AskNoFirst before removing; an outcome that
            // is neither refused nor done shows no notice and leaves the entry as it is.
            const Outcome<> outcome = book_.remove(ui::widgets::AskNoFirst);
            if (outcome.refused())
                ui::widgets::ShowNotice(outcome.notice);
            if (!outcome.done())
                return;
            // After a delete a new entry starts and the list is read again, so the removed row
            // leaves the grid and the total drops.
            clear();
            refreshList();
        },
        ui::AfterReconnect::ReportDelete);
}

} // namespace medvale::accounts
