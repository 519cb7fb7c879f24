#pragma once

#include <QStringList>

namespace medvale {

// The printers this machine offers, as the services see them: their names and the operating
// system's default. The printing layer of the screens implements it, with the way a job reaches a
// printer.
class PrinterList {
public:
    virtual ~PrinterList() = default;

    // The names of the printers this machine offers.
    virtual QStringList names() const = 0;
    // The operating system's default printer; empty when there is none.
    virtual QString systemDefault() const = 0;
};

} // namespace medvale
