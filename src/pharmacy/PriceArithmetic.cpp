/*
 * Does the item tab's price sums in whole thousandths held in 64-bit integers, so no
 * binary-fraction drift enters. Texts are parsed to thousandths, combined through MulDiv, which
 * rounds once at the end, and written back with Format.
 */
#include "pharmacy/PriceArithmetic.h"

#include <QRegularExpression>

namespace medvale::pharmacy::prices {

namespace {

constexpr qint64 Scale = 1000;
constexpr qint64 Hundred = 100 * Scale;
// Largest is one billion, in thousandths.
constexpr qint64 Largest = 1'000'000'000 * Scale;

// A decimal text in thousandths, rounded halves away from zero; nullopt when it is not a number or
// beyond the largest price.
std::optional<qint64> Thousandths(const QString& text) {
    // Sign, whole digits and fraction digits; one of the two digit groups must be present, and
    // more than 10 whole digits is refused before any multiplication could overflow.
    static const QRegularExpression number("^\\s*([+-]?)(\\d*)(?:\\.(\\d*))?\\s*$");
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()) ||
        match.captured(2).size() > 10)
        return std::nullopt;
    // Four fraction digits are kept so the fourth can round the third: "12.3456" gives 123456
    // ten-thousandths, then (123456 + 5) / 10 = 12346, that is 12.346.
    const QString fraction = (match.captured(3) + "0000").left(4);
    qint64 value = match.captured(2).toLongLong() * Scale * 10 + fraction.toLongLong();
    value = (value + 5) / 10;
    if (value > Largest)
        return std::nullopt;
    // The sign is applied after rounding the magnitude, which makes halves round away from zero.
    return match.captured(1) == "-" ? -value : value;
}

qint64 ValueOf(const QString& text) {
    return Thousandths(text).value_or(0);
}

// a x b / c, rounded halves away from zero.
qint64 MulDiv(qint64 a, qint64 b, qint64 c) {
    // The product goes through 128 bits because two values near a billion in thousandths overflow
    // 64 bits.
    const __int128 product = static_cast<__int128>(a) * b;
    const __int128 half = c / 2;
    const bool negative = (product < 0) != (c < 0);
    // Half the divisor is added to the magnitude before the truncating division, rounding halves
    // up in size; the sign is restored afterwards.
    const __int128 magnitude = (product < 0 ? -product : product) + (half < 0 ? -half : half);
    const qint64 result = static_cast<qint64>(magnitude / (c < 0 ? -c : c));
    return negative ? -result : result;
}

QString Format(qint64 thousandths) {
    const qint64 magnitude = thousandths < 0 ? -thousandths : thousandths;
    // Example: -1234 prints "-1.234", and 5 prints "0.005" through the zero padding.
    return QString("%1%2.%3")
        .arg(thousandths < 0 ? "-" : "")
        .arg(magnitude / Scale)
        .arg(magnitude % Scale, 3, 10, QChar('0'));
}

} // namespace

QString TradePrice(const QString& retail, const QString& companyDiscount) {
    return Format(MulDiv(ValueOf(retail), Hundred - ValueOf(companyDiscount), Hundred));
}

std::optional<QString> RetailFromTradePrice(const QString& tradePrice, const QString& companyDiscount) {
    const qint64 rest = Hundred - ValueOf(companyDiscount);
    if (rest == 0)
        return std::nullopt;
    return Format(MulDiv(ValueOf(tradePrice), Hundred, rest));
}

QString CostPrice(const QString& tradePrice, const QString& extraDiscount) {
    return Format(MulDiv(ValueOf(tradePrice), Hundred - ValueOf(extraDiscount), Hundred));
}

std::optional<QString> ExtraDiscount(const QString& costPrice, const QString& tradePrice) {
    const qint64 trade = ValueOf(tradePrice);
    if (trade == 0)
        return std::nullopt;
    const qint64 discount = Hundred - MulDiv(ValueOf(costPrice), Hundred, trade);
    QString text = Format(discount);
    // "10.000" trims to "10" and "12.500" to "12.5"; the dot stops the zero trim, so "100.000"
    // keeps its hundred.
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text;
}

QString Formatted(const QString& price) {
    return Format(ValueOf(price));
}

bool IsPrice(const QString& text) {
    return text.trimmed().isEmpty() || Thousandths(text).has_value();
}

} // namespace medvale::pharmacy::prices
