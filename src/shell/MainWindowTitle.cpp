/*
 * Puts the printer name between a fixed prefix and a closing " )", without trimming or escaping
 * it.
 */
#include "shell/MainWindowTitle.h"

namespace medvale::shell {

QString MainWindowTitle(const QString& printerName) {
    return "Medvale    (Printer : " + printerName + " )";
}

} // namespace medvale::shell
