#pragma once

#include "ui/report/Printers.h"

namespace medvale::ui::report {

// The printers the operating system offers, printed on through Qt's printer support.
class SystemPrinters final : public Printers {
public:
    QStringList names() const override;
    QString systemDefault() const override;
    void send(const QString& printer, const PrintDocument& document) override;
};

} // namespace medvale::ui::report
