#pragma once

#include "core/Session.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

namespace medvale {

// One settings cell: a row number of Info or DefOptions and a column.
struct SettingCell {
    const char* table;
    int sno;
    const char* column;
};

// Every settings cell the screens read or write.
namespace cells {
inline constexpr SettingCell ClinicName{"Info", 1, "Valu"};
inline constexpr SettingCell AdminPassword{"Info", 1, "Valu1"};
inline constexpr SettingCell PrintPrescriptionHeading{"Info", 1, "CHK"};
inline constexpr SettingCell Logo{"Info", 1, "Picture"};
inline constexpr SettingCell LogoLength{"Info", 1, "FileLength"};
inline constexpr SettingCell ClinicAddress{"Info", 2, "Valu"};
inline constexpr SettingCell PrintReportHeading{"Info", 2, "CHK"};
inline constexpr SettingCell BarcodeLabelText{"Info", 2, "Valu1"};
inline constexpr SettingCell ClinicPhone{"Info", 3, "Valu"};
inline constexpr SettingCell PrintDoctorInHeading{"Info", 5, "CHK"};
inline constexpr SettingCell PrintSecondHeadingBlock{"Info", 8, "CHK"};
inline constexpr SettingCell ItemCodeAsNumericSerial{"Info", 9, "Valu2"};
inline constexpr SettingCell LastMaintenanceDate{"Info", 16, "Valu"};
inline constexpr SettingCell BackupFolder{"Info", 20, "Valu"};
inline constexpr SettingCell RememberUserName{"Info", 21, "Valu"};
inline constexpr SettingCell LoginMark{"Info", 24, "Valu"};
inline constexpr SettingCell PrintTestResultOnCombinedReport{"Info", 25, "Valu"};
inline constexpr SettingCell SchemaVersionMark{"Info", 26, "Valu2"};
inline constexpr SettingCell ReportTopMargin{"Info", 27, "Valu"};
// The access code of the particulars screen's command that copies companies into suppliers.
inline constexpr SettingCell SupplierCopyCode{"Info", 31, "Valu"};

inline constexpr SettingCell OpdReceiptSize{"DefOptions", 1, "Valu1"};
inline constexpr SettingCell ExpiryAlertDays{"DefOptions", 1, "Valu3"};
inline constexpr SettingCell OpdReceiptCopies{"DefOptions", 2, "Valu1"};
inline constexpr SettingCell PrintOpdReceiptDirectly{"DefOptions", 2, "Valu2"};
inline constexpr SettingCell PurchasePaymentMode{"DefOptions", 3, "Valu1"};
inline constexpr SettingCell UserListFilter{"DefOptions", 4, "Valu1"};
inline constexpr SettingCell SaleInvoiceCopies{"DefOptions", 5, "Valu1"};
inline constexpr SettingCell PrintLabReceiptDirectly{"DefOptions", 5, "Valu2"};
inline constexpr SettingCell SaleReturnCopies{"DefOptions", 6, "Valu1"};
inline constexpr SettingCell PrintSplDiagnosticsReceiptDirectly{"DefOptions", 6, "Valu2"};
inline constexpr SettingCell LabReceiptCopies{"DefOptions", 7, "Valu1"};
inline constexpr SettingCell PrintLabReportHeading{"DefOptions", 7, "Valu2"};
inline constexpr SettingCell SplDiagnosticsReceiptCopies{"DefOptions", 8, "Valu1"};
inline constexpr SettingCell PrintInvoiceDirectly{"DefOptions", 8, "Valu2"};
inline constexpr SettingCell BarcodePrintClinicName{"DefOptions", 9, "Valu1"};
inline constexpr SettingCell PrintSaleReturnDirectly{"DefOptions", 9, "Valu2"};
// Row 10 Valu1 is both the general charges receipt copies and the bar-code "print product code" flag.
inline constexpr SettingCell GenChargesReceiptCopies{"DefOptions", 10, "Valu1"};
inline constexpr SettingCell BarcodePrintProductCode{"DefOptions", 10, "Valu1"};
inline constexpr SettingCell PrintGenChargesDirectly{"DefOptions", 10, "Valu2"};
inline constexpr SettingCell BarcodePrintRetailPrice{"DefOptions", 11, "Valu1"};
inline constexpr SettingCell BarcodeLabelByCode{"DefOptions", 12, "Valu1"};
inline constexpr SettingCell BarcodePageStyle{"DefOptions", 13, "Valu1"};
inline constexpr SettingCell BarcodeColumns{"DefOptions", 14, "Valu1"};
} // namespace cells

// Typed reads and writes of the settings cells. A missing row is a failed read (NoCurrentRecord);
// nothing is repaired here.
class Settings {
public:
    explicit Settings(Session& session)
        : session_(session) {}

    QVariant read(const SettingCell& cell) const;
    QString text(const SettingCell& cell) const;
    // A flag is set when its cell holds anything but 0 (a Null cell is not set).
    bool flag(const SettingCell& cell) const;
    int number(const SettingCell& cell) const;
    // A date kept as ISO text; an invalid QDate when the cell holds something else.
    QDate date(const SettingCell& cell) const;
    void write(const SettingCell& cell, const QVariant& value) const;
    void writeFlag(const SettingCell& cell, bool on) const { write(cell, on ? 1 : 0); }
    // Writes the cell only when it is Null.
    void writeWhenNull(const SettingCell& cell, const QVariant& value) const;

    // The heading lines of patient-account printouts, Info rows 5 to 10 in row order.
    QStringList headingLines() const;

private:
    Session& session_;
};

} // namespace medvale
