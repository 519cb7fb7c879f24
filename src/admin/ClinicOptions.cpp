/*
 * Maps each direct-print kind to its settings cells and moves the "Options" values between those
 * cells and a ClinicOptionValues. load reads every cell through Settings. save checks the right
 * first and then writes every flag and copy count inside one RunSave. The test-result switch is
 * checked and written on its own, each time it changes.
 */
#include "admin/ClinicOptions.h"

#include "core/Commands.h"
#include "core/Transaction.h"

#include <algorithm>

namespace medvale::admin {

// ReturnInvoice breaks out of the switch and shares the final return with any value outside the
// enum, so both get the sale-return cells, and every path returns a value.
ClinicOptions::Cells ClinicOptions::CellsOf(DirectPrint kind) {
    switch (kind) {
    case DirectPrint::OpdReceipt:
        return {cells::PrintOpdReceiptDirectly, cells::OpdReceiptCopies, "Print OPD Rec Directly"};
    case DirectPrint::LabReceipt:
        return {cells::PrintLabReceiptDirectly, cells::LabReceiptCopies, "Print Lab Receipt Directly"};
    case DirectPrint::SplDiagnosticsReceipt:
        return {cells::PrintSplDiagnosticsReceiptDirectly, cells::SplDiagnosticsReceiptCopies,
                "Print Spl Diagnostics Receipt Directly"};
    case DirectPrint::GenChargesReceipt:
        return {cells::PrintGenChargesDirectly, cells::GenChargesReceiptCopies, "Print GenCharges Directly"};
    case DirectPrint::SaleInvoice:
        return {cells::PrintInvoiceDirectly, cells::SaleInvoiceCopies, "Print Invoice Directly"};
    case DirectPrint::ReturnInvoice:
        break;
    }
    return {cells::PrintSaleReturnDirectly, cells::SaleReturnCopies, "Print S.Ret Directly"};
}

bool ClinicOptions::mayChange() const {
    return session_.values().currentRights.has(S(12, Flag::RB));
}

ClinicOptionValues ClinicOptions::load() {
    const Settings settings(session_);
    ClinicOptionValues options;
    for (int kind = 0; kind < DirectPrintCount; ++kind) {
        const Cells cells = CellsOf(static_cast<DirectPrint>(kind));
        // Copies are raised to at least one, so a stored 0, a negative number or an empty cell
        // read as 0 loads as 1.
        options.print[kind] = {settings.flag(cells.directly), std::max(settings.number(cells.copies), 1)};
    }
    options.printLabReportHeading = settings.flag(cells::PrintLabReportHeading);
    // The combined-report cell is set to 0 only when it is null, so loading may write to the
    // database before the flag is read.
    settings.writeWhenNull(cells::PrintTestResultOnCombinedReport, 0);
    options.printTestResultOnCombinedReport = settings.flag(cells::PrintTestResultOnCombinedReport);
    return options;
}

Outcome<> ClinicOptions::save(const ClinicOptionValues& options) {
    if (!mayChange())
        return Outcome<>::NotPermitted();
    // Every flag and copy count is written inside a single RunSave call, the one transaction the
    // header describes.
    RunSave(session_, [&] {
        // Flags are written with their own UPDATE so that the row's Rem2 remark is set in the same
        // statement. Table and column come from the cell and are pasted into the SQL; only the
        // values are bound.
        const auto writeFlag = [&](const SettingCell& cell, const char* remark, bool on) {
            session_.Execute(
                QString("UPDATE %1 SET Rem2 = ?, %2 = ? WHERE SNO = ?").arg(cell.table, cell.column),
                {remark, on ? 1 : 0, cell.sno});
        };
        // The report-heading flag has no kind of its own, so it is written once, ahead of the
        // per-kind loop.
        writeFlag(cells::PrintLabReportHeading, "Print Lab Report Heading", options.printLabReportHeading);
        const Settings settings(session_);
        for (int kind = 0; kind < DirectPrintCount; ++kind) {
            const Cells cells = CellsOf(static_cast<DirectPrint>(kind));
            writeFlag(cells.directly, cells.remark, options.print[kind].directly);
            // Fewer than one copy is stored as one, which matches what load returns.
            settings.write(cells.copies, std::max(options.print[kind].copies, 1));
        }
    });
    return Outcome<>::Done();
}

Outcome<> ClinicOptions::setTestResultOnCombinedReport(bool on) {
    if (!mayChange())
        return Outcome<>::NotPermitted();
    Settings(session_).writeFlag(cells::PrintTestResultOnCombinedReport, on);
    return Outcome<>::Done();
}

} // namespace medvale::admin
