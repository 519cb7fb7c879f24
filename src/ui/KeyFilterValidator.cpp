/*
 * Checks whole texts against a key filter, so pasted or set text meets the same rule as typing.
 */
#include "ui/KeyFilterValidator.h"

namespace medvale::ui {

KeyFilterValidator::KeyFilterValidator(KeyFilter filter, bool singleDecimalPoint, QObject* parent)
    : QValidator(parent)
    , filter_(filter)
    , singleDecimalPoint_(singleDecimalPoint) {}

QValidator::State KeyFilterValidator::validate(QString& input, int&) const {
    for (const QChar character : input) {
        // The filter passes a character by returning non-zero; an empty text has nothing to check
        // and is Acceptable.
        if (filter_(character.unicode()) == 0)
            return Invalid;
    }
    if (singleDecimalPoint_ && input.count('.') > 1)
        return Invalid;
    return Acceptable;
}

} // namespace medvale::ui
