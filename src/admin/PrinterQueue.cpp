/*
 * Keeps each workstation's printer list in DefaultPrinter rows selected by CompN, numbered by SNO
 * from 1, with Def marking the current one. Each change first checks mayChange, then writes inside
 * RunSave and renumbers the workstation's rows so SNO stays 1, 2, 3. Choosing the current printer
 * is left to CurrentPrinter.
 */
#include "admin/PrinterQueue.h"

#include "admin/CurrentPrinter.h"
#include "core/Commands.h"
#include "core/QueryHelpers.h"
#include "core/Transaction.h"

namespace medvale::admin {

const QString PrinterQueue::QueueSql =
    "SELECT SNO, PrinterName, CompN, Def FROM DefaultPrinter WHERE CompN = ? ORDER BY SNO";

PrinterQueue::PrinterQueue(Session& session, const PrinterList& printers)
    : session_(session)
    , printers_(printers) {}

// S12.RC is the "Printer Queue" box of the 7-Other tab in the rights editor.
bool PrinterQueue::mayChange() const {
    return session_.values().currentRights.has(S(12, Flag::RC));
}

QStringList PrinterQueue::installed() const {
    QStringList names;
    for (const QString& name : printers_.names())
        if (!name.trimmed().isEmpty())
            names << name;
    return names;
}

Outcome<> PrinterQueue::add(const QString& printerName) {
    if (!mayChange())
        return Outcome<>::NotPermitted();
    const QString workstation = session_.workstation();
    // Set inside the save and read after it, so a duplicate writes nothing and its refusal is
    // returned once RunSave is done.
    bool listed = false;
    RunSave(session_, [&] {
        listed = RecordExists(session_, "DefaultPrinter", "SNO", "PrinterName = ? AND CompN = ?",
                              {printerName, workstation});
        if (listed)
            return;
        // Numbered within the workstation, so its first printer is 1 whatever the others hold.
        const qint64 sno = NextNumberWhere(session_, "DefaultPrinter", "SNO", "CompN = ?", {workstation});
        session_.Execute("INSERT INTO DefaultPrinter (SNO, PrinterName, CompN, Def) VALUES (?, ?, ?, 0)",
                         {sno, printerName, workstation});
        Renumber(session_, "DefaultPrinter", "SNO", "CompN = ?", {workstation});
    });
    if (listed)
        return Outcome<>::Stop("Printer exist", "Selected printer already exist. Cannot add again");
    return Outcome<>::Done();
}

Outcome<> PrinterQueue::remove(int sno) {
    if (!mayChange())
        return Outcome<>::NotPermitted();
    const QString workstation = session_.workstation();
    RunSave(session_, [&] {
        session_.Execute("DELETE FROM DefaultPrinter WHERE SNO = ? AND CompN = ?", {sno, workstation});
        // When the removed row was current, the lowest remaining SNO takes over. For example, with
        // rows 1, 2 (current) and 3, removing 2 makes row 1 current, and renumbering turns 1, 3
        // into 1, 2.
        if (CountRecords(session_, "DefaultPrinter", "Def = 1 AND CompN = ?", {workstation}) == 0)
            session_.Execute(
                "UPDATE DefaultPrinter SET Def = 1 WHERE CompN = ? AND SNO = (SELECT min(SNO) FROM "
                "DefaultPrinter WHERE CompN = ?)",
                {workstation, workstation});
        Renumber(session_, "DefaultPrinter", "SNO", "CompN = ?", {workstation});
    });
    // Reloaded after the save so that the session values, and therefore current(), name the
    // printer that is now current.
    CurrentPrinter(session_).load();
    return Outcome<>::Done();
}

Outcome<> PrinterQueue::setCurrent(int sno) {
    if (!mayChange())
        return Outcome<>::NotPermitted();
    CurrentPrinter(session_).choose(sno);
    return Outcome<>::Done();
}

QString PrinterQueue::current() const {
    return session_.values().defaultPrinterName;
}

} // namespace medvale::admin
