#pragma once

#include "core/Money.h"

namespace medvale::documents {

// The exact arithmetic of a line: amounts in cents, percentages in hundredths of a percent (a Money
// of "12.50" is 12.5 %), one rounding to the cent at the end, halves away from zero.

// What is left of 1 after `percent` % is taken off, in ten-thousandths (12.5 % leaves 8750).
qint64 KeptTenThousandths(Money percent);
// numerator / denominator cents, rounded; 0 when the denominator is 0.
Money CentsQuotient(__int128 numerator, __int128 denominator);
// The price less `percent` %.
Money LessPercent(Money price, Money percent);

} // namespace medvale::documents
