/*
 * Joins the columns with six blanks; an empty list gives an empty string.
 */
#include "core/ListItemText.h"

namespace medvale {

QString ListItemText(const QStringList& columns) {
    return columns.join("      ");
}

} // namespace medvale
