/*
 * Adapts the operating system's printers, as Qt lists them, to the Printers interface: names, the
 * default, and printing on a named printer.
 */
#include "ui/report/SystemPrinters.h"

#include "ui/report/DocumentOutput.h"
#include "ui/report/PrintDocument.h"
#include "ui/report/ReportError.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace medvale::ui::report {

QStringList SystemPrinters::names() const {
    return QPrinterInfo::availablePrinterNames();
}

QString SystemPrinters::systemDefault() const {
    return QPrinterInfo::defaultPrinterName();
}

void SystemPrinters::send(const QString& printer, const PrintDocument& document) {
    // Prints at high resolution on the whole sheet using the document's own page layout; an
    // invalid device or failed paint throws ReportError.
    QPrinter device(QPrinterInfo::printerInfo(printer), QPrinter::HighResolution);
    device.setDocName(document.title());
    device.setFullPage(true);
    device.setPageLayout(document.pageLayout());
    if (!device.isValid() || !PaintAllPages(document, device))
        throw ReportError("The printer " + printer + " cannot print " + document.title() + ".");
}

} // namespace medvale::ui::report
