#pragma once

#include <QString>

namespace medvale {
class Session;
}

namespace medvale::admin {

// The workstation's current printer: the one of its DefaultPrinter rows with Def = 1, mirrored in
// the session values (its row number and name; 0 and empty when there is none). Printing goes to
// it; the system's default printer is never changed.
class CurrentPrinter {
public:
    explicit CurrentPrinter(Session& session)
        : session_(session) {}

    // Reads the workstation's current printer into the session values.
    void load();
    // Makes the workstation's row `sno` the current printer, in one transaction, and reads it back.
    void choose(int sno);
    // "Change Default Printer": the row after the current one becomes current (after the last, row
    // 1); returns its name, empty when the workstation has no printers.
    QString cycle();

private:
    Session& session_;
};

} // namespace medvale::admin
