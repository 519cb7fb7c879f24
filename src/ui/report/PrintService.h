#pragma once

#include "core/Settings.h"
#include "ui/report/Printers.h"

namespace medvale {
class Session;
}

namespace medvale::ui::report {

class PrintDocument;

// All printing goes through here: the workstation's current printer (the program keeps it itself
// and never changes the system's default printer), the copies, and the print-directly options.
class PrintService {
public:
    explicit PrintService(Session& session, Printers& printers = CurrentPrinters());

    // The workstation's current printer when this machine offers it, else the system's default
    // printer; empty when there is neither.
    QString currentPrinter() const;
    // Sends the document to the current printer once per copy, each copy its own job (at least
    // one). Throws ReportError when there is no printer.
    void print(const PrintDocument& document, int copies = 1) const;

    // A print-directly option: set when its cell holds anything but 0.
    bool printsDirectly(const SettingCell& flag) const;
    // A copies option; a Null cell or a number below 1 gives one copy, so a direct print never
    // prints nothing.
    int copies(const SettingCell& cell) const;

private:
    Session& session_;
    Printers& printers_;
};

} // namespace medvale::ui::report
