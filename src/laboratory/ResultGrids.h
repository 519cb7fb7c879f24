#pragma once

#include <QStringList>
#include <vector>

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::laboratory {

// Fills a grid of the result entry screen: the header row with the column names in bold, then one row
// per entry numbered 1, 2, ... in the serial column 0. Widths in twips from column 1 on, 0 hiding a
// column. Cell texts are set whole, line breaks and tabs included.
void FillRows(ui::FlexGrid* grid, const QStringList& columns, const std::vector<QStringList>& rows,
              const std::vector<int>& widths);

} // namespace medvale::laboratory
