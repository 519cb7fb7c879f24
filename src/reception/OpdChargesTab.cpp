/*
 * Shows the visit's consultation charge lines in a four-column grid and reports each discount the
 * user types, leaving the arithmetic to whoever handles discountTyped and calls show again. show
 * fills the cells with showing_ set, so the grid's own cellChanged signals during filling are
 * ignored; cellChanged then forwards only Disc edits on rows inside lines_. Enter moves the
 * current cell one row down, through the grid's event filter when no editor is open or through the
 * discount delegate's closeEditor when one is. The size buttons and Print only emit signals, and
 * showReceiptOptions sets their state from outside.
 */
#include "reception/OpdChargesTab.h"

#include "ui/FormWidgets.h"
#include "ui/KeyFilterDelegate.h"
#include "ui/KeyFilters.h"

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

// Column indexes of the grid, in the order of the header labels set in the constructor.
enum Column { Details, Price, Disc, Net };

// Fills a cell, reusing its item: a typed discount is shown again from inside the item's own change
// signal, so that item must not be replaced.
void SetCell(QTableWidget* grid, int row, int column, const QString& text, bool editable) {
    QTableWidgetItem* item = grid->item(row, column);
    // A new item is made only the first time a cell is filled; every column but Details is
    // right-aligned.
    if (!item) {
        item = new QTableWidgetItem;
        if (column != 0)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row, column, item);
    }
    item->setText(text);
    // Only the ItemIsEditable flag is toggled and the other flags are kept, so a line can switch
    // between editable and fixed on a later show.
    item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
}

} // namespace

OpdChargesTab::OpdChargesTab(QWidget* parent)
    : QWidget(parent) {
    grid_ = new QTableWidget(0, 4);
    grid_->setObjectName("OPDGrid");
    grid_->setAccessibleName("OPD charges");
    grid_->setHorizontalHeaderLabels({"Details", "Price", "Disc", "Net"});
    grid_->horizontalHeader()->setSectionResizeMode(Details, QHeaderView::Stretch);
    // Typing starts an edit at once, but only items flagged editable (the Disc cells of editable
    // lines) open an editor.
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Keys typed into a discount editor pass through DigitsOnlyKey.
    auto* discountEditor = new ui::KeyFilterDelegate(ui::DigitsOnlyKey, grid_);
    grid_->setItemDelegateForColumn(Disc, discountEditor);
    connect(grid_, &QTableWidget::cellChanged, this, &OpdChargesTab::cellChanged);
    // Enter, in a discount being typed or on the grid, moves to the next line.
    connect(discountEditor, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // Only the SubmitModelCache hint moves on; an editor closed with another hint,
                // such as Escape or Tab, leaves the current cell where it is.
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    moveToNextLine();
            });
    // The filter catches Enter on the grid itself when no editor is open.
    grid_->installEventFilter(this);

    total_ = ui::widgets::Field("OPDTotal");
    total_->setReadOnly(true);
    total_->setAlignment(Qt::AlignRight);
    normalSize_ = new QRadioButton("Normal Size");
    normalSize_->setObjectName("optNormalSize");
    smallSize_ = new QRadioButton("Small Size");
    smallSize_->setObjectName("optSmallSize");
    // The choice is only signalled; the checked button comes back through showReceiptOptions.
    connect(normalSize_, &QRadioButton::clicked, this, [this] { emit sizeChosen(ReceiptSize::Normal); });
    connect(smallSize_, &QRadioButton::clicked, this, [this] { emit sizeChosen(ReceiptSize::Small); });
    print_ = ui::widgets::Button("Print Receipt", "cmdPrintOpd");
    connect(print_, &QPushButton::clicked, this, &OpdChargesTab::printRequested);
    auto* totals = new QHBoxLayout;
    totals->addWidget(normalSize_);
    totals->addWidget(smallSize_);
    totals->addWidget(print_);
    totals->addStretch();
    totals->addWidget(ui::widgets::Caption("TOTAL:", total_));
    totals->addWidget(total_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(totals);
}

void OpdChargesTab::show(const std::vector<ChargeLine>& lines, const std::vector<bool>& editable,
                         Money total) {
    // showing_ mutes cellChanged while cells are set, so filling the grid never emits
    // discountTyped.
    showing_ = true;
    lines_ = lines;
    // editable is read as editable[row] for every line, so it must hold at least as many entries
    // as lines.
    grid_->setRowCount(static_cast<int>(lines.size()));
    for (int row = 0; row < grid_->rowCount(); ++row) {
        const ChargeLine& line = lines[row];
        SetCell(grid_, row, Details, line.details, false);
        SetCell(grid_, row, Price, line.price.toWholeString(), false);
        SetCell(grid_, row, Disc, line.discount.toWholeString(), editable[row]);
        SetCell(grid_, row, Net, line.net.toWholeString(), false);
    }
    // The total is shown as passed in, not summed from the lines.
    total_->setText(total.toWholeString());
    showing_ = false;
}

void OpdChargesTab::showReceiptOptions(ReceiptSize size, bool printable) {
    (size == ReceiptSize::Small ? smallSize_ : normalSize_)->setChecked(true);
    print_->setEnabled(printable);
}

bool OpdChargesTab::eventFilter(QObject* watched, QEvent* event) {
    // Enter inside a discount being typed closes its editor, which moves on by itself.
    if (watched == grid_ && event->type() == QEvent::KeyPress && !typingDiscount()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            moveToNextLine();
            // Returning true consumes the key so the grid's own Enter handling does not also run.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool OpdChargesTab::typingDiscount() const {
    // A cell editor is open while it is not hidden; a closed one is hidden before it goes.
    for (const QWidget* editor : grid_->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!editor->isHidden())
            return true;
    return false;
}

void OpdChargesTab::moveToNextLine() {
    // currentRow() is -1 with no current cell, so next is 0 and the first line is chosen.
    const int next = grid_->currentRow() + 1;
    if (next < grid_->rowCount())
        grid_->setCurrentCell(next, grid_->currentColumn() < 0 ? Disc : grid_->currentColumn());
}

void OpdChargesTab::cellChanged(int row, int column) {
    // Changes made while show is filling, in other columns, or on rows beyond the lines last shown
    // are dropped.
    if (showing_ || column != Disc || row < 0 || row >= static_cast<int>(lines_.size()))
        return;
    // The raw cell text is passed on with the line as it was at the last show.
    emit discountTyped(lines_[row], grid_->item(row, column)->text());
}

} // namespace medvale::reception
