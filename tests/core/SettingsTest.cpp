/*
 * Checks Settings on both backends. It reads and writes typed cells, each named by a cells::
 * constant that carries its table, row SNO and column. Cells are read as text, flags, numbers or
 * dates. writeWhenNull only fills a NULL cell. A missing row makes a read throw, and every named
 * cell must exist in a new database.
 */
#include "core/Settings.h"
#include "core/QueryHelpers.h"
#include "support/DatabaseTest.h"

namespace medvale::test {
namespace {

class SettingsTest : public DatabaseTest {};

TEST_P(SettingsTest, ReadsAndWritesTypedCells) {
    const Settings settings(session());
    // Quotes in the clinic name must round-trip unchanged.
    settings.write(cells::ClinicName, "St. Mary's \"Care\" Clinic");
    settings.writeFlag(cells::PrintReportHeading, true);
    settings.write(cells::ExpiryAlertDays, 90);
    // Dates are written as ISO text and read back with date().
    settings.write(cells::LastMaintenanceDate, QDate(2026, 12, 13).toString(Qt::ISODate));
    EXPECT_EQ(settings.text(cells::ClinicName), "St. Mary's \"Care\" Clinic");
    EXPECT_TRUE(settings.flag(cells::PrintReportHeading));
    EXPECT_EQ(settings.number(cells::ExpiryAlertDays), 90);
    EXPECT_EQ(settings.date(cells::LastMaintenanceDate), QDate(2026, 12, 13));

    settings.writeFlag(cells::PrintReportHeading, false);
    EXPECT_FALSE(settings.flag(cells::PrintReportHeading));
    // Text that is not a date reads back as an invalid QDate, not an error.
    settings.write(cells::LastMaintenanceDate, "600");
    EXPECT_FALSE(settings.date(cells::LastMaintenanceDate).isValid());
}

TEST_P(SettingsTest, NullCellsAreRepairedOnlyWhereAsked) {
    const Settings settings(session());
    // A NULL cell reads as a false flag.
    settings.write(cells::LoginMark, QVariant());
    EXPECT_FALSE(settings.flag(cells::LoginMark));
    settings.writeWhenNull(cells::LoginMark, 2);
    EXPECT_EQ(settings.number(cells::LoginMark), 2);
    // The cell already holds 2, so this write is skipped and the value stays 2.
    settings.writeWhenNull(cells::LoginMark, 5);
    EXPECT_EQ(settings.number(cells::LoginMark), 2);
}

TEST_P(SettingsTest, AMissingRowIsAFailedRead) {
    // RememberUserName is read from Info row 21, so removing that row makes the read throw
    // NoCurrentRecord.
    session().Execute("DELETE FROM Info WHERE SNO = ?", {21});
    EXPECT_THROW(Settings(session()).flag(cells::RememberUserName), NoCurrentRecord);
}

TEST_P(SettingsTest, EveryNamedCellExistsInANewDatabase) {
    const Settings settings(session());
    // Each named cell must be readable on a new database. A failure prints its table, row and
    // column.
    for (const SettingCell& cell : {cells::ClinicName,
                                    cells::AdminPassword,
                                    cells::PrintPrescriptionHeading,
                                    cells::Logo,
                                    cells::LogoLength,
                                    cells::ClinicAddress,
                                    cells::PrintReportHeading,
                                    cells::BarcodeLabelText,
                                    cells::ClinicPhone,
                                    cells::PrintDoctorInHeading,
                                    cells::PrintSecondHeadingBlock,
                                    cells::ItemCodeAsNumericSerial,
                                    cells::LastMaintenanceDate,
                                    cells::BackupFolder,
                                    cells::RememberUserName,
                                    cells::LoginMark,
                                    cells::PrintTestResultOnCombinedReport,
                                    cells::SchemaVersionMark,
                                    cells::ReportTopMargin,
                                    cells::OpdReceiptSize,
                                    cells::ExpiryAlertDays,
                                    cells::OpdReceiptCopies,
                                    cells::PrintOpdReceiptDirectly,
                                    cells::PurchasePaymentMode,
                                    cells::UserListFilter,
                                    cells::SaleInvoiceCopies,
                                    cells::PrintLabReceiptDirectly,
                                    cells::SaleReturnCopies,
                                    cells::PrintSplDiagnosticsReceiptDirectly,
                                    cells::LabReceiptCopies,
                                    cells::PrintLabReportHeading,
                                    cells::SplDiagnosticsReceiptCopies,
                                    cells::PrintInvoiceDirectly,
                                    cells::BarcodePrintClinicName,
                                    cells::PrintSaleReturnDirectly,
                                    cells::GenChargesReceiptCopies,
                                    cells::PrintGenChargesDirectly,
                                    cells::BarcodePrintRetailPrice,
                                    cells::BarcodeLabelByCode,
                                    cells::BarcodePageStyle,
                                    cells::BarcodeColumns})
        EXPECT_NO_THROW(settings.read(cell)) << cell.table << " " << cell.sno << " " << cell.column;
    // A new database yields six heading lines, and its schema version mark is 3.
    EXPECT_EQ(settings.headingLines().size(), 6);
    EXPECT_EQ(settings.number(cells::SchemaVersionMark), 3);
}

MEDVALE_ON_BOTH_BACKENDS(SettingsTest);

} // namespace
} // namespace medvale::test
