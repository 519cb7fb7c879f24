#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <optional>

namespace medvale {

// An exact amount of money in hundredths. Amounts read from the database or typed by a user are
// rounded to hundredths once, halves away from zero; after that all arithmetic is exact.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents) { return Money(cents); }
    static constexpr Money fromWhole(qint64 whole) { return Money(whole * 100); }

    // A database value: Null is zero; PostgreSQL's NUMERIC arrives as exact text, SQLite's as an
    // integer or a double. Throws std::invalid_argument when the value is not a number.
    static Money fromSql(const QVariant& value);
    // Decimal text such as "12", "-3.5" or "0.125" (rounded to 0.13); nullopt when it is not a number.
    static std::optional<Money> parse(const QString& text);

    constexpr qint64 cents() const { return cents_; }
    // "1234.50": two decimals, no separators. This is also how an amount is bound into SQL.
    QString toString() const;
    // The whole amount, halves away from zero, formatted with the pattern "0" ("4" for 3.50).
    QString toWholeString() const;
    // As a whole amount is typed: "150" for 150.00, "12.50" when there are cents.
    QString toTypedString() const;
    QVariant toSql() const { return toString(); }

    // Multiplies by a quantity and rounds to hundredths, halves away from zero.
    Money times(double quantity) const;

    constexpr Money operator-() const { return Money(-cents_); }
    constexpr Money operator+(Money other) const { return Money(cents_ + other.cents_); }
    constexpr Money operator-(Money other) const { return Money(cents_ - other.cents_); }
    constexpr Money operator*(qint64 factor) const { return Money(cents_ * factor); }
    Money& operator+=(Money other) {
        cents_ += other.cents_;
        return *this;
    }
    Money& operator-=(Money other) {
        cents_ -= other.cents_;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 cents)
        : cents_(cents) {}
    qint64 cents_ = 0;
};

} // namespace medvale
