#pragma once

#include <QString>

namespace medvale::shell {

// The main window's title for the workstation's current printer.
QString MainWindowTitle(const QString& printerName);

} // namespace medvale::shell
