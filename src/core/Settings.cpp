/*
 * Reads and writes single settings cells by putting the cell's table and column names into the SQL
 * text and binding only its row number, so cells must come from fixed constants such as those in
 * cells. Every typed read goes through read, which throws when the row is absent.
 */
#include "core/Settings.h"

#include "core/QueryHelpers.h"

namespace medvale {

QVariant Settings::read(const SettingCell& cell) const {
    Rows query =
        session_.Run(QString("SELECT %1 FROM %2 WHERE SNO = ?").arg(cell.column, cell.table), {cell.sno});
    if (!query.next())
        throw NoCurrentRecord(QString("%1 row %2").arg(cell.table).arg(cell.sno));
    return query.value(0);
}

QString Settings::text(const SettingCell& cell) const {
    const QVariant value = read(cell);
    return value.isNull() ? QString() : value.toString();
}

bool Settings::flag(const SettingCell& cell) const {
    const QVariant value = read(cell);
    if (value.isNull())
        return false;
    // For example, " 2 " reads as the number 2 and is set, "0.0" reads as 0 and is not, "Yes" is
    // not a number but is not blank so it is set, and a blank text is not set.
    bool numeric = false;
    const double number = value.toString().trimmed().toDouble(&numeric);
    return numeric ? number != 0 : !value.toString().trimmed().isEmpty();
}

int Settings::number(const SettingCell& cell) const {
    // A Null or non-numeric cell reads as 0, and "2.5" rounds to 3.
    return qRound(read(cell).toString().trimmed().toDouble());
}

QDate Settings::date(const SettingCell& cell) const {
    // Only the first ten characters are parsed, so a text that carries a time after the date still
    // yields the date.
    return QDate::fromString(text(cell).trimmed().left(10), Qt::ISODate);
}

void Settings::write(const SettingCell& cell, const QVariant& value) const {
    // A missing row updates nothing and raises no error, unlike read.
    session_.Run(QString("UPDATE %1 SET %2 = ? WHERE SNO = ?").arg(cell.table, cell.column),
                 {value, cell.sno});
}

void Settings::writeWhenNull(const SettingCell& cell, const QVariant& value) const {
    session_.Run(QString("UPDATE %1 SET %2 = ? WHERE SNO = ? AND %2 IS NULL").arg(cell.table, cell.column),
                 {value, cell.sno});
}

QStringList Settings::headingLines() const {
    Rows query = session_.Run("SELECT Valu FROM Info WHERE SNO BETWEEN 5 AND 10 ORDER BY SNO");
    QStringList lines;
    while (query.next())
        lines << query.value(0).toString();
    return lines;
}

} // namespace medvale
