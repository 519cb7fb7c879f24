/*
 * A Qt form for the sub-account catalogue: a title list, entry fields, a search box, the item grid
 * and the Save, Clear, Delete, Report and Close buttons. Each handler runs inside runGuarded,
 * hands the work to SubAccountCatalogue and updates the widgets from its result. Changing the
 * title or pressing Clear resets the form through clear(), which takes the button rights and the
 * proposed number from the catalogue and refills the grid. A double click loads a grid row into
 * the form and makes it the item Save changes.
 */
#include "accounts/SubAccountScreen.h"

#include "accounts/AccountsReports.h"
#include "core/Session.h"
#include "ui/Fillers.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"
#include "ui/report/ReportError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace medvale::accounts {

namespace {

// Grid column widths in twips: AccTID, SNO, Expression, Amount, LDef.
constexpr int ColumnWidths[] = {700, 470, 6650, 960, 800};
// Wide enough for the grid's columns without scrolling.
constexpr int FrameWidth = 740;

} // namespace

SubAccountScreen::SubAccountScreen(const ui::ScreenContext& context)
    : ui::Screen("frmSubAcc", context)
    , catalogue_(context.session) {
    setWindowTitle("Manage Sub Accouts");
    build();
}

void SubAccountScreen::build() {
    auto* frame = new QWidget;
    frame->setMinimumWidth(FrameWidth);
    auto* layout = new QVBoxLayout(frame);
    QLabel* heading = ui::widgets::Heading("Manage Revenue Sub Accounts", "lblTitle");
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    auto* form = new QFormLayout;
    title_ = ui::widgets::FixedList("cmbAccTitle", SubAccountCatalogue::TitleItems);
    id_ = ui::widgets::Field("txtID");
    // Filled only from catalogue numbers and edit texts.
    id_->setReadOnly(true);
    name_ = ui::widgets::Field("txtName");
    charges_ = ui::widgets::Field("txtCharges");
    // Charges are limited to 12 characters and filtered by DigitsOnlyKey.
    charges_->setMaxLength(12);
    ui::InstallKeyFilter(charges_, ui::DigitsOnlyKey);
    loadByDefault_ = new QCheckBox("Load by default");
    loadByDefault_->setObjectName("chkLoadByDefault");
    form->addRow(ui::widgets::Caption("Acc. Title:", title_), title_);
    form->addRow(ui::widgets::Caption(" ID:", id_), id_);
    form->addRow(ui::widgets::Caption(" Name:", name_), name_);
    form->addRow(ui::widgets::Caption("Charges:", charges_), charges_);
    form->addRow(QString(), loadByDefault_);
    layout->addLayout(form);

    auto* searchRow = new QHBoxLayout;
    search_ = ui::widgets::Field("txtSearch");
    searchRow->addWidget(ui::widgets::Caption("Search:", search_));
    searchRow->addWidget(search_, 1);
    layout->addLayout(searchRow);

    grid_ = new ui::FlexGrid;
    grid_->setObjectName("GridItems");
    grid_->setAccessibleName("Sub accounts");
    layout->addWidget(grid_, 1);
    layout->addWidget(new QLabel("Double Click the record you want to edit"));

    auto* buttons = new QHBoxLayout;
    save_ = ui::widgets::Button("Save", "cmdSave");
    auto* clearButton = ui::widgets::Button("Clear", "cmdClear");
    delete_ = ui::widgets::Button("Delete", "cmdDelete");
    report_ = ui::widgets::Button("Report", "cmdReport");
    auto* close = ui::widgets::Button("Close", "cmdClose");
    for (QPushButton* button : {save_, clearButton, delete_, report_, close})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    // A new title hides or shows the checkbox, resets the form and refills the grid.
    connect(title_, &QComboBox::currentIndexChanged, this, [this] { runGuarded([this] { chooseTitle(); }); });
    // Every edit of the search text refills the grid with the filtered list.
    connect(search_, &QLineEdit::textChanged, this, [this] { runGuarded([this] { refreshGrid(); }); });
    // Only the row is passed on; the column is ignored.
    connect(grid_, &QTableWidget::cellDoubleClicked, this,
            [this](int row) { runGuarded([this, row] { edit(row); }); });
    // Save, Delete and Report wrap their own runGuarded, and Save and Delete pass a reconnect
    // option.
    connect(save_, &QPushButton::clicked, this, &SubAccountScreen::save);
    connect(clearButton, &QPushButton::clicked, this, [this] {
        runGuarded([this] {
            clear();
            name_->setFocus();
        });
    });
    connect(delete_, &QPushButton::clicked, this, &SubAccountScreen::remove);
    connect(report_, &QPushButton::clicked, this, &SubAccountScreen::report);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    setMainFrame(frame);
}

