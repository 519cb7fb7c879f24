#pragma once

#include <QString>

namespace medvale::ui {

// Sends keys to the focused widget as if they were typed, one after another, each to whatever has
// the focus by then. "{tab}" (any case) and a tab character send the Tab key, which moves to the next
// field (in a grid: to the next cell). Every other character is typed as itself, through the
// widget's key filter. Delivery is immediate: the keys have been handled when this returns.
void SendKeys(const QString& keys);

} // namespace medvale::ui
