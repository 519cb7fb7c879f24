/*
 * Chooses the printer and the number of copies for printing, and reads the print options from the
 * session's settings.
 */
#include "ui/report/PrintService.h"

#include "core/Session.h"
#include "ui/report/PrintDocument.h"
#include "ui/report/ReportError.h"

#include <algorithm>

namespace medvale::ui::report {

PrintService::PrintService(Session& session, Printers& printers)
    : session_(session)
    , printers_(printers) {}

QString PrintService::currentPrinter() const {
    const QString& chosen = session_.values().defaultPrinterName;
    // A chosen printer that this machine does not list is passed over for the system default.
    if (!chosen.isEmpty() && printers_.names().contains(chosen))
        return chosen;
    return printers_.systemDefault();
}

void PrintService::print(const PrintDocument& document, int copies) const {
    const QString printer = currentPrinter();
    if (printer.isEmpty())
        throw ReportError("No printer is installed on this workstation.");
    // Copies of 0 or less still print once; three copies send three separate jobs.
    for (int copy = 0; copy < std::max(copies, 1); ++copy)
        printers_.send(printer, document);
}

bool PrintService::printsDirectly(const SettingCell& flag) const {
    return Settings(session_).flag(flag);
}

int PrintService::copies(const SettingCell& cell) const {
    return std::max(Settings(session_).number(cell), 1);
}

} // namespace medvale::ui::report
