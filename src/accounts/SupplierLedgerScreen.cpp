/*
 * Builds the Supplier Accounts screen: a date and entry-number header, the line grid, the totals,
 * a hidden supplier search box and a button row. All entry data lives in entry_. The screen
 * forwards each grid edit, Enter and button press to entry_, shows any refusal, then repaints from
 * entry_. Changes to a whole entry (clear, load, Prev/Next, a completed line) repaint through
 * showEntry; single edits repaint only their line through showLine. The search box stores the grid
 * row it was opened for in searchRow_, so the supplier chosen in it lands on that row.
 */
#include "accounts/SupplierLedgerScreen.h"

#include "accounts/AccountsReports.h"
#include "accounts/ExpenseWidgets.h"
#include "accounts/SupplierLedgerGrid.h"
#include "core/Session.h"
#include "ui/EnterKey.h"
#include "ui/FormWidgets.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace medvale::accounts {

namespace {

using Field = SupplierLedgerEntry::Field;
using Grid = SupplierLedgerGrid;

// Wide enough for every visible column of the line grid.
constexpr int FrameWidth = 1000;

// Where Enter leads from a column that does not complete the line.
int NextColumn(int column) {
    // Only called for columns other than Debit, because enterPressed completes the line on Debit
    // instead. Any other column, Credit included, leads to Debit.
    switch (column) {
    case Grid::SNO:
        return Grid::SID;
    case Grid::SID:
        return Grid::Details;
    case Grid::Details:
        return Grid::Credit;
    default:
        return Grid::Debit;
    }
}

// The grid column of a line's field.
int ColumnOf(Field field) {
    // Paid is typed in the Credit column and Received in the Debit column. Any other field falls
    // back to SID. EntryNo never reaches this, because focusField sends it to the entry-number box
    // first.
    switch (field) {
    case Field::Details:
        return Grid::Details;
    case Field::Paid:
        return Grid::Credit;
    case Field::Received:
        return Grid::Debit;
    default:
        return Grid::SID;
    }
}

} // namespace

// entry_ is built from the session before any widget exists. The build helpers must run before the
// connects below, because date_ and grid_ are only created inside them.
SupplierLedgerScreen::SupplierLedgerScreen(const ui::ScreenContext& context)
    : ui::Screen("frmSuppAcc", context)
    , entry_(context.session) {
    setWindowTitle("Supplier Accounts");
    auto* frame = new QWidget;
    frame->setMinimumWidth(FrameWidth);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(buildHeader());
    grid_ = new SupplierLedgerGrid;
    layout->addWidget(grid_, 1);
    layout->addLayout(buildTotals());
    layout->addWidget(buildSearch());
    layout->addLayout(buildButtons());

    connect(grid_, &Grid::cellEdited, this, &SupplierLedgerScreen::cellEdited);
    connect(grid_, &Grid::enterPressed, this, &SupplierLedgerScreen::enterPressed);
    connect(grid_, &Grid::searchRequested, this, &SupplierLedgerScreen::openSearch);
    // A date the user picks goes straight into entry_. showEntry blocks this signal while it
    // copies entry_'s date into the picker, so repainting does not write the date back.
    connect(date_, &QDateEdit::dateChanged, this, [this](const QDate& date) { entry_.setDate(date); });
    setMainFrame(frame);
}

QWidget* SupplierLedgerScreen::buildHeader() {
    auto* header = new QWidget;
    auto* layout = new QVBoxLayout(header);
    auto* band = new QHBoxLayout;
    band->addWidget(ui::widgets::Heading("Supplier Accounts", "lblHeading"));
    band->addStretch();
    auto* currency = new QLabel("Active Currency:     Rupee");
    currency->setObjectName("lblCurrency");
    band->addWidget(currency);
    layout->addLayout(band);

    auto* row = new QHBoxLayout;
    date_ = DatePicker("dtpDate", "dd-MMM-yyyy");
    row->addWidget(ui::widgets::Caption("Date:", date_));
    row->addWidget(date_);
    row->addStretch();
    prev_ = ui::widgets::Button("<<Prev", "cmdPrev");
    entryNo_ = ui::widgets::Field("txtEntry");
    // Read-only until Edit. The event filter makes it read-only again when it loses focus, and
    // Enter loads an entry only while it is editable.
    entryNo_->setReadOnly(true);
    entryNo_->setMaximumWidth(120);
    ui::InstallKeyFilter(entryNo_, ui::DigitsOnlyKey);
    entryNo_->installEventFilter(this);
    next_ = ui::widgets::Button("Next >>", "cmdNext");
    row->addWidget(ui::widgets::Caption("Entry No.:", entryNo_));
    row->addWidget(prev_);
    row->addWidget(entryNo_);
    row->addWidget(next_);
    layout->addLayout(row);

    // Prev and Next ask entry_ for the neighbouring entry, and loadEntry shows it only if entry_
    // accepts. clear disables both buttons until Edit enables them again.
    connect(prev_, &QPushButton::clicked, this, [this] { loadEntry([this] { return entry_.previous(); }); });
    connect(next_, &QPushButton::clicked, this, [this] { loadEntry([this] { return entry_.next(); }); });
    return header;
}

