#pragma once

#include <QStringList>
#include <QVariant>
#include <vector>

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::pharmacy {

// Fills a search list of the particulars screen: one fixed header row, then one row per record,
// each row's id kept as the value of its first cell. Widths are in twips.
void FillParticularsGrid(ui::FlexGrid* grid, const QStringList& headers, const std::vector<int>& widths,
                         const std::vector<std::pair<QVariant, QStringList>>& rows);
// The id kept in the row, or an invalid value for the header or no row.
QVariant ParticularsRowId(const ui::FlexGrid* grid, int row);

} // namespace medvale::pharmacy
