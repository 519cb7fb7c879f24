/*
 * Reads and rotates the workstation's printer rows in DefaultPrinter and keeps printerSlot and
 * defaultPrinterName in the session values in step with the row whose Def is 1.
 */
#include "shell/PrinterChoice.h"

#include "core/QueryHelpers.h"
#include "core/Transaction.h"

namespace medvale::shell {

QString MainWindowTitle(const QString& printerName) {
    return "Medvale    (Printer : " + printerName + " )";
}

// When several rows have Def = 1, the lowest SNO wins. When none has it, the slot becomes 0 and
// the name empty.
void PrinterChoice::loadCurrent() {
    SessionValues& values = session_.values();
    QSqlQuery current = session_.Execute(
        "SELECT SNO, PrinterName FROM DefaultPrinter WHERE Def = 1 AND CompN = ? ORDER BY SNO",
        {session_.workstation()});
    values.printerSlot = current.next() ? current.value(0).toInt() : 0;
    values.defaultPrinterName = values.printerSlot ? current.value(1).toString() : QString();
}

// The next SNO is used only when exactly one row has it; otherwise the slot wraps to 1. For
// example, with rows 1 to 3 and slot 3, next is 4, which matches no row, so the slot becomes 1.
QString PrinterChoice::cycle() {
    SessionValues& values = session_.values();
    const QString workstation = session_.workstation();
    const int next = values.printerSlot + 1;
    values.printerSlot =
        CountRecords(session_, "DefaultPrinter", "SNO = ? AND CompN = ?", {next, workstation}) == 1 ? next
                                                                                                    : 1;
    // Both updates run inside one RunSave, so every row is cleared before the chosen one is
    // marked.
    RunSave(session_, [&] {
        session_.Execute("UPDATE DefaultPrinter SET Def = 0 WHERE CompN = ?", {workstation});
        session_.Execute("UPDATE DefaultPrinter SET Def = 1 WHERE CompN = ? AND SNO = ?",
                         {workstation, values.printerSlot});
    });
    QSqlQuery chosen =
        session_.Execute("SELECT PrinterName FROM DefaultPrinter WHERE Def = 1 AND CompN = ?", {workstation});
    // The name is read back from the table, so it is empty when no row has the chosen SNO.
    values.defaultPrinterName = chosen.next() ? chosen.value(0).toString() : QString();
    return values.defaultPrinterName;
}

} // namespace medvale::shell