QLayout* SupplierLedgerScreen::buildTotals() {
    auto* row = new QHBoxLayout;
    total_ = new QLabel("0");
    total_->setObjectName("lblTotal");
    total_->setAccessibleName("Total paid");
    QFont large = total_->font();
    large.setBold(true);
    // The large total is three points bigger than the label's default font and bold.
    large.setPointSize(large.pointSize() + 3);
    total_->setFont(large);
    paidTotal_ = new QLabel("0");
    paidTotal_->setObjectName("lblPaid");
    paidTotal_->setAccessibleName("Paid");
    receivedTotal_ = new QLabel("0");
    receivedTotal_->setObjectName("lblReceived");
    receivedTotal_->setAccessibleName("Received");
    row->addWidget(total_);
    row->addStretch();
    row->addWidget(new QLabel("Paid:"));
    row->addWidget(paidTotal_);
    row->addSpacing(24);
    row->addWidget(new QLabel("Received:"));
    row->addWidget(receivedTotal_);
    return row;
}

QWidget* SupplierLedgerScreen::buildSearch() {
    search_ = new QGroupBox("Search");
    search_->setObjectName("fraSearch");
    auto* layout = new QVBoxLayout(search_);
    auto* nameRow = new QHBoxLayout;
    searchName_ = ui::widgets::Field("txtName");
    nameRow->addWidget(ui::widgets::Caption("Name:", searchName_));
    nameRow->addWidget(searchName_, 1);
    layout->addLayout(nameRow);
    // Four read-only columns. Every cell of a row carries the supplier's SID under Qt::UserRole,
    // so whichever cell is current identifies the supplier.
    found_ = new QTableWidget(0, 4);
    found_->setObjectName("grdSearch");
    found_->setAccessibleName("Suppliers found");
    found_->setHorizontalHeaderLabels({"SID", "Name", "Address", "Balance"});
    found_->verticalHeader()->hide();
    found_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    found_->setSelectionBehavior(QAbstractItemView::SelectRows);
    found_->horizontalHeader()->setStretchLastSection(true);
    found_->setColumnWidth(1, 260);
    found_->setColumnWidth(2, 260);
    // Both the list and the name box pass their keys to eventFilter, which turns Enter, Down and
    // Escape into moves between them, a choice or closing.
    found_->installEventFilter(this);
    searchName_->installEventFilter(this);
    layout->addWidget(found_);
    // Hidden until the grid asks for a search.
    search_->hide();
    // The list is refilled on every change of the typed name.
    connect(searchName_, &QLineEdit::textChanged, this, &SupplierLedgerScreen::fillSearch);
    return search_;
}

QLayout* SupplierLedgerScreen::buildButtons() {
    auto* row = new QHBoxLayout;
    row->addStretch();
    save_ = ui::widgets::Button("&Save", "cmdSave");
    auto* report = ui::widgets::Button("&Report", "cmdReport");
    auto* edit = ui::widgets::Button("&Edit", "cmdEdit");
    auto* clearButton = ui::widgets::Button("&Clear", "cmdClear");
    auto* exit = ui::widgets::Button("E&xit", "cmdExit");
    for (QPushButton* button : {save_, report, edit, clearButton, exit})
        row->addWidget(button);
    connect(save_, &QPushButton::clicked, this, &SupplierLedgerScreen::save);
    connect(report, &QPushButton::clicked, this, &SupplierLedgerScreen::report);
    connect(edit, &QPushButton::clicked, this, &SupplierLedgerScreen::editEntryNumber);
    // Clear needs its own guarded run; the other buttons' slots guard themselves.
    connect(clearButton, &QPushButton::clicked, this, [this] { runGuarded([this] { clear(); }); });
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    return row;
}

// Every load of the screen starts from an empty entry.
void SupplierLedgerScreen::load() {
    clear();
}

