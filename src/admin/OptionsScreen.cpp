/*
 * Builds the Options screen: a tab widget with an empty General tab, Receiption and Pharmacy tabs
 * laid out from the PrintOptionLooks table, and a Laboratory tab with two report switches. load
 * asks ClinicOptions whether the user may change settings, then fills every control from the
 * stored values. Save gathers all controls into one ClinicOptionValues and writes it through
 * ClinicOptions inside RunGuarded. The combined report check box works apart from Save: each click
 * writes that one setting at once, and the box flips back if the write does not go through.
 */
#include "admin/OptionsScreen.h"

#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace medvale::admin {

namespace {

// Upper bound of each copies spin box, whose range is 1 to this value.
constexpr int MostCopies = 99;
// Wide enough for the four tab captions and the longest copies caption.
constexpr int FrameWidth = 560;

// How one print-directly option is shown: its tab, captions and objectNames.
struct PrintOptionLook {
    DirectPrint kind;
    const char* tab;
    const char* check;
    const char* copies;
    const char* checkName;
    const char* copiesName;
};

// The captions are the system's own, the special diagnostics check box shares the lab receipt's.
constexpr PrintOptionLook PrintOptionLooks[] = {
    {DirectPrint::OpdReceipt, "Receiption", "Print Directly (OPD Receipts)",
     "Print Copies of OPD Receipt:", "PrintOpdDirectly", "OpdCopies"},
    {DirectPrint::LabReceipt, "Receiption", "Print Directly (Lab Receipts)",
     "Print Copies of Lab test Receipt:", "PrintLabDirectly", "LabCopies"},
    {DirectPrint::SplDiagnosticsReceipt, "Receiption", "Print Directly (Lab Receipts)",
     "Print Copies of Splecial Diagnostic Receipt:", "PrintSplDiagnosticsDirectly", "SplDiagnosticsCopies"},
    {DirectPrint::GenChargesReceipt, "Receiption", "Print Directly General Charges)",
     "Print Copies of General Charges Receipt:", "PrintGenChargesDirectly", "GenChargesCopies"},
    {DirectPrint::SaleInvoice, "Pharmacy", "Print Sale Invoice Directly ",
     "Print Copies of Sale Invoice:", "PrintSaleInvoiceDirectly", "SaleInvoiceCopies"},
    {DirectPrint::ReturnInvoice, "Pharmacy", "Print Return Invoice Directly ",
     "Print Copies of Return Invoice:", "PrintReturnInvoiceDirectly", "ReturnInvoiceCopies"},
};

} // namespace

OptionsScreen::OptionsScreen(const ui::ScreenContext& context)
    : ui::Screen("frmOptions", context)
    , options_(context.session) {
    setWindowTitle("Options");
    build();
}

void OptionsScreen::build() {
    auto* frame = new QWidget;
    frame->setMinimumWidth(FrameWidth);
    auto* layout = new QVBoxLayout(frame);

    auto* tabs = new QTabWidget;
    tabs->setObjectName("Options");
    tabs->addTab(new QWidget, "General");
    // These strings are compared with each look's tab text, so a look appears only if its tab
    // matches one of them exactly.
    for (const char* name : {"Receiption", "Pharmacy"}) {
        auto* tab = new QWidget;
        auto* grid = new QGridLayout(tab);
        tabs->addTab(tab, name);
        for (const PrintOptionLook& look : PrintOptionLooks)
            if (QString(look.tab) == name)
                addPrintOption(grid, look.kind);
        // An empty stretching row below the options keeps them at the top, and stretching the
        // unused column 2 keeps columns 0 and 1 at their natural width.
        grid->setRowStretch(grid->rowCount(), 1);
        grid->setColumnStretch(2, 1);
    }
    tabs->addTab(buildLaboratory(), "Laboratory");
    layout->addWidget(tabs);

    save_ = ui::widgets::Button("Save", "Save");
    auto* close = ui::widgets::Button("Close", "Close");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    layout->addStretch();

    connect(save_, &QPushButton::clicked, this, &OptionsScreen::save);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    setMainFrame(frame);
}

