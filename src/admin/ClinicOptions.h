#pragma once

#include "core/Outcome.h"
#include "core/Settings.h"

#include <array>

namespace medvale::admin {

// The receipts and invoices that may print at once, in the order the options show them.
enum class DirectPrint {
    OpdReceipt,
    LabReceipt,
    SplDiagnosticsReceipt,
    GenChargesReceipt,
    SaleInvoice,
    ReturnInvoice
};
inline constexpr int DirectPrintCount = 6;

// Whether one kind prints at once, and in how many copies.
struct DirectPrintOption {
    bool directly = false;
    int copies = 1;
};

// What "Options" shows and saves.
struct ClinicOptionValues {
    std::array<DirectPrintOption, DirectPrintCount> print{};
    bool printLabReportHeading = false;
    bool printTestResultOnCombinedReport = false;

    DirectPrintOption& operator[](DirectPrint kind) { return print[static_cast<int>(kind)]; }
    const DirectPrintOption& operator[](DirectPrint kind) const { return print[static_cast<int>(kind)]; }
};

// The rules of "Options": per receipt or invoice whether it prints at once and its copies, and the
// laboratory report switches, kept in DefOptions and Info. Every change needs S12.RB.
class ClinicOptions {
public:
    // The settings cells of one kind.
    struct Cells {
        SettingCell directly;
        SettingCell copies;
        // The remark the print-directly row carries.
        const char* remark;
    };
    static Cells CellsOf(DirectPrint kind);

    explicit ClinicOptions(Session& session)
        : session_(session) {}

    // Whether the user may change the options (S12.RB).
    bool mayChange() const;
    // Reads the options; an empty "Print Test Reult on Combined Report" cell becomes 0 first.
    ClinicOptionValues load();
    // Saves every option of the tabs in one transaction. Fewer than one copy is saved as one.
    Outcome<> save(const ClinicOptionValues& options);
    // "Print Test Reult on Combined Report" is written as soon as it changes.
    Outcome<> setTestResultOnCombinedReport(bool on);

private:
    Session& session_;
};

} // namespace medvale::admin