// entry_ decides whether clearing is allowed. If it refuses, the shown entry stays as it is. After
// clearing, paging stays off until Edit, and the cursor goes to SID of the first line.
void SupplierLedgerScreen::clear() {
    const auto cleared = entry_.clear();
    if (!ui::widgets::ShowRefusal(cleared))
        return;
    showEntry();
    prev_->setEnabled(false);
    next_->setEnabled(false);
    grid_->goTo(0, Grid::SID);
}

// The whole entry as the service holds it.
void SupplierLedgerScreen::showEntry() {
    // Blocked so that setting the picker from entry_ does not fire the dateChanged connection and
    // write the same date back.
    date_->blockSignals(true);
    date_->setDate(entry_.date());
    date_->blockSignals(false);
    entryNo_->setText(QString::number(entry_.entryNumber()));
    // Each repaint passes the grid the lines together with the entry date, the current user id and
    // the workstation.
    grid_->showLines(entry_.lines(), entry_.date(), session().values().currentUserId,
                     session().workstation());
    showTotals();
}

void SupplierLedgerScreen::showLine(int row) {
    grid_->showLine(row, entry_.lines().at(row), entry_.date(), session().values().currentUserId,
                    session().workstation());
}

// Save is enabled from entry_.controls() each time totals are shown, so it follows every edit,
// completed line and save.
void SupplierLedgerScreen::showTotals() {
    const SupplierLedgerTotals totals = entry_.totals();
    // The large total and the Paid label both show the paid sum.
    total_->setText(totals.paid.toWholeString());
    paidTotal_->setText(totals.paid.toWholeString());
    receivedTotal_->setText(totals.received.toWholeString());
    save_->setEnabled(entry_.controls().save);
}

// Routes a typed cell to the entry_ setter for its column. The line is then repainted from entry_
// whether or not the edit was refused, so the grid shows what entry_ kept rather than what was
// typed.
void SupplierLedgerScreen::cellEdited(int row, int column, const QString& text) {
    runGuarded([&] {
        switch (column) {
        case Grid::SID:
            ui::widgets::ShowRefusal(entry_.typeSupplier(row, text));
            break;
        case Grid::Details:
            entry_.setDetails(row, text);
            break;
        case Grid::Credit:
        case Grid::Debit:
            ui::widgets::ShowRefusal(
                entry_.setAmount(row, column == Grid::Credit ? Field::Paid : Field::Received, text));
            break;
        default:
            // Leaves the lambda, so cells of other columns skip the repaint.
            return;
        }
        showLine(row);
    });
}

// Enter leads from "SID" to "Details" to "Paid" to "Received", which completes the line.
void SupplierLedgerScreen::enterPressed(int row, int column) {
    runGuarded([&] {
        // Enter on SID does nothing while the line has no supplier, so the cursor cannot pass an
        // empty SID.
        if (column == Grid::SID && !entry_.lines().at(row).sid)
            return;
        if (column != Grid::Debit) {
            grid_->goTo(row, NextColumn(column));
            return;
        }
        // On success completed.value is the row the cursor moves to. On refusal, completed.focus
        // may name the field to fix in this row.
        const auto completed = entry_.completeLine(row);
        if (!ui::widgets::ShowRefusal(completed)) {
            if (completed.focus)
                focusField(*completed.focus, row);
            return;
        }
        // The whole entry is repainted, totals included, before the cursor moves.
        showEntry();
        grid_->goTo(completed.value, Grid::SID);
    });
}

void SupplierLedgerScreen::focusField(Field field, int row) {
    if (field == Field::EntryNo)
        entryNo_->setFocus();
    else
        grid_->goTo(row, ColumnOf(field));
}

// Shared by Prev, Next and Enter in the entry-number box. A refusal leaves the screen unchanged.
// Success repaints the entry and puts the cursor on SID of the first line. Capturing by reference
// is fine because the run finishes before this returns.
void SupplierLedgerScreen::loadEntry(const std::function<Outcome<Field>()>& load) {
    runGuarded([&] {
        const auto loaded = load();
        if (!ui::widgets::ShowRefusal(loaded))
            return;
        showEntry();
        grid_->goTo(0, Grid::SID);
    });
}

// Opens the entry number for typing and turns on paging. The event filter loads the typed number
// on Enter and locks the box again on focus loss.
void SupplierLedgerScreen::editEntryNumber() {
    entryNo_->setReadOnly(false);
    prev_->setEnabled(true);
    next_->setEnabled(true);
    entryNo_->setFocus();
    entryNo_->selectAll();
}

