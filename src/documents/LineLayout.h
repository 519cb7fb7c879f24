#pragma once

#include "core/Money.h"
#include "core/Outcome.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace medvale::documents {

class DocumentLines;

// How a cell's value is typed, shown and kept in the autosave table.
enum class CellKind {
    Text,      // as typed, trimmed
    Whole,     // a count such as packs: digits only, blank is 0
    Amount,    // money or a percentage: shown "0.00", blank is 0
    MonthYear, // an expiry month: shown "MMM-yyyy", kept as the first day of the month
};

enum class CellAlignment { Left, Right, Centre };

// One column of a document's line grid.
struct LineColumn {
    QString header;
    int widthTwips = 0; // 0 hides the column
    CellKind kind = CellKind::Text;
    // The autosave table's column; empty when the cell is not autosaved.
    QString autosaveColumn;
    // The objectName of the cell's box in the entry row; empty when the line has no box for it.
    QString entryField;
    // The box shows the value but is not typed into (a name, a computed net).
    bool locked = false;
    CellAlignment alignment = CellAlignment::Left;
    // Text cells: blanks are dropped, letters become capitals.
    bool dropBlanks = false;
    bool capitals = false;
    // The width once the grid has grown beyond its first rows and shows a scroll bar; 0: unchanged.
    int narrowWidthTwips = 0;
};

// The cells of one line, by column, in their shown form ("12.50", "Dec-2029"). Column 0 is the
// line's serial.
class Line {
public:
    Line() = default;
    explicit Line(int columns)
        : cells_(columns) {}

    int columns() const { return static_cast<int>(cells_.size()); }
    QString text(int column) const { return cells_.value(column); }
    void set(int column, const QString& text) { cells_[column] = text; }
    int serial() const { return cells_.value(0).toInt(); }
    // The values of cells already in their shown form.
    Money amount(int column) const { return Money::parse(text(column)).value_or(Money()); }
    qint64 whole(int column) const { return text(column).toLongLong(); }
    QDate monthYear(int column) const;

    bool operator==(const Line&) const = default;

private:
    QStringList cells_;
};

// What a line check answers: done, or refused with the column whose box takes the focus, or
// declined by the user.
using LineOutcome = Outcome<int>;

// What a document supplies to the line engine: its columns, the autosave table, the arithmetic of
// a line and the checks before a line is committed, and the keys of its entry row.
struct LineLayout {
    QString autosaveTable;
    std::vector<LineColumn> columns;
    // Autosave columns of the document's header (the supplier, the patient), the same on every row.
    QStringList headerColumns;
    // Grid rows (the header row included) before it grows.
    int firstRows = 15;
    int codeColumn = 1;
    // The question before the first line with a code is removed from the code box.
    QString removeCodeQuestion = "Do you want to delete this item from the invoice?";

    // Fills the computed cells of a typed line whose cells are in their shown form.
    std::function<void(Line&)> compute;
    // Refuses a computed line before it is committed (blank batch, a duplicate, no quantity ...), or
    // asks; `lines` are the document's lines with the one being corrected.
    std::function<LineOutcome(const Line& line, const DocumentLines& lines, const Ask& ask)> check;

    // Enter in a column's box moves to another column's box; Enter in the commit column's box
    // commits the line.
    std::map<int, int> enterMoves;
    int commitColumn = 0;
    // Left at the start of a box moves to another column's box; moving to the serial lets the user
    // type the serial of a line to correct.
    std::map<int, int> leftMoves;
    // The box that takes the focus when a line is opened for correction.
    int correctionFocus = 1;

    int columnCount() const { return static_cast<int>(columns.size()); }
    // The column with this header; -1 when there is none.
    int column(const QString& header) const;
};

// A typed cell in its shown form: numbers formatted, text trimmed; nullopt when it is not a value of
// its kind (letters in a count, an unknown month, a figure too large).
std::optional<QString> NormalCell(const LineColumn& column, const QString& typed);
// A typed line computed as committing it would compute it, its `typedColumns` put in shown form first;
// nullopt while one of them is not a value of its kind.
std::optional<Line> ComputedPreview(const LineLayout& layout, Line line,
                                    std::initializer_list<int> typedColumns);
// The refusal of a typed cell that NormalCell does not accept.
LineOutcome RefuseCell(const LineColumn& column, int index);
// A cell's value as the autosave table keeps it, and back in shown form.
QVariant CellToSql(const LineColumn& column, const QString& shown);
QString CellFromSql(const LineColumn& column, const QVariant& value);

} // namespace medvale::documents
