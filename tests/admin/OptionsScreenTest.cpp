/*
 * Drives the options screen against stored settings. Six print-directly options each pair a
 * checkbox with a copies spinner and carry a remark in DefOptions.Rem2. The tests seed settings
 * and check what opening shows, save ticked and unticked options and read back each cell and
 * remark, and probe the spinner's limits. They also check that the combined-report flag is written
 * on each change, that nothing can be changed without the right, and that saved values decide what
 * `PrintService` does. Each option's test values are derived from its `DirectPrint` index, so the
 * options get distinct numbers.
 */
#include "SettingsScreenTest.h"
#include "admin/ClinicOptions.h"
#include "core/QueryHelpers.h"
#include "support/RecordingPrinters.h"
#include "support/ScreenChecks.h"
#include "ui/report/DrawnDocument.h"
#include "ui/report/PrintService.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace medvale::test {
namespace {

using admin::ClinicOptions;
using admin::DirectPrint;

// One print-directly option: its controls and the remark its row carries.
struct OptionControls {
    // Selects the option's setting cells through `ClinicOptions::CellsOf`; `check` and `copies`
    // are object names found with `Child`, and `remark` is the Rem2 text expected on the directly
    // cell's row.
    DirectPrint kind;
    const char* check;
    const char* copies;
    const char* remark;
};

// The loops walk this table; their order does not matter, because every value a test uses comes
// from the option's `kind`.
const std::vector<OptionControls> Options{
    {DirectPrint::OpdReceipt, "PrintOpdDirectly", "OpdCopies", "Print OPD Rec Directly"},
    {DirectPrint::LabReceipt, "PrintLabDirectly", "LabCopies", "Print Lab Receipt Directly"},
    {DirectPrint::SplDiagnosticsReceipt, "PrintSplDiagnosticsDirectly", "SplDiagnosticsCopies",
     "Print Spl Diagnostics Receipt Directly"},
    {DirectPrint::GenChargesReceipt, "PrintGenChargesDirectly", "GenChargesCopies",
     "Print GenCharges Directly"},
    {DirectPrint::SaleInvoice, "PrintSaleInvoiceDirectly", "SaleInvoiceCopies", "Print Invoice Directly"},
    {DirectPrint::ReturnInvoice, "PrintReturnInvoiceDirectly", "ReturnInvoiceCopies", "Print S.Ret Directly"},
};

class OptionsScreenTest : public SettingsScreenTest {
protected:
    QWidget* openOptions() { return open("frmOptions"); }
    // Finds the label whose buddy is the input, or returns null, so a test can see whether the
    // caption is enabled together with its spinner.
    static const QLabel* captionOf(const QWidget* screen, const QWidget* input) {
        for (const QLabel* label : screen->findChildren<QLabel*>())
            if (label->buddy() == input)
                return label;
        return nullptr;
    }
    // Reads Rem2 of the DefOptions row whose SNO is the cell's.
    QString remark(const SettingCell& cell) {
        return LookupValue(session(), "DefOptions", "Rem2", "SNO = ?", {cell.sno}).toString();
    }
};

TEST_P(OptionsScreenTest, OpeningShowsTheStoredOptions) {
    const Settings settings(session());
    for (const OptionControls& option : Options) {
        const int index = static_cast<int>(option.kind);
        // Even indexes are stored ticked, and copies are index + 2, so index 0 gets ticked with 2
        // copies and index 1 unticked with 3.
        settings.writeFlag(ClinicOptions::CellsOf(option.kind).directly, index % 2 == 0);
        settings.write(ClinicOptions::CellsOf(option.kind).copies, index + 2);
    }
    settings.writeFlag(cells::PrintLabReportHeading, false);
    // The combined-report cell is stored as NULL before the screen opens.
    settings.write(cells::PrintTestResultOnCombinedReport, QVariant());

    QWidget* screen = openOptions();
    for (const OptionControls& option : Options) {
        SCOPED_TRACE(option.check);
        const int index = static_cast<int>(option.kind);
        const bool ticked = index % 2 == 0;
        auto* copies = Child<QSpinBox>(screen, option.copies);
        EXPECT_EQ(Child<QCheckBox>(screen, option.check)->isChecked(), ticked);
        EXPECT_EQ(copies->value(), index + 2);
        // A spinner and its caption are enabled only while their option is ticked.
        EXPECT_EQ(copies->isEnabled(), ticked);
        const QLabel* caption = captionOf(screen, copies);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->isEnabled(), ticked);
    }
    EXPECT_FALSE(Child<QCheckBox>(screen, "PrintLabReportHeading")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(screen, "PrintTestResultOnCombinedReport")->isChecked());
    // Opening the screen leaves 0 in the cell that held NULL, not an empty value.
    EXPECT_EQ(cell(cells::PrintTestResultOnCombinedReport).toInt(), 0);
    EXPECT_FALSE(cell(cells::PrintTestResultOnCombinedReport).isNull());
    EXPECT_TRUE(UncaptionedInputs(*screen).isEmpty()) << UncaptionedInputs(*screen).join(", ").toStdString();
}