// entry_.save receives AskNoFirst for any question it needs to ask. A refused save shows its
// notice and focuses the named field in the current grid row. An outcome that is neither refused
// nor done ends silently. A completed save re-reads the entry number from entry_ and refreshes
// totals and Save.
void SupplierLedgerScreen::save() {
    runGuarded([this] {
        const auto saved = entry_.save(ui::widgets::AskNoFirst);
        if (saved.refused()) {
            ui::widgets::ShowNotice(saved.notice);
            if (saved.focus)
                focusField(*saved.focus, grid_->currentRow());
            return;
        }
        if (!saved.done())
            return;
        ui::CurrentMessages().inform("Save", "Record Saved");
        entryNo_->setText(QString::number(entry_.entryNumber()));
        showTotals();
    });
}

void SupplierLedgerScreen::report() {
    runGuarded([this] {
        // currentRow() is -1 when the grid has no current cell; max turns that into row 0.
        const auto report = entry_.report(std::max(grid_->currentRow(), 0));
        if (ui::widgets::ShowRefusal(report))
            ShowSupplierLedger(session(), screens().workArea(), report.value);
    });
}

// searchRow_ remembers which line the supplier is for. fillSearch is called explicitly because
// clearing an already empty name emits no textChanged.
void SupplierLedgerScreen::openSearch(int row) {
    searchRow_ = row;
    search_->show();
    searchName_->clear();
    fillSearch({});
    searchName_->setFocus();
}

// Rewrites the whole list from entry_.findSuppliers. A refusal leaves the old rows in place. After
// filling, the first cell is made current, so Enter picks the first supplier at once.
void SupplierLedgerScreen::fillSearch(const QString& name) {
    runGuarded([&] {
        const auto found = entry_.findSuppliers(name);
        if (!ui::widgets::ShowRefusal(found))
            return;
        found_->setRowCount(static_cast<int>(found.value.size()));
        for (int row = 0; row < found_->rowCount(); ++row) {
            const SupplierRecord& supplier = found.value[row];
            const QStringList texts{QString::number(supplier.sid), supplier.name, supplier.address,
                                    supplier.balance.toWholeString()};
            for (int column = 0; column < texts.size(); ++column) {
                auto* cell = new QTableWidgetItem(texts[column]);
                cell->setData(Qt::UserRole, QVariant::fromValue(supplier.sid));
                found_->setItem(row, column, cell);
            }
        }
        if (found_->rowCount() > 0)
            found_->setCurrentCell(0, 0);
    });
}

// Does nothing when the list has no current cell, for example when the name matched no supplier.
void SupplierLedgerScreen::chooseFound() {
    const QTableWidgetItem* chosen = found_->currentItem();
    if (!chosen)
        return;
    runGuarded([&] {
        const auto outcome = entry_.chooseSupplier(searchRow_, chosen->data(Qt::UserRole).toLongLong());
        if (!ui::widgets::ShowRefusal(outcome))
            return;
        // closeSearch moves the cursor to SID. The goTo below then overrides that with Details, so
        // this order matters.
        closeSearch();
        showLine(searchRow_);
        grid_->goTo(searchRow_, Grid::Details);
    });
}

// Escape and a successful choice both end here. The typed name and the rows are dropped, so the
// next search starts fresh.
void SupplierLedgerScreen::closeSearch() {
    searchName_->clear();
    found_->setRowCount(0);
    search_->hide();
    grid_->goTo(searchRow_, Grid::SID);
}

// The focus-out check comes before the key-press test, so it sees every event type. Handled keys
// return true so the watched widget never also processes them.
bool SupplierLedgerScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched == entryNo_)
        entryNo_->setReadOnly(true);
    if (event->type() != QEvent::KeyPress)
        return ui::Screen::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == entryNo_ && ui::IsEnterKey(key) && !entryNo_->isReadOnly()) {
        // toLongLong gives 0 for empty text; entry_.load decides what a number like that means.
        const qint64 number = entryNo_->text().toLongLong();
        loadEntry([this, number] { return entry_.load(number); });
        return true;
    }
    if (watched == searchName_ && (ui::IsEnterKey(key) || key->key() == Qt::Key_Down)) {
        found_->setFocus();
        return true;
    }
    if (watched == found_ && ui::IsEnterKey(key)) {
        chooseFound();
        return true;
    }
    if ((watched == searchName_ || watched == found_) && key->key() == Qt::Key_Escape) {
        closeSearch();
        return true;
    }
    return ui::Screen::eventFilter(watched, event);
}

} // namespace medvale::accounts
