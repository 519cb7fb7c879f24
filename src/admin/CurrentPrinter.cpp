/*
 * Keeps the workstation's current printer in step between its DefaultPrinter rows and the session
 * values. load reads the row flagged Def = 1. choose rewrites the flags and then reloads. cycle
 * works out the next row number and goes through choose.
 */
#include "admin/CurrentPrinter.h"

#include "core/QueryHelpers.h"
#include "core/Transaction.h"

namespace medvale::admin {

void CurrentPrinter::load() {
    SessionValues& values = session_.values();
    QSqlQuery current = session_.Execute(
        "SELECT SNO, PrinterName FROM DefaultPrinter WHERE Def = 1 AND CompN = ? ORDER BY SNO",
        {session_.workstation()});
    // When several rows carry Def = 1, the lowest SNO wins. With none, the slot becomes 0 and the
    // name empty.
    const bool found = current.next();
    values.printerSlot = found ? current.value(0).toInt() : 0;
    values.defaultPrinterName = found ? current.value(1).toString() : QString();
}

void CurrentPrinter::choose(int sno) {
    const QString workstation = session_.workstation();
    RunSave(session_, [&] {
        // Every flag of the workstation is cleared before the chosen row is set, so an sno with no
        // row leaves no current printer.
        session_.Execute("UPDATE DefaultPrinter SET Def = 0 WHERE CompN = ?", {workstation});
        session_.Execute("UPDATE DefaultPrinter SET Def = 1 WHERE SNO = ? AND CompN = ?", {sno, workstation});
    });
    load();
}

QString CurrentPrinter::cycle() {
    const int next = session_.values().printerSlot + 1;
    // For example, with slot 3 and rows 1 to 3 there is no row 4, so row 1 is chosen. With no rows
    // at all, row 1 is chosen, nothing matches, and load leaves the name empty.
    const bool hasNext = CountRecords(session_, "DefaultPrinter", "SNO = ? AND CompN = ?",
                                      {next, session_.workstation()}) == 1;
    choose(hasNext ? next : 1);
    return session_.values().defaultPrinterName;
}

} // namespace medvale::admin
