#pragma once

#include "core/PrinterList.h"

namespace medvale::ui::report {

class PrintDocument;

// The printers of this machine and the way a job reaches one. The program uses CurrentPrinters(),
// the system's printers unless tests put a recording double in place (these machines have none).
class Printers : public PrinterList {
public:
    // Sends one print job: the whole document to the named printer. Throws ReportError when the
    // printer refuses it.
    virtual void send(const QString& printer, const PrintDocument& document) = 0;
};

Printers& CurrentPrinters();
// Puts `printers` in place (nullptr: the system's printers again) and returns what was in place.
Printers* SetCurrentPrinters(Printers* printers);

} // namespace medvale::ui::report
