/*
 * Implements FlexGrid on a QTableWidget. The fixed-row and fixed-column counts are plain fields
 * that the FixedCellLook delegate reads as each cell is painted. Cell text, bold and stored values
 * live in QTableWidgetItem objects that cellItem creates on first write. Column widths are
 * converted between twips and pixels at 15 twips per pixel.
 */
#include "ui/FlexGrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace medvale::ui {

namespace {

// Paints the fixed rows and columns in the colour of header sections.
class FixedCellLook : public QStyledItemDelegate {
public:
    explicit FixedCellLook(FlexGrid* grid)
        : QStyledItemDelegate(grid)
        , grid_(grid) {}

protected:
    // Runs for each cell as it is painted, so a new fixed count shows at the next repaint;
    // setFixedRows and setFixedCols ask for that repaint.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (grid_->isFixed(index.row(), index.column()))
            option->backgroundBrush = grid_->palette().button();
    }

private:
    FlexGrid* grid_;
};

} // namespace

// Starts at two rows and two columns, of which row 0 and column 0 are fixed by the field defaults.
FlexGrid::FlexGrid(QWidget* parent)
    : QTableWidget(2, 2, parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is the delegate's parent and deletes it with itself.
    setItemDelegate(new FixedCellLook(this));
}

void FlexGrid::setFixedRows(int rows) {
    fixedRows_ = rows;
    viewport()->update();
}

void FlexGrid::setFixedCols(int cols) {
    fixedCols_ = cols;
    viewport()->update();
}

// Keeps the current column; with no current cell (column -1) it uses column 0.
void FlexGrid::setRow(int row) {
    setCurrentCell(row, std::max(currentColumn(), 0));
}

// Keeps the current row, or row 0 when there is none.
void FlexGrid::setCol(int col) {
    setCurrentCell(std::max(currentRow(), 0), col);
}

QString FlexGrid::TextMatrix(int row, int col) const {
    // A cell never written has no item and reads as an empty string.
    const QTableWidgetItem* cell = item(row, col);
    return cell != nullptr ? cell->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    cellItem(row, col)->setText(text);
}

QVariant FlexGrid::CellValue(int row, int col) const {
    // A cell never written reads as an invalid QVariant.
    const QTableWidgetItem* cell = item(row, col);
    return cell != nullptr ? cell->data(Qt::UserRole) : QVariant();
}

void FlexGrid::setCellValue(int row, int col, const QVariant& value) {
    cellItem(row, col)->setData(Qt::UserRole, value);
}

bool FlexGrid::CellBold(int row, int col) const {
    const QTableWidgetItem* cell = item(row, col);
    return cell != nullptr && cell->font().bold();
}

void FlexGrid::setCellBold(int row, int col, bool bold) {
    QTableWidgetItem* cell = cellItem(row, col);
    QFont font = cell->font();
    font.setBold(bold);
    cell->setFont(font);
}

int FlexGrid::ColWidth(int col) const {
    // Pixels back to twips: a 100-pixel column reads 1500, and a hidden column reads 0 whatever
    // width it keeps.
    return isColumnHidden(col) ? 0 : columnWidth(col) * TwipsPerPixel;
}

void FlexGrid::setColWidth(int col, int twips) {
    // Zero or less hides the column and leaves its old pixel width for when it is shown again.
    setColumnHidden(col, twips <= 0);
    if (twips > 0)
        setColumnWidth(col, (twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

void FlexGrid::WidenToColumns() {
    // Counts the frame on both sides and a vertical scroll bar, so the last column still fits when
    // the scroll bar appears.
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int col = 0; col < columnCount(); ++col)
        if (!isColumnHidden(col))
            width += columnWidth(col);
    setMinimumWidth(width);
}

void FlexGrid::AddItem(const QString& cells, int row) {
    // A negative row appends. "A\tB\tC" in a two-column grid fills cells 0 and 1 and drops "C".
    const int at = row < 0 ? rowCount() : row;
    insertRow(at);
    const QStringList parts = cells.split('\t');
    for (int col = 0; col < parts.size() && col < columnCount(); ++col)
        setTextMatrix(at, col, parts[col]);
}

void FlexGrid::Clear() {
    // clearContents deletes the items, so texts, stored values and bold fonts go; the fixed counts
    // stay as they are.
    clearContents();
}

// Creates the item on first write, so the setters need not check whether a cell already has one.
QTableWidgetItem* FlexGrid::cellItem(int row, int col) {
    QTableWidgetItem* cell = item(row, col);
    if (cell == nullptr) {
        cell = new QTableWidgetItem;
        setItem(row, col, cell);
    }
    return cell;
}

} // namespace medvale::ui
