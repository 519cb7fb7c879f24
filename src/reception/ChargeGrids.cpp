/*
 * Sets up the reception's charge tables and fills their cells. ChargeGrid configures the headers,
 * whole-row single selection, no edit triggers and the row height. SetTwipWidths turns twip widths
 * into pixels. SetChargeCell puts a new item for each cell.
 */
#include "reception/ChargeGrids.h"

#include <QHeaderView>

namespace medvale::reception {

QTableWidget* ChargeGrid(QTableWidget* grid, const QString& objectName, const QString& accessibleName,
                         const QStringList& headers) {
    grid->setColumnCount(static_cast<int>(headers.size()));
    grid->setObjectName(objectName);
    grid->setAccessibleName(accessibleName);
    grid->setHorizontalHeaderLabels(headers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each row is one text line of the grid's font plus 6 pixels of padding.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    return grid;
}

void SetTwipWidths(QTableWidget* grid, std::initializer_list<int> twips) {
    int column = 0;
    // Integer division drops the remainder: 1500 twips gives 100 pixels and 1035 gives 69. Widths
    // are applied from column 0 in the order given.
    for (const int width : twips)
        grid->setColumnWidth(column++, width / 15);
}

void SetChargeCell(QTableWidget* grid, int row, int column, const QString& text, Qt::Alignment alignment,
                   bool editable) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    // A new item is editable by default, so read-only cells clear the flag.
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    grid->setItem(row, column, item);
}

} // namespace medvale::reception