void SubAccountScreen::load() {
    // The blocker stops the index change from calling chooseTitle as well, so it runs exactly
    // once, even when the index is already 0.
    const QSignalBlocker quiet(title_);
    title_->setCurrentIndex(0);
    chooseTitle();
}

int SubAccountScreen::title() const {
    return SubAccountCatalogue::TitleOf(title_->currentText());
}

void SubAccountScreen::chooseTitle() {
    // Only the general charges (title 3) have the "load by default" checkbox.
    loadByDefault_->setVisible(title() == SubAccountCatalogue::GeneralExpenses);
    clear();
}

void SubAccountScreen::clear() {
    {
        // Blocked so that clearing the search does not refill the grid midway through the reset;
        // refreshGrid runs once at the end.
        const QSignalBlocker quiet(search_);
        search_->clear();
    }
    name_->clear();
    // Save rejects "0" until a positive amount is typed.
    charges_->setText("0");
    loadByDefault_->setChecked(false);
    // catalogue_.clear also forgets the edited item, so the next Save inserts.
    id_->setText(QString::number(catalogue_.clear(title())));
    // Button states are read again from the current rights on every reset.
    const SubAccountControls controls = catalogue_.controls();
    save_->setEnabled(controls.save);
    delete_->setEnabled(controls.remove);
    report_->setEnabled(controls.report);
    refreshGrid();
}

void SubAccountScreen::refreshGrid() {
    const BoundQuery list = SubAccountCatalogue::ItemList(title(), search_->text());
    ui::FillGrid(session(), list.sql, grid_, list.values);
    // Widths go to grid columns 1 to 5 (AccTID to LDef); column 0 keeps the width FillGrid gave
    // it.
    for (int column = 0; column < static_cast<int>(std::size(ColumnWidths)); ++column)
        grid_->setColWidth(column + 1, ColumnWidths[column]);
    // Centres AccTID and SNO in the data rows only; the fixed header rows are skipped.
    for (int row = grid_->FixedRows(); row < grid_->Rows(); ++row)
        for (int column : {1, 2})
            grid_->item(row, column)->setTextAlignment(Qt::AlignCenter);
}

void SubAccountScreen::edit(int row) {
    // Header rows and out-of-range rows are ignored.
    if (row < grid_->FixedRows() || row >= grid_->Rows())
        return;
    const std::optional<SubAccountEntry> entry =
        catalogue_.edit(title(), grid_->CellValue(row, 2).toLongLong());
    // When the catalogue refuses (no edit right, or the row is gone), the form keeps its contents.
    if (!entry)
        return;
    id_->setText(entry->id);
    name_->setText(entry->name);
    charges_->setText(entry->charges);
    loadByDefault_->setChecked(entry->loadByDefault);
}

void SubAccountScreen::focusField(std::optional<SubAccountCatalogue::Field> field) {
    if (!field)
        return;
    switch (*field) {
    case SubAccountCatalogue::Field::Title:
        title_->setFocus();
        break;
    case SubAccountCatalogue::Field::Name:
        name_->setFocus();
        break;
    case SubAccountCatalogue::Field::Charges:
        charges_->setFocus();
        break;
    }
}

void SubAccountScreen::save() {
    runGuarded(
        [this] {
            const SubAccountEntry entry{title(), id_->text(), name_->text(), charges_->text(),
                                        loadByDefault_->isChecked()};
            const auto outcome = catalogue_.save(entry);
            if (!outcome.done()) {
                ui::widgets::ShowNotice(outcome.notice);
                // Moves focus to the field the refusal names, if it names one.
                focusField(outcome.focus);
                return;
            }
            // Shows the number actually used, which can differ from the proposed one when the
            // insert drew a fresh number.
            id_->setText(QString::number(outcome.value));
            refreshGrid();
        },
        ui::AfterReconnect::ReportSave);
}

void SubAccountScreen::remove() {
    runGuarded(
        [this] {
            // The item removed is the number at the start of the id text; after a Clear that is
            // the proposed next number.
            const auto outcome = catalogue_.remove(title(), id_->text(), ui::widgets::AskNoFirst);
            if (outcome.refused()) {
                ui::widgets::ShowNotice(outcome.notice);
                focusField(outcome.focus);
            }
            // An outcome that is neither refused nor done shows nothing and leaves the grid as it
            // is.
            if (outcome.done())
                refreshGrid();
        },
        ui::AfterReconnect::ReportDelete);
}

void SubAccountScreen::report() {
    runGuarded([this] {
        const auto outcome = catalogue_.report(title());
        if (!outcome.done()) {
            ui::widgets::ShowNotice(outcome.notice);
            return;
        }
        try {
            ShowSubAccountsReport(session(), screens().workArea(), outcome.value, title_->currentText());
        } catch (const ui::report::ReportError& error) {
            ui::CurrentMessages().stop("Printer Page?", error.what());
        }
    });
}

} // namespace medvale::accounts
