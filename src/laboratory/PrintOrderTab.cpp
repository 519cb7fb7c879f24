/*
 * The print-order tab: a name search and a type filter refill the grid through refresh, and Test
 * Up and Test Down swap the chosen test with its neighbour in the catalogue. Each filter change
 * reruns refresh under RunGuarded with the session. A swap refreshes the grid and keeps the moved
 * test chosen. The moving buttons are enabled only while applyControls reports editing.
 */
#include "laboratory/PrintOrderTab.h"

#include "laboratory/TestEntryWidgets.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace medvale::laboratory {

namespace {

// The grid's columns in twips: SNO, Code, Name, POP, Price.
constexpr std::initializer_list<int> Widths{600, 1000, 3600, 500, 900};

} // namespace

PrintOrderTab::PrintOrderTab(TestCatalogue& catalogue, Session& session, QWidget* parent)
    : QWidget(parent)
    , catalogue_(catalogue)
    , session_(session) {
    auto* layout = new QVBoxLayout(this);
    auto* searchRow = new QHBoxLayout;
    search_ = ui::widgets::Field("txtSearchOrder");
    type_ = ui::widgets::FixedList("cmbTypeOrder", {"", "A", "B", "C", "D"});
    searchRow->addWidget(ui::widgets::Caption("Search by Name", search_));
    searchRow->addWidget(search_, 1);
    searchRow->addWidget(ui::widgets::Caption("Type:", type_));
    searchRow->addWidget(type_);
    layout->addLayout(searchRow);
    auto* body = new QHBoxLayout;
    grid_ = ListGrid("GridOrder", "Tests in print order");
    body->addWidget(grid_, 1);
    auto* buttons = new QVBoxLayout;
    up_ = ui::widgets::Button("Test Up", "cmdTestUp");
    down_ = ui::widgets::Button("Test Down", "cmdTestDown");
    auto* report = ui::widgets::Button("Report", "cmdOrderReport");
    for (QPushButton* button : {up_, down_, report})
        buttons->addWidget(button);
    buttons->addStretch();
    body->addLayout(buttons);
    layout->addLayout(body, 1);

    // Both filters share this, so every keystroke or type change rebuilds the list under the same
    // guard.
    const auto refreshGuarded = [this] {
        ui::RunGuarded(session_, [this] { refresh(); });
    };
    connect(search_, &QLineEdit::textChanged, this, refreshGuarded);
    connect(type_, &QComboBox::currentIndexChanged, this, refreshGuarded);
    connect(up_, &QPushButton::clicked, this, [this] { move(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { move(1); });
    connect(report, &QPushButton::clicked, this, &PrintOrderTab::priceListRequested);
}

void PrintOrderTab::applyControls(const CatalogueControls& controls) {
    // Only the moving buttons follow editing; search and Report stay usable.
    up_->setEnabled(controls.editing);
    down_->setEnabled(controls.editing);
}

void PrintOrderTab::refresh() {
    FillListGrid(session_, grid_, TestCatalogue::PrintOrder(search_->text(), type_->currentText()), Widths);
}

// The chosen test changes places with the one above or below; nothing at either end.
void PrintOrderTab::move(int step) {
    // With no selection, currentRow is -1, which the fixed-row test below rejects.
    const int row = grid_->currentRow();
    const int other = row + step;
    // For example, with one fixed row and five rows, Up on row 1 gives 0 and Down on row 4 gives
    // 5, so both do nothing.
    if (row < grid_->FixedRows() || other < grid_->FixedRows() || other >= grid_->Rows())
        return;
    // Both codes are read before the swap, because refresh rebuilds the grid.
    const QString code = GridText(grid_, row, "Code");
    const QString otherCode = GridText(grid_, other, "Code");
    ui::RunGuarded(session_, [&] {
        // A refusal is shown and leaves the grid as it was.
        if (!ui::widgets::ShowRefusal(catalogue_.swapPrintOrder(code, otherCode)))
            return;
        refresh();
        // The selection follows the test to its new row, on column 2 (Name), so repeated clicks
        // keep moving the same test.
        grid_->setCurrentCell(other, 2);
    });
}

} // namespace medvale::laboratory
