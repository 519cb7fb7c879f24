#pragma once

#include <QString>
#include <QStringList>

namespace medvale {

// The text of a list item that shows several columns, a number and its name say: the columns
// joined by six blanks, as every list of the program shows them.
QString ListItemText(const QStringList& columns);

} // namespace medvale
