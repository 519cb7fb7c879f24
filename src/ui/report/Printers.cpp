/*
 * Holds which Printers the program uses: a double put in place wins, else one SystemPrinters built
 * on first use.
 */
#include "ui/report/Printers.h"

#include "ui/report/SystemPrinters.h"

namespace medvale::ui::report {

namespace {

Printers* current = nullptr;

} // namespace

Printers& CurrentPrinters() {
    static SystemPrinters system;
    return current != nullptr ? *current : system;
}

Printers* SetCurrentPrinters(Printers* printers) {
    Printers* previous = current;
    current = printers;
    return previous;
}

} // namespace medvale::ui::report
