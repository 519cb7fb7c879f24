/*
 * Fills and reads the particulars screen's search grids, where each record's id rides on the first
 * cell of its row so a chosen row leads back to its record.
 */
#include "pharmacy/ParticularsGrid.h"

#include "ui/FlexGrid.h"

namespace medvale::pharmacy {

void FillParticularsGrid(ui::FlexGrid* grid, const QStringList& headers, const std::vector<int>& widths,
                         const std::vector<std::pair<QVariant, QStringList>>& rows) {
    grid->clearContents();
    grid->setFixedCols(0);
    grid->setCols(int(headers.size()));
    grid->setRows(1 + int(rows.size()));
    grid->setFixedRows(1);
    // widths needs an entry for every header column; each header cell is set bold.
    for (int col = 0; col < headers.size(); ++col) {
        grid->setTextMatrix(0, col, headers[col]);
        grid->setCellBold(0, col, true);
        grid->setColWidth(col, widths[col]);
    }
    for (int row = 0; row < int(rows.size()); ++row) {
        const auto& [id, cells] = rows[row];
        for (int col = 0; col < cells.size(); ++col)
            grid->setTextMatrix(row + 1, col, cells[col]);
        // The id goes on column 0 of the data row, which sits one below its list index.
        grid->setCellValue(row + 1, 0, id);
    }
}

QVariant ParticularsRowId(const ui::FlexGrid* grid, int row) {
    // Header rows and rows past the end give an empty QVariant.
    if (row < grid->FixedRows() || row >= grid->Rows())
        return {};
    return grid->CellValue(row, 0);
}

} // namespace medvale::pharmacy
