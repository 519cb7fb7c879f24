/*
 * Turns typed cell text into the shown form each column kind expects, previews a line's computed
 * cells and converts cells to and from the values the autosave table holds. NormalCell is the
 * gate: ComputedPreview runs it over the typed columns before the layout's compute, and RefuseCell
 * words the message when it answers nullopt. CellToSql and CellFromSql form a round trip, so a
 * saved cell reads back in the same shown form.
 */
#include "documents/LineLayout.h"

#include <QLocale>

namespace medvale::documents {

namespace {

// Counts and amounts stay far inside what the columns and the line arithmetic hold exactly.
constexpr qint64 LargestWhole = 999999;
const Money LargestAmount = Money::fromCents(999999999);
const QString MonthYearFormat = "MMM-yyyy";

// A blank count becomes 0, and only ASCII digits pass, so signs, separators and inner blanks are
// refused.
std::optional<QString> NormalWhole(const QString& typed) {
    if (typed.isEmpty())
        return QString("0");
    for (QChar c : typed)
        if (c < '0' || c > '9')
            return std::nullopt;
    // More than six characters is refused even when leading zeros keep the value small, while
    // "000012" comes back as "12".
    if (typed.size() > 6 || typed.toLongLong() > LargestWhole)
        return std::nullopt;
    return QString::number(typed.toLongLong());
}

// A blank amount becomes zero in Money's shown form; negatives and anything above 9999999.99 are
// refused.
std::optional<QString> NormalAmount(const QString& typed) {
    if (typed.isEmpty())
        return Money().toString();
    const std::optional<Money> amount = Money::parse(typed);
    if (!amount || *amount < Money() || *amount > LargestAmount)
        return std::nullopt;
    return amount->toString();
}

// A blank expiry stays blank here. The C locale fixes the month names whatever the user's locale,
// and formatting again gives every accepted month one spelling.
std::optional<QString> NormalMonthYear(const QString& typed) {
    if (typed.isEmpty())
        return QString();
    const QDate month = QLocale::c().toDate(typed, MonthYearFormat);
    if (!month.isValid())
        return std::nullopt;
    return QLocale::c().toString(month, MonthYearFormat);
}

} // namespace

QDate Line::monthYear(int column) const {
    return QLocale::c().toDate(text(column), MonthYearFormat);
}

int LineLayout::column(const QString& header) const {
    for (int i = 0; i < columnCount(); ++i)
        if (columns[i].header == header)
            return i;
    return -1;
}

std::optional<QString> NormalCell(const LineColumn& column, const QString& typed) {
    // Trimming applies to every kind, but only Text cells reach the blank and capital rules, and
    // both of those may apply.
    QString text = typed.trimmed();
    switch (column.kind) {
    case CellKind::Whole:
        return NormalWhole(text);
    case CellKind::Amount:
        return NormalAmount(text);
    case CellKind::MonthYear:
        return NormalMonthYear(text);
    case CellKind::Text:
        break;
    }
    if (column.dropBlanks)
        text.remove(' ');
    return column.capitals ? text.toUpper() : text;
}

std::optional<Line> ComputedPreview(const LineLayout& layout, Line line,
                                    std::initializer_list<int> typedColumns) {
    // The line is a copy, so the caller's cells stay as they were. The first column that fails
    // ends the preview before compute sees an unnormalised cell, and each index must be below
    // layout.columnCount().
    for (int column : typedColumns) {
        const std::optional<QString> value = NormalCell(layout.columns[column], line.text(column));
        if (!value)
            return std::nullopt;
        line.set(column, *value);
    }
    layout.compute(line);
    return line;
}

// The limits in these messages repeat LargestWhole and LargestAmount and must change with them.
LineOutcome RefuseCell(const LineColumn& column, int index) {
    switch (column.kind) {
    case CellKind::Whole:
        return LineOutcome::Stop(column.header, "Enter " + column.header + " as a whole number up to 999999.",
                                 index);
    case CellKind::Amount:
        return LineOutcome::Stop(column.header, "Enter " + column.header + " as a number up to 9999999.99.",
                                 index);
    case CellKind::MonthYear:
        return LineOutcome::Stop(column.header,
                                 "Enter " + column.header + " as month and year, e.g. Jan-2028.", index);
    case CellKind::Text:
        break;
    }
    return LineOutcome::Stop(column.header, "Enter " + column.header + " Please", index);
}

QVariant CellToSql(const LineColumn& column, const QString& shown) {
    switch (column.kind) {
    case CellKind::Whole:
        return shown.toLongLong();
    case CellKind::Amount:
        return Money::parse(shown).value_or(Money()).toSql();
    case CellKind::MonthYear: {
        const QDate month = QLocale::c().toDate(shown, MonthYearFormat);
        // A blank or unreadable month is stored as a null date.
        return month.isValid() ? QVariant(month) : QVariant(QMetaType::fromType<QDate>());
    }
    case CellKind::Text:
        break;
    }
    return shown;
}

QString CellFromSql(const LineColumn& column, const QVariant& value) {
    switch (column.kind) {
    case CellKind::Whole:
        return QString::number(value.toLongLong());
    case CellKind::Amount:
        return Money::fromSql(value).toString();
    case CellKind::MonthYear: {
        const QDate date = value.toDate();
        // A null date reads back as a blank cell, the same blank that NormalMonthYear gives.
        return date.isValid() ? QLocale::c().toString(date, MonthYearFormat) : QString();
    }
    case CellKind::Text:
        break;
    }
    return value.toString();
}

} // namespace medvale::documents
