/*
 * A pop-up grid of lab invoices. It is hidden when built, shown under an anchor by popUp, and
 * closed by Esc, by losing the focus or by a choice. A double-click and Enter both go through
 * choose, which turns the row's lab-number cell into the chosen signal.
 */
#include "laboratory/PopupList.h"

#include <QKeyEvent>

namespace medvale::laboratory {

PopupList::PopupList(const QString& objectName, const QString& accessibleName, int labNoColumn,
                     QWidget* parent)
    : ui::FlexGrid(parent)
    , labNoColumn_(labNoColumn) {
    setObjectName(objectName);
    setAccessibleName(accessibleName);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    hide();
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { choose(row); });
}

void PopupList::popUp(const QWidget* anchor) {
    // This is the anchor's bottom-left corner in the parent's coordinates, so the list opens just
    // below the anchor.
    const QPoint below = anchor->mapTo(parentWidget(), QPoint(0, anchor->height()));
    move(below);
    show();
    raise();
    // Selects the first row under the fixed header rows, if there is one, so Enter works at once.
    if (Rows() > FixedRows())
        setRow(FixedRows());
    setFocus();
}

void PopupList::focusOutEvent(QFocusEvent* event) {
    ui::FlexGrid::focusOutEvent(event);
    // Any loss of focus hides the list, so clicking elsewhere closes it.
    hide();
}

void PopupList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        choose(Row());
        return;
    }
    ui::FlexGrid::keyPressEvent(event);
}

void PopupList::choose(int row) {
    // Header rows and rows past the end choose nothing.
    if (row < FixedRows() || row >= Rows())
        return;
    hide();
    // The list is hidden before the signal, and a cell that is not a number gives 0.
    emit chosen(TextMatrix(row, labNoColumn_).toLongLong());
}

} // namespace medvale::laboratory
