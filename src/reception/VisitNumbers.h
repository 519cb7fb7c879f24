#pragma once

#include <QDate>
#include <QString>

// The texts that number and identify a visit.
namespace medvale::reception {

// The month of a visit as kept in PHistory.Mont: "Dec-2026".
QString MonthText(const QDate& date);
// The MR number of a visit: year and month of `prefixDate`, a hyphen and the five-digit counter,
// "202612-00042".
QString MrNumber(const QDate& prefixDate, qint64 counter);

inline const QString EmptyCnic = "00000-0000000-0";

// The CNIC # field as typed: digits only, at most 13, grouped five, seven and one by hyphens. While
// the user types (`growing`), a hyphen follows the fifth and the twelfth digit at once, so the next
// digit starts the next group; when the user deletes, no hyphen is added back.
QString GroupCnic(const QString& text, bool growing);

} // namespace medvale::reception
