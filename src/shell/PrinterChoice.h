#pragma once

#include "core/Session.h"

namespace medvale::shell {

// The workstation's current printer among its rows of DefaultPrinter.
class PrinterChoice {
public:
    explicit PrinterChoice(Session& session)
        : session_(session) {}

    // Reads the workstation's current printer (Def = 1) into the session values.
    void loadCurrent();
    // Moves to the workstation's next printer row (after the last, back to row 1), stores it as the
    // current one, and returns its name; empty when the workstation has no printers.
    QString cycle();

private:
    Session& session_;
};

// The main window's title for a printer name.
QString MainWindowTitle(const QString& printerName);

} // namespace medvale::shell
