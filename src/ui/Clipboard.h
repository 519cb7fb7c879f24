#pragma once

#include <QString>

namespace medvale::ui {

// Replaces whatever the clipboard holds with the text.
void CopyToClipboard(const QString& text);

} // namespace medvale::ui
