#pragma once

#include <QTableWidget>

namespace medvale::ui {

// A grid with the classic flex-grid vocabulary. Rows and columns count from 0 and include the fixed
// (header) rows and columns, which look like headers; Qt's own headers are hidden. Column widths are
// in twips: 15 twips are one pixel at 96 dpi. Cells are read-only; each cell can keep the value its
// text was made from.
class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int TwipsPerPixel = 15;

    explicit FlexGrid(QWidget* parent = nullptr);

    int Rows() const { return rowCount(); }
    void setRows(int rows) { setRowCount(rows); }
    int Cols() const { return columnCount(); }
    void setCols(int cols) { setColumnCount(cols); }
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int rows);
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int cols);
    bool isFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }

    // The current cell.
    int Row() const { return currentRow(); }
    void setRow(int row);
    int Col() const { return currentColumn(); }
    void setCol(int col);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The value behind a cell's text (Qt::UserRole), e.g. a Null shown as 0.
    QVariant CellValue(int row, int col) const;
    void setCellValue(int row, int col, const QVariant& value);
    bool CellBold(int row, int col) const;
    void setCellBold(int row, int col, bool bold);

    // Width in twips; 0 hides the column.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    // The grid is made at least as wide as its shown columns, so none is cut off at the right.
    void WidenToColumns();

    // Adds a row whose cells are the tab-separated parts of `cells`, at `row` or after the last row.
    void AddItem(const QString& cells, int row = -1);
    void RemoveItem(int row) { removeRow(row); }
    // Empties every cell; the rows and columns stay.
    void Clear();

private:
    QTableWidgetItem* cellItem(int row, int col);

    int fixedRows_ = 1;
    int fixedCols_ = 1;
};

} // namespace medvale::ui
