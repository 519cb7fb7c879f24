/*
 * Parses trimmed, digits-only text no larger than largest. Refusing text longer than largest's
 * digit count keeps toLongLong from overflowing: with largest 999, "1000" fails on length.
 */
#include "accounts/WholeNumber.h"

namespace medvale::accounts {

std::optional<qint64> WholeNumber(const QString& text, qint64 largest) {
    const QString digits = text.trimmed();
    if (digits.isEmpty() || digits.size() > QString::number(largest).size())
        return std::nullopt;
    for (QChar c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    const qint64 number = digits.toLongLong();
    return number <= largest ? std::optional(number) : std::nullopt;
}

} // namespace medvale::accounts
