/*
 * Helpers shared by the Test Entry tabs: a heading box that keeps its choice across refills, a
 * reading of the chosen heading, list grids filled from a ListQuery, and a lookup of a cell by its
 * header name.
 */
#include "laboratory/TestEntryWidgets.h"

#include "laboratory/ListQuery.h"
#include "laboratory/ReportHeadings.h"
#include "ui/Fillers.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"

#include <QComboBox>

namespace medvale::laboratory {

void FillHeadingBox(Session& session, QComboBox* box) {
    // Read before the refill, because the refill replaces the items; an invalid value, meaning
    // nothing was chosen, restores nothing.
    const QVariant chosen = box->currentData();
    const ListQuery headings = ReportHeadings::List();
    ui::FillList(session, headings.sql, box, true, false, headings.values);
    if (chosen.isValid())
        ui::widgets::SelectById(box, chosen);
}

qint64 ChosenHeading(const QComboBox* box) {
    // An index of -1 (no item) becomes 0, the same number a test uses for no heading.
    return box->currentIndex() < 0 ? 0 : box->currentData().toLongLong();
}

void FillListGrid(Session& session, ui::FlexGrid* grid, const ListQuery& query,
                  std::initializer_list<int> widths) {
    ui::FillGrid(session, query.sql, grid, query.values);
    // The widths start at column 1, so column 0 keeps the width FillGrid gave it; for example,
    // TestWidths' five values size columns 1 to 5.
    int column = 1;
    for (int width : widths)
        grid->setColWidth(column++, width);
}

QString GridText(const ui::FlexGrid* grid, int row, const QString& column) {
    // Header rows and out-of-range rows, including -1 when no row is current, give an empty text.
    if (row < grid->FixedRows() || row >= grid->Rows())
        return {};
    // The header row is matched without regard to case, so "Code" also finds "CODE"; the first
    // matching column wins.
    for (int col = 0; col < grid->Cols(); ++col)
        if (grid->TextMatrix(0, col).compare(column, Qt::CaseInsensitive) == 0)
            return grid->TextMatrix(row, col);
    return {};
}

ui::FlexGrid* ListGrid(const QString& objectName, const QString& accessibleName) {
    auto* grid = new ui::FlexGrid;
    grid->setObjectName(objectName);
    grid->setAccessibleName(accessibleName);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

} // namespace medvale::laboratory
