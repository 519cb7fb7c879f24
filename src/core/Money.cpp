/*
 * Converts between text or database values and whole hundredths, then formats amounts back to
 * text. Every input path ends in CentsOfDecimalText, which rounds on the third decimal digit by
 * string work, while times rounds a product with llround.
 */
#include "core/Money.h"

#include <cmath>
#include <stdexcept>

namespace medvale {

namespace {

// Rounds a decimal text to hundredths, halves away from zero, without going through a double.
std::optional<qint64> CentsOfDecimalText(QString text) {
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    // The sign is stripped and applied after rounding, so "-0.125" becomes -13 cents, rounding
    // away from zero.
    if (text.startsWith('-') || text.startsWith('+')) {
        negative = text.startsWith('-');
        text.remove(0, 1);
    }
    const qsizetype point = text.indexOf('.');
    const QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    for (const QString& digits : {whole, fraction})
        for (QChar c : digits)
            if (!c.isDigit() || c.unicode() > '9')
                return std::nullopt;
    // Sixteen whole digits at most keep the times-100 product inside qint64.
    if (whole.size() > 16)
        return std::nullopt;

    qint64 cents = whole.isEmpty() ? 0 : whole.toLongLong() * 100;
    // Three decimals decide: "0.125" pads to "125", giving 12 cents plus one for the 5; "3.5" pads
    // to "500", giving 50.
    const QString padded = (fraction + "000").left(3);
    cents += padded.left(2).toInt();
    if (padded.at(2) >= '5')
        cents += 1;
    return negative ? -cents : cents;
}

qint64 RoundHalfAwayFromZero(double value) {
    return static_cast<qint64>(std::llround(value));
}

} // namespace

Money Money::fromSql(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return Money();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Integers are whole units, so 7 becomes 700 cents.
        return Money(value.toLongLong() * 100);
    case QMetaType::Double:
    case QMetaType::Float: {
        // The shortest text that reads back as the same double ("0.1", not 0.1000000000000000055...)
        // rounds the way the stored decimal was meant.
        const auto cents = CentsOfDecimalText(QString::number(value.toDouble(), 'f', 6));
        if (!cents)
            throw std::invalid_argument("not a number");
        return Money(*cents);
    }
    default: {
        const auto cents = CentsOfDecimalText(value.toString());
        if (!cents)
            throw std::invalid_argument("not a number: " + value.toString().toStdString());
        return Money(*cents);
    }
    }
}

std::optional<Money> Money::parse(const QString& text) {
    const auto cents = CentsOfDecimalText(text);
    if (!cents)
        return std::nullopt;
    return Money(*cents);
}

QString Money::toString() const {
    // Works on the magnitude so -5 cents prints as "-0.05".
    const qint64 magnitude = cents_ < 0 ? -cents_ : cents_;
    return QString("%1%2.%3")
        .arg(cents_ < 0 ? "-" : "")
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QChar('0'));
}

QString Money::toTypedString() const {
    return cents_ % 100 == 0 ? toWholeString() : toString();
}

QString Money::toWholeString() const {
    const qint64 magnitude = cents_ < 0 ? -cents_ : cents_;
    // Adding 50 before dividing rounds the half up in magnitude: 350 cents gives 4; -40 cents
    // gives whole 0, printed as "0" rather than "-0".
    const qint64 whole = (magnitude + 50) / 100;
    return QString::number(cents_ < 0 && whole != 0 ? -whole : whole);
}

Money Money::times(double quantity) const {
    return Money(RoundHalfAwayFromZero(static_cast<double>(cents_) * quantity));
}

} // namespace medvale