// An unticked option keeps its copies, which are saved with the rest.
TEST_P(OptionsScreenTest, SaveWritesEveryOptionWithItsRemark) {
    QWidget* screen = openOptions();
    for (const OptionControls& option : Options) {
        const int index = static_cast<int>(option.kind);
        // Ticking first enables the spinner so its value can be set; the final state then ticks
        // odd indexes only.
        Child<QCheckBox>(screen, option.check)->setChecked(true);
        Child<QSpinBox>(screen, option.copies)->setValue(index + 3);
        Child<QCheckBox>(screen, option.check)->setChecked(index % 2 == 1);
    }
    // SaleInvoice ends unticked here, so its spinner is disabled even though its copies are saved.
    EXPECT_FALSE(Child(screen, "SaleInvoiceCopies")->isEnabled());
    Child<QCheckBox>(screen, "PrintLabReportHeading")->setChecked(true);
    click(screen, "Save");

    // A save that succeeds shows no message.
    EXPECT_TRUE(messages.shown().empty());
    const Settings settings(session());
    for (const OptionControls& option : Options) {
        SCOPED_TRACE(option.check);
        const int index = static_cast<int>(option.kind);
        const ClinicOptions::Cells cells = ClinicOptions::CellsOf(option.kind);
        EXPECT_EQ(settings.flag(cells.directly), index % 2 == 1);
        EXPECT_EQ(settings.number(cells.copies), index + 3);
        EXPECT_EQ(remark(cells.directly), option.remark);
    }
    EXPECT_TRUE(settings.flag(cells::PrintLabReportHeading));
    EXPECT_EQ(remark(cells::PrintLabReportHeading), "Print Lab Report Heading");
}

TEST_P(OptionsScreenTest, CopiesChangeOnlyWithTheSpinnerAndNeverFallBelowOne) {
    QWidget* screen = openOptions();
    auto* copies = Child<QSpinBox>(screen, "OpdCopies");
    // The spinner's text field is read-only, so copies change only by stepping.
    EXPECT_TRUE(copies->findChild<QLineEdit*>()->isReadOnly());
    // Ticking enables the spinner before stepping it.
    Child<QCheckBox>(screen, "PrintOpdDirectly")->setChecked(true);
    copies->setValue(1);
    copies->stepDown();
    // Stepping down from 1 stays at 1.
    EXPECT_EQ(copies->value(), 1);
    copies->stepUp();
    EXPECT_EQ(copies->value(), 2);
}

TEST_P(OptionsScreenTest, TestResultOnCombinedReportIsWrittenAsItChanges) {
    QWidget* screen = openOptions();
    for (bool on : {true, false}) {
        // No Save is clicked: the first click must store the flag as on and the second as off,
        // each read back from the database right away.
        click(screen, "PrintTestResultOnCombinedReport");
        EXPECT_EQ(Settings(session()).flag(cells::PrintTestResultOnCombinedReport), on);
    }
}

TEST_P(OptionsScreenTest, WithoutTheRightNothingChanges) {
    // An empty RightsMatrix removes every right for this session.
    session().values().currentRights = RightsMatrix();
    QWidget* screen = openOptions();
    EXPECT_FALSE(Child(screen, "Save")->isEnabled());
    EXPECT_FALSE(Child(screen, "PrintTestResultOnCombinedReport")->isEnabled());
    // Going past the screen to the service itself is refused as well, and the stored sale invoice
    // flag stays off.
    admin::ClinicOptionValues options = ClinicOptions(session()).load();
    options[DirectPrint::SaleInvoice] = {true, 5};
    EXPECT_TRUE(ClinicOptions(session()).save(options).refused());
    EXPECT_TRUE(ClinicOptions(session()).setTestResultOnCombinedReport(true).refused());
    EXPECT_FALSE(Settings(session()).flag(cells::PrintInvoiceDirectly));
}

// What the options say is what the print service does: whether a sale invoice prints at once, and in
// how many jobs.
TEST_P(OptionsScreenTest, TheOptionsDecideWhatThePrintServiceDoes) {
    RecordingPrinters printers;
    const ui::report::PrintService service(session(), printers);
    // A one-page document whose drawing does nothing, enough for the service to record a job.
    const ui::report::DrawnDocument invoice("Sale Invoice", QPageLayout(), 1,
                                            [](ui::report::PrintCanvas&, int) {});
    QWidget* screen = openOptions();
    struct Case {
        bool directly;
        int copies;
    };
    // The unticked case still saves its copies, 2, which the service then reports.
    for (const Case c : {Case{true, 3}, Case{false, 2}}) {
        SCOPED_TRACE(c.copies);
        Child<QCheckBox>(screen, "PrintSaleInvoiceDirectly")->setChecked(true);
        Child<QSpinBox>(screen, "SaleInvoiceCopies")->setValue(c.copies);
        Child<QCheckBox>(screen, "PrintSaleInvoiceDirectly")->setChecked(c.directly);
        click(screen, "Save");

        EXPECT_EQ(service.printsDirectly(cells::PrintInvoiceDirectly), c.directly);
        ASSERT_EQ(service.copies(cells::SaleInvoiceCopies), c.copies);
        // Jobs are counted from before this print, since the loop prints twice; three copies must
        // add three recorded jobs.
        const size_t before = printers.jobs().size();
        service.print(invoice, service.copies(cells::SaleInvoiceCopies));
        EXPECT_EQ(printers.jobs().size() - before, size_t(c.copies));
    }
    // The sale return option, which this test never ticks, stays off.
    EXPECT_FALSE(service.printsDirectly(cells::PrintSaleReturnDirectly));
}

MEDVALE_ON_BOTH_BACKENDS(OptionsScreenTest);

} // namespace
} // namespace medvale::test
