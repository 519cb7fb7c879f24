/*
 * Keeps the expense heads in a two-column table and writes a row through ExpenseBook::saveHead
 * when the current cell moves off that row. Each cell holds its last saved text under
 * SavedTextRole, which changed() compares with the shown text; the number cell also holds the
 * head's saved number under SavedHeadRole, invalid on the new last row, so saveHead gets no
 * previous number and adds a head. quiet_ silences rowLeft while fill() rebuilds the grid,
 * commit() rewrites a row, or a refused row takes the focus back. commitPending() lets the screen
 * write a row still being typed before the tab is left.
 */
#include "accounts/ExpenseHeadTab.h"

#include "accounts/ExpenseBook.h"
#include "core/Session.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace medvale::accounts {

namespace {

enum Column { Number, Name };
// Each cell keeps the text last saved; the number cell also the head's saved number, none on the
// new row.
constexpr int SavedTextRole = Qt::UserRole;
constexpr int SavedHeadRole = Qt::UserRole + 1;
// Widths are in twips and become pixels through FlexGrid::TwipsPerPixel.
constexpr int NumberWidth = 800;
constexpr int NameWidth = 3500;

} // namespace

ExpenseHeadTab::ExpenseHeadTab(ExpenseBook& book, Session& session, QWidget* parent)
    : QWidget(parent)
    , book_(book)
    , session_(session) {
    grid_ = new QTableWidget(0, 2);
    grid_->setObjectName("grdHeads");
    grid_->setAccessibleName("Expense Heads");
    grid_->setHorizontalHeaderLabels({"EHd", "HName"});
    grid_->setColumnWidth(Number, NumberWidth / ui::FlexGrid::TwipsPerPixel);
    grid_->setColumnWidth(Name, NameWidth / ui::FlexGrid::TwipsPerPixel);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    connect(grid_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow, int) { rowLeft(row, previousRow); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 0, Qt::AlignLeft);
}

void ExpenseHeadTab::fill() {
    const ExpenseControls controls = book_.controls();
    quiet_ = true;
    grid_->setRowCount(0);
    for (const ExpenseHead& head : book_.heads())
        addRow(head.number, QString::number(head.number), head.name, controls.edit);
    // The blank new row exists only with the right to save; the rows above are editable only with
    // the right to edit.
    if (controls.save)
        addRow(QVariant(), {}, {}, true);
    // Typing starts on the last row: the new head, where the user may add one.
    grid_->setCurrentCell(grid_->rowCount() - 1, Number);
    quiet_ = false;
}

bool ExpenseHeadTab::commitPending() {
    // A cell still being typed is written into the grid first, as moving to another cell does.
    for (QWidget* editor : grid_->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (editor->isHidden())
            continue;
        // commitData writes the editor's text into its cell and closeEditor ends the editing, so
        // changed() sees the typed text.
        emit grid_->itemDelegate()->commitData(editor);
        emit grid_->itemDelegate()->closeEditor(editor);
    }
    const int row = grid_->currentRow();
    // With no current row there is nothing to write, which counts as success.
    return row < 0 || commit(row);
}

void ExpenseHeadTab::addRow(const QVariant& saved, const QString& number, const QString& name,
                            bool editable) {
    const int row = grid_->rowCount();
    grid_->insertRow(row);
    for (const auto& [column, text] : {std::pair{Number, number}, std::pair{Name, name}}) {
        auto* cell = new QTableWidgetItem(text);
        cell->setData(SavedTextRole, text);
        if (!editable)
            cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
        grid_->setItem(row, column, cell);
    }
    grid_->item(row, Number)->setData(SavedHeadRole, saved);
}

bool ExpenseHeadTab::changed(int row) const {
    for (int column : {Number, Name}) {
        const QTableWidgetItem* cell = grid_->item(row, column);
        if (cell->text() != cell->data(SavedTextRole).toString())
            return true;
    }
    return false;
}

bool ExpenseHeadTab::commit(int row) {
    // An unchanged row costs no book call and lets the focus move on.
    if (!changed(row))
        return true;
    const QVariant saved = grid_->item(row, Number)->data(SavedHeadRole);
    const QString number = grid_->item(row, Number)->text();
    const QString name = grid_->item(row, Name)->text();
    bool written = false;
    ui::RunGuarded(session_, [&] {
        const auto outcome =
            book_.saveHead(saved.isValid() ? std::optional(saved.toLongLong()) : std::nullopt, number, name);
        if (!outcome.done()) {
            ui::widgets::ShowNotice(outcome.notice);
            return;
        }
        written = true;
    });
    // On a refusal nothing in the grid is touched: the typed text stays and the saved roles keep
    // their old values, so the row still counts as changed.
    if (!written)
        return false;

    quiet_ = true;
    // The cells show the number as parsed: a typed " 07" is trimmed to "07", read as 7 and shown
    // as "7".
    const qint64 head = number.trimmed().toLongLong();
    for (const auto& [column, text] :
         {std::pair{Number, QString::number(head)}, std::pair{Name, name.trimmed()}}) {
        QTableWidgetItem* cell = grid_->item(row, column);
        cell->setText(text);
        cell->setData(SavedTextRole, text);
        // A head just added becomes read-only for a user without the right to edit, like the saved
        // rows above it.
        if (!saved.isValid() && !book_.controls().edit)
            cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    }
    grid_->item(row, Number)->setData(SavedHeadRole, head);
    // The new row was used, so a fresh blank row goes at the end.
    if (!saved.isValid())
        addRow(QVariant(), {}, {}, true);
    quiet_ = false;
    return true;
}

void ExpenseHeadTab::rowLeft(int row, int previousRow) {
    // Moves inside one row, a missing previous row, or a previous index the grid no longer has, as
    // after setRowCount(0), write nothing.
    if (quiet_ || previousRow < 0 || previousRow == row || previousRow >= grid_->rowCount())
        return;
    if (commit(previousRow))
        return;
    // Putting the focus back is done quietly, or leaving the row the user had moved to would
    // commit that row too.
    quiet_ = true;
    grid_->setCurrentCell(previousRow, Number);
    quiet_ = false;
}

} // namespace medvale::accounts
