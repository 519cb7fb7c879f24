/*
 * Turns a column value and a text box's format into display text. Null gives nothing and an empty
 * format gives plain text; a format matching the number pattern is rounded through Money for zero
 * or two decimals, through double otherwise, and grouped with commas when the format has one. Any
 * other format is applied as a date pattern to a date read from the value.
 */
#include "ui/report/ValueFormat.h"

#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace medvale::ui::report {

namespace {

bool IsNumberPattern(const QString& format) {
    // Any run of # and commas, at least one 0, then optionally a point and zeros: "0" and
    // "#,##0.00" match, "dd-MM-yyyy" does not.
    static const QRegularExpression pattern(R"(^[#,]*0+(\.0+)?$)");
    return pattern.match(format).hasMatch();
}

QString Grouped(const QString& digits) {
    QString grouped;
    for (int i = 0; i < digits.size(); ++i) {
        // A comma precedes each digit with a multiple of three digits after it: "1234567" gets
        // commas before indexes 1 and 4, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

QString FormatNumber(const QVariant& value, const QString& format) {
    const int point = format.indexOf('.');
    const int decimals = point < 0 ? 0 : static_cast<int>(format.size() - point - 1);
    const QString asText = value.toString().trimmed();
    QString text;
    if (decimals == 0 || decimals == 2) {
        // Exact for the decimal text PostgreSQL returns and for SQLite's doubles alike.
        const std::optional<Money> amount = Money::parse(asText);
        if (!amount)
            return asText;
        text = decimals == 0 ? amount->toWholeString() : amount->toString();
    } else {
        bool ok = false;
        const double number = asText.toDouble(&ok);
        if (!ok)
            return asText;
        text = QString::number(number, 'f', decimals);
    }
    if (!format.contains(','))
        return text;
    // The sign is split off so it is not grouped: "-1234.50" becomes "-" plus "1,234" plus ".50".
    const bool negative = text.startsWith('-');
    const QString unsignedText = negative ? text.mid(1) : text;
    const int dot = unsignedText.indexOf('.');
    const QString whole = dot < 0 ? unsignedText : unsignedText.left(dot);
    return (negative ? "-" : "") + Grouped(whole) + (dot < 0 ? QString() : unsignedText.mid(dot));
}

QDate DateOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // Other values are read as ISO text from their first ten characters, so "2026-12-13 10:30:00"
    // yields 13 December 2026.
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

} // namespace

QString FormatValue(const QVariant& value, const QString& format) {
    if (value.isNull())
        return {};
    if (format.isEmpty()) {
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(Qt::ISODate);
        return value.toString();
    }
    if (IsNumberPattern(format))
        return FormatNumber(value, format);
    const QDate date = DateOf(value);
    return date.isValid() ? date.toString(format) : value.toString();
}

} // namespace medvale::ui::report
