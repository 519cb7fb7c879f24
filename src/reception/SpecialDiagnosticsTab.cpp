/*
 * Builds the special diagnostics tab as a view over SpecialDiagnostics: a searchable catalogue on
 * the left, and the visit's lines, buttons and total on the right. Each action runs guarded, calls
 * one SpecialDiagnostics method, shows any refusal and then calls refresh. refresh rereads lines,
 * total and button states so the grid follows the work table. items_ and lines_ mirror the two
 * tables' rows by index, which is how a selected row becomes an item or a line. showing_ mutes
 * discount handling while refresh fills the grid.
 */
#include "reception/SpecialDiagnosticsTab.h"

#include "reception/ChargeGrids.h"
#include "reception/ReceptionReports.h"
#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"
#include "ui/KeyFilterDelegate.h"
#include "ui/KeyFilters.h"
#include "ui/ScreenRegistry.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace medvale::reception {

namespace {

// Column indexes follow the header lists given to ChargeGrid, in the same order.
enum JobColumn { JobType, JobTitle, JobNo, JobName, JobAmount, JobColumns };
enum LineColumn { LineType, LineTitle, LineDetails, LinePrice, LineDisc, LineNet, LineColumns };

} // namespace

SpecialDiagnosticsTab::SpecialDiagnosticsTab(const ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , diagnostics_(context.session)
    , receipts_(context.session) {
    search_ = ui::widgets::Field("txtSearch");
    // Every keystroke queries the catalogue again.
    connect(search_, &QLineEdit::textChanged, this, [this] { run([this] { fillCatalogue(); }); });
    catalogue_ =
        ChargeGrid(new QTableWidget, "JobList", "Jobs", {"AccTID", "Title", "SNO", "JobTitle", "Amount"});
    SetTwipWidths(catalogue_, {600, 1770, 480, 5010, 825});
    catalogue_->verticalHeader()->hide();
    // The double-clicked cell's coordinates are dropped; add uses the catalogue's current row.
    connect(catalogue_, &QTableWidget::cellDoubleClicked, this, &SpecialDiagnosticsTab::add);
    add_ = ui::widgets::Button("Add/Update", "cmdAddJob");
    add_->setToolTip("Put the selected task to list");
    connect(add_, &QPushButton::clicked, this, &SpecialDiagnosticsTab::add);

    grid_ = ChargeGrid(new QTableWidget, "SplGrid", "Special diagnostics",
                       {"ACTNo", "AccTitle", "Details", "Price", "Disc", "Net"});
    SetTwipWidths(grid_, {690, 1680, 3315, 800, 800, 1100});
    grid_->horizontalHeader()->setSectionResizeMode(LineDetails, QHeaderView::Stretch);
    // Any trigger opens an editor, but only the discount cell of an editable line is passed as
    // editable to SetChargeCell.
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The discount editor accepts only keys that DigitsOnlyKey lets through.
    grid_->setItemDelegateForColumn(LineDisc, new ui::KeyFilterDelegate(ui::DigitsOnlyKey, grid_));
    // cellChanged also fires while refresh writes cells, which is why discountTyped checks
    // showing_.
    connect(grid_, &QTableWidget::cellChanged, this, &SpecialDiagnosticsTab::discountTyped);
    total_ = ui::widgets::Field("SplTotal");
    total_->setReadOnly(true);
    total_->setAlignment(Qt::AlignRight);
    total_->setMinimumWidth(90);

    delete_ = ui::widgets::Button("Delete", "cmdDeleteJob");
    delete_->setToolTip("Delete the selected Task in list above");
    connect(delete_, &QPushButton::clicked, this, &SpecialDiagnosticsTab::remove);
    save_ = ui::widgets::Button("Save", "cmdSaveJobs");
    save_->setToolTip("Save the above tasks");
    connect(save_, &QPushButton::clicked, this, &SpecialDiagnosticsTab::save);
    addDetails_ = ui::widgets::Button("Add Details", "cmdAddDetails");
    connect(addDetails_, &QPushButton::clicked, this, &SpecialDiagnosticsTab::addDetails);
    print_ = ui::widgets::Button("Print", "cmdPrintJobs");
    connect(print_, &QPushButton::clicked, this, &SpecialDiagnosticsTab::print);
    printGroup_ = new QRadioButton("Print Group");
    printGroup_->setObjectName("optPrintGroup");
    auto* printSelected = new QRadioButton("Print selected");
    printSelected->setObjectName("optPrintSelected");
    printGroup_->setChecked(true);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(ui::widgets::Caption("Search:", search_));
    searchRow->addWidget(search_, 1);
    searchRow->addWidget(add_);
    auto* left = new QVBoxLayout;
    left->addLayout(searchRow);
    left->addWidget(catalogue_, 1);

    auto* totals = new QHBoxLayout;
    totals->addWidget(delete_);
    totals->addWidget(save_);
    totals->addWidget(addDetails_);
    totals->addWidget(printGroup_);
    totals->addWidget(printSelected);
    totals->addWidget(print_);
    totals->addStretch();
    totals->addWidget(ui::widgets::Caption("TOTAL:", total_));
    totals->addWidget(total_);
    auto* right = new QVBoxLayout;
    right->addWidget(grid_, 1);
    right->addLayout(totals);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addLayout(right, 3);
}

bool SpecialDiagnosticsTab::run(const std::function<void()>& work) {
    return ui::RunGuarded(context_.session, work);
}

void SpecialDiagnosticsTab::showVisit(const ChargeVisit& visit, bool reload) {
    // Without reload, only the visit state changes and the lines stay as they are.
    if (reload)
        diagnostics_.load(visit);
    else
        diagnostics_.setVisit(visit);
    // The catalogue is filled on reload or when it is still empty; otherwise the user's search
    // results remain.
    if (reload || catalogue_->rowCount() == 0)
        fillCatalogue();
    refresh();
}

void SpecialDiagnosticsTab::fillCatalogue() {
    // items_ is replaced before the row count so that each row indexes into it.
    items_ = diagnostics_.catalogue(search_->text());
    catalogue_->setRowCount(static_cast<int>(items_.size()));
    for (int row = 0; row < catalogue_->rowCount(); ++row) {
        const DiagnosticItem& item = items_[row];
        SetChargeCell(catalogue_, row, JobType, QString::number(item.type), Qt::AlignLeft);
        SetChargeCell(catalogue_, row, JobTitle, item.title, Qt::AlignLeft);
        SetChargeCell(catalogue_, row, JobNo, QString::number(item.sno), Qt::AlignLeft);
        SetChargeCell(catalogue_, row, JobName, item.name, Qt::AlignLeft);
        SetChargeCell(catalogue_, row, JobAmount, item.amount.toWholeString(), Qt::AlignRight);
    }
    if (!items_.empty())
        catalogue_->selectRow(0);
}

void SpecialDiagnosticsTab::refresh() {
    // Set so that the cellChanged signals raised by refilling are ignored.
    showing_ = true;
    lines_ = diagnostics_.lines();
    grid_->setRowCount(static_cast<int>(lines_.size()));
    for (int row = 0; row < grid_->rowCount(); ++row) {
        const DiagnosticLine& line = lines_[row];
        SetChargeCell(grid_, row, LineType, QString::number(line.type), Qt::AlignLeft);
        SetChargeCell(grid_, row, LineTitle, line.title, Qt::AlignLeft);
        SetChargeCell(grid_, row, LineDetails, line.details, Qt::AlignLeft);
        SetChargeCell(grid_, row, LinePrice, line.price.toWholeString(), Qt::AlignRight);
        SetChargeCell(grid_, row, LineDisc, line.discount.toWholeString(), Qt::AlignHCenter,
                      diagnostics_.editable(line));
        SetChargeCell(grid_, row, LineNet, line.net.toWholeString(), Qt::AlignRight);
    }
    total_->setText(diagnostics_.total().toWholeString());
    const DiagnosticControls controls = diagnostics_.controls();
    add_->setEnabled(controls.add);
    delete_->setEnabled(controls.remove);
    save_->setEnabled(controls.save);
    addDetails_->setEnabled(controls.addDetails);
    // Print needs at least one line and the receipts' print control.
    print_->setEnabled(!lines_.empty() && receipts_.controls().print);
    showing_ = false;
}

const DiagnosticLine* SpecialDiagnosticsTab::currentLine() const {
    const int row = grid_->currentRow();
    // Returns null when no row is current or the grid holds more rows than lines_.
    return row >= 0 && row < static_cast<int>(lines_.size()) ? &lines_[row] : nullptr;
}

void SpecialDiagnosticsTab::add() {
    run([this] {
        const int row = catalogue_->currentRow();
        // With no valid row, add receives nullopt and answers with its "No Job" refusal.
        const std::optional<DiagnosticItem> item =
            row >= 0 && row < static_cast<int>(items_.size()) ? std::optional(items_[row]) : std::nullopt;
        ui::widgets::ShowRefusal(diagnostics_.add(item, ui::widgets::AskNoFirst));
        refresh();
    });
}

void SpecialDiagnosticsTab::remove() {
    const DiagnosticLine* line = currentLine();
    if (!line)
        return;
    // Copied because refresh inside the guarded work replaces lines_, which would leave the
    // pointer dangling.
    const DiagnosticLine chosen = *line;
    ui::RunGuarded(
        context_.session,
        [this, chosen] {
            ui::widgets::ShowRefusal(diagnostics_.remove(chosen, ui::widgets::AskNoFirst));
            refresh();
        },
        ui::AfterReconnect::ReportDelete);
}

void SpecialDiagnosticsTab::save() {
    ui::RunGuarded(
        context_.session,
        [this] {
            const Outcome<> outcome = diagnostics_.save();
            // The refresh comes first so the grid shows the reread lines even when the save is
            // refused.
            refresh();
            if (outcome.done()) {
                // accountChanged is emitted only when the save was done.
                emit accountChanged();
                ui::widgets::ShowNotice({MessageIcon::Information, "Saved", "Saved successfully"});
            } else
                ui::widgets::ShowRefusal(outcome);
        },
        ui::AfterReconnect::ReportSave);
}

void SpecialDiagnosticsTab::discountTyped(int row, int column) {
    if (showing_ || column != LineDisc || row < 0 || row >= static_cast<int>(lines_.size()))
        return;
    // Line and text are copied before the guarded work, because refresh replaces lines_.
    const DiagnosticLine line = lines_[row];
    const QString text = grid_->item(row, column)->text().trimmed();
    run([this, line, text] {
        // An empty cell means zero. Text that fails to parse is declined, and refresh then puts
        // back the stored discount.
        const std::optional<Money> discount = Money::parse(text.isEmpty() ? "0" : text);
        const Outcome<> outcome =
            discount ? diagnostics_.setDiscount(line, *discount) : Outcome<>::Declined();
        refresh();
        // Showing the refusal after refresh means the cell already holds the kept discount when
        // the message appears.
        ui::widgets::ShowRefusal(outcome);
    });
}

// The detail report of the current line, for its visit and token.
void SpecialDiagnosticsTab::addDetails() {
    const DiagnosticLine* line = currentLine();
    if (!line)
        return;
    const ui::HandOff values{
        {"PRNo", diagnostics_.mrNumber()}, {"RNDT", line->token}, {"SPLD", line->details}};
    run([this, values] { context_.screens.handOff("frmDetailRep", values); });
}

void SpecialDiagnosticsTab::print() {
    run([this] {
        const DiagnosticLine* line = currentLine();
        // Without a current line, type 0 and an empty token are passed; the radio buttons choose
        // between the whole group and the selected line.
        const auto receipt =
            receipts_.diagnosticsReceipt(diagnostics_.mrNumber(), line ? line->type : 0,
                                         line ? line->token : QString(), printGroup_->isChecked());
        // Stops when the receipt was refused.
        if (!ui::widgets::ShowRefusal(receipt))
            return;
        ShowReceipt(context_.session, context_.screens.workArea(), receipt.value);
        // Prints are counted after the receipt is shown, and refresh picks up the new state.
        receipts_.countPrints(receipt.value);
        refresh();
    });
}

} // namespace medvale::reception
