/*
 * Formats the texts that number and identify a visit: the month key kept with each visit, the MR
 * number built from a prefix month and a counter, and the CNIC as it is typed.
 */
#include "reception/VisitNumbers.h"

#include <QLocale>

namespace medvale::reception {

namespace {

constexpr int CnicDigits = 13;
constexpr int FirstGroup = 5;
constexpr int SecondGroupEnd = 12;

} // namespace

QString MonthText(const QDate& date) {
    return QLocale(QLocale::English).toString(date, "MMM-yyyy");
}

QString MrNumber(const QDate& prefixDate, qint64 counter) {
    return prefixDate.toString("yyyyMM") + "-" + QString("%1").arg(counter, 5, 10, QChar('0'));
}

// Non-digits are dropped and digits past the thirteenth ignored, so "1234567890123" gives
// "12345-6789012-3".
QString GroupCnic(const QString& text, bool growing) {
    QString digits;
    for (const QChar c : text)
        if (c >= QChar('0') && c <= QChar('9') && digits.size() < CnicDigits)
            digits += c;
    QString grouped = digits.left(FirstGroup);
    if (digits.size() > FirstGroup)
        grouped += "-" + digits.mid(FirstGroup, SecondGroupEnd - FirstGroup);
    if (digits.size() > SecondGroupEnd)
        grouped += "-" + digits.mid(SecondGroupEnd);
    // With `growing`, "12345" becomes "12345-". Without it, "12345" stays as typed, so a hyphen
    // deleted by the user is not put back.
    if (growing && (digits.size() == FirstGroup || digits.size() == SecondGroupEnd))
        grouped += "-";
    return grouped;
}

} // namespace medvale::reception
