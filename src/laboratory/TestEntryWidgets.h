#pragma once

#include <QString>
#include <QtGlobal>

class QComboBox;
class QTableWidget;
class QWidget;

namespace medvale {
class Session;
}

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::laboratory {

struct ListQuery;

// Widgets the tabs of frmTestEntry share.

// Fills a heading box with the report headings, "HID      HeadName", each item's data its number;
// the heading chosen before stays chosen when it is still there.
void FillHeadingBox(Session& session, QComboBox* box);
// The report heading chosen in a heading box, 0 for none.
qint64 ChosenHeading(const QComboBox* box);
// A grid filled by FillGrid from a list query, widths in twips from column 1 on.
void FillListGrid(Session& session, ui::FlexGrid* grid, const ListQuery& query,
                  std::initializer_list<int> widths);
// The text of a column of a grid row, found by the column's name in the header row; empty when the
// row is not a data row.
QString GridText(const ui::FlexGrid* grid, int row, const QString& column);
// A grid of the tab with its name, read-only, choosing whole rows.
ui::FlexGrid* ListGrid(const QString& objectName, const QString& accessibleName);

} // namespace medvale::laboratory
