/*
 * Exact line arithmetic in integer cents: the kept share of a percentage, and a division rounded
 * once, half away from zero, through 128-bit intermediates so that cents times ten-thousandths
 * cannot overflow.
 */
#include "documents/LineArithmetic.h"

namespace medvale::documents {

qint64 KeptTenThousandths(Money percent) {
    return 10000 - percent.cents();
}

Money CentsQuotient(__int128 numerator, __int128 denominator) {
    if (denominator == 0)
        return Money();
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const __int128 magnitude = numerator < 0 ? -numerator : numerator;
    // Halves round away from zero: 7/2 gives (14+2)/4 = 4, and -7/2 gives -4; a price of 1999
    // cents less 12.5 % is 1999×8750/10000 = 1749.125, so 1749.
    const __int128 rounded = (2 * magnitude + denominator) / (2 * denominator);
    return Money::fromCents(static_cast<qint64>(numerator < 0 ? -rounded : rounded));
}

Money LessPercent(Money price, Money percent) {
    return CentsQuotient(static_cast<__int128>(price.cents()) * KeptTenThousandths(percent), 10000);
}

} // namespace medvale::documents