// A check box, and on the next line the copies caption and its field. The field is read-only:
// only its spinner changes it.
void OptionsScreen::addPrintOption(QGridLayout* grid, DirectPrint kind) {
    // The table entry and the print_ slot share the same index, the DirectPrint value.
    const PrintOptionLook& look = PrintOptionLooks[static_cast<int>(kind)];
    PrintControls& controls = print_[static_cast<int>(kind)];
    controls.directly = new QCheckBox(look.check);
    controls.directly->setObjectName(look.checkName);
    controls.directly->setAccessibleDescription(look.copies);
    controls.copies = new QSpinBox;
    controls.copies->setObjectName(look.copiesName);
    controls.copies->setRange(1, MostCopies);
    controls.copies->findChild<QLineEdit*>()->setReadOnly(true);
    controls.caption = ui::widgets::Caption(look.copies, controls.copies);

    // Each option adds two rows below whatever the grid already holds, so the four reception
    // options take eight rows.
    const int row = grid->rowCount();
    grid->addWidget(controls.directly, row, 0, 1, 2);
    grid->addWidget(controls.caption, row + 1, 0);
    grid->addWidget(controls.copies, row + 1, 1);

    // Copying the three pointers into the lambda is enough, because it only toggles their enabled
    // state.
    connect(controls.directly, &QCheckBox::toggled, this, [controls](bool on) {
        controls.caption->setEnabled(on);
        controls.copies->setEnabled(on);
    });
    // Starting disabled matches the unchecked box, because toggled fires only on a change: when
    // fill checks the box, toggled enables both, while an already unchecked box emits nothing and
    // they stay disabled.
    controls.caption->setEnabled(false);
    controls.copies->setEnabled(false);
}

QWidget* OptionsScreen::buildLaboratory() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    labReportHeading_ = new QCheckBox("Print heading on Test Reports");
    labReportHeading_->setObjectName("PrintLabReportHeading");
    combinedReport_ = new QCheckBox("Print Test Reult on Combined Report");
    combinedReport_->setObjectName("PrintTestResultOnCombinedReport");
    layout->addWidget(labReportHeading_);
    layout->addWidget(combinedReport_);
    layout->addStretch();
    // clicked fires only on a user action, not on setChecked, so the loads in fill and the revert
    // in combinedReportChanged do not write again.
    connect(combinedReport_, &QCheckBox::clicked, this, &OptionsScreen::combinedReportChanged);
    return page;
}

void OptionsScreen::load() {
    // Without permission both Save and the combined report box are disabled, since each of them
    // writes.
    const bool permitted = options_.mayChange();
    save_->setEnabled(permitted);
    combinedReport_->setEnabled(permitted);
    fill(options_.load());
}

void OptionsScreen::fill(const ClinicOptionValues& options) {
    // Every kind needs controls here, so each DirectPrint kind must have a look whose tab is one
    // of the two built tabs.
    for (int kind = 0; kind < DirectPrintCount; ++kind) {
        print_[kind].directly->setChecked(options.print[kind].directly);
        print_[kind].copies->setValue(options.print[kind].copies);
    }
    labReportHeading_->setChecked(options.printLabReportHeading);
    combinedReport_->setChecked(options.printTestResultOnCombinedReport);
}

void OptionsScreen::save() {
    ClinicOptionValues options;
    for (int kind = 0; kind < DirectPrintCount; ++kind)
        options.print[kind] = {print_[kind].directly->isChecked(), print_[kind].copies->value()};
    options.printLabReportHeading = labReportHeading_->isChecked();
    options.printTestResultOnCombinedReport = combinedReport_->isChecked();
    // Any refusal from the save is shown to the user by ShowRefusal.
    ui::RunGuarded(
        session(), [&] { ui::widgets::ShowRefusal(options_.save(options)); }, ui::AfterReconnect::ReportSave);
}

void OptionsScreen::combinedReportChanged() {
    const bool on = combinedReport_->isChecked();
    bool written = false;
    // The result of ShowRefusal is taken as whether the setting was written. If the guarded run
    // never sets it, written stays false.
    ui::RunGuarded(session(),
                   [&] { written = ui::widgets::ShowRefusal(options_.setTestResultOnCombinedReport(on)); });
    // Flipping the box back makes it show the stored value again after a refusal or failure.
    if (!written)
        combinedReport_->setChecked(!on);
}

} // namespace medvale::admin
