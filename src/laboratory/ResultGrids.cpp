/*
 * Rebuilds a grid from scratch: a bold header row, a serial column numbered from 1, and the given
 * texts and widths. Cells beyond the column list and widths beyond the columns are ignored.
 */
#include "laboratory/ResultGrids.h"

#include "ui/FlexGrid.h"

namespace medvale::laboratory {

namespace {

// Width of serial column 0, in the same units as the callers' widths.
constexpr int SerialWidth = 500;

} // namespace

void FillRows(ui::FlexGrid* grid, const QStringList& columns, const std::vector<QStringList>& rows,
              const std::vector<int>& widths) {
    // Clearing first means a call with no rows leaves only the header.
    grid->clear();
    grid->setCols(int(columns.size()) + 1);
    grid->setRows(int(rows.size()) + 1);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->setTextMatrix(0, 0, "S.NO");
    for (int col = 0; col < columns.size(); ++col) {
        grid->setTextMatrix(0, col + 1, columns[col]);
        grid->setCellBold(0, col + 1, true);
    }
    for (int row = 0; row < int(rows.size()); ++row) {
        grid->setTextMatrix(row + 1, 0, QString::number(row + 1));
        // Extra cells in a row are dropped, and a short row leaves its last cells empty.
        for (int col = 0; col < rows[row].size() && col < columns.size(); ++col)
            grid->setTextMatrix(row + 1, col + 1, rows[row][col]);
    }
    grid->setColWidth(0, SerialWidth);
    // Columns with no width keep the grid's default.
    for (int col = 0; col < int(widths.size()) && col < columns.size(); ++col)
        grid->setColWidth(col + 1, widths[col]);
}

} // namespace medvale::laboratory
