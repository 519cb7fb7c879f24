#pragma once

#include "core/Outcome.h"
#include "core/PrinterList.h"
#include "core/Session.h"

#include <QStringList>

namespace medvale::admin {

// The rules of "Printer": this workstation's own list of printers in DefaultPrinter, numbered 1, 2,
// 3 ... and one of them current (CurrentPrinter), built from the printers the machine offers. Every
// change needs S12.RC.
class PrinterQueue {
public:
    // The workstation's rows for the queue grid: SNO, PrinterName, CompN, Def; bound to the
    // workstation's name.
    static const QString QueueSql;

    PrinterQueue(Session& session, const PrinterList& printers);

    // Whether the user may change the queue (S12.RC).
    bool mayChange() const;
    // The names of the printers this machine offers, blank names left out.
    QStringList installed() const;
    // "Add >>": appends the printer to the workstation's queue, not current. Refused (title "Printer
    // exist") when the queue holds it already.
    Outcome<> add(const QString& printerName);
    // "<< Remove": removes the row and numbers the rest 1, 2, 3 ... again. When the current printer
    // went, the first remaining row becomes current; with no row left there is no current printer
    // and printing goes to the system's default printer.
    Outcome<> remove(int sno);
    // "Set Selected as Default": makes the row the current printer.
    Outcome<> setCurrent(int sno);
    // The current printer's name as the session values hold it after any of the above; empty when
    // the workstation has none.
    QString current() const;

private:
    Session& session_;
    const PrinterList& printers_;
};

} // namespace medvale::admin
