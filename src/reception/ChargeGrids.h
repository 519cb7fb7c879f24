#pragma once

#include <QStringList>
#include <QTableWidget>
#include <initializer_list>

// The grids of the reception's charge tabs: lists of lines chosen a whole row at a time.
namespace medvale::reception {

// Makes `grid` (a new table or one of its kinds) a read-only list with these column headers, one
// row selected at a time, each row as tall as a line of text; returns it.
QTableWidget* ChargeGrid(QTableWidget* grid, const QString& objectName, const QString& accessibleName,
                         const QStringList& headers);
// Column widths in twips (15 twips = 1 pixel), from the first column on.
void SetTwipWidths(QTableWidget* grid, std::initializer_list<int> twips);
// Puts a cell's text with its alignment; the cell is read-only unless `editable`.
void SetChargeCell(QTableWidget* grid, int row, int column, const QString& text, Qt::Alignment alignment,
                   bool editable = false);

} // namespace medvale::reception
