#include "laboratory/ListQuery.h"

#include "core/QueryHelpers.h"

namespace medvale::laboratory {

QString StartsWithPattern(const QString& text) {
    // The contains-pattern without its leading wildcard.
    return ContainsPattern(text).mid(1);
}

} // namespace medvale::laboratory
