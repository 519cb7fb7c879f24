#pragma once

#include <QString>
#include <optional>

namespace medvale::accounts {

// A whole number typed as digits only (blanks around it ignored), at most `largest`; none for blank
// text, any other character or a larger number.
std::optional<qint64> WholeNumber(const QString& text, qint64 largest);

} // namespace medvale::accounts
