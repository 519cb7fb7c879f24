/*
 * The "Test List" tab. Searching by code or name, together with the type filter, refills the tests
 * grid, and moving the current row refills the lines grid with that test's lines. A double click
 * sends the row's code out as testChosen. Delete removes the current row's test through the
 * catalogue, then refreshes the tab and emits deleted. Every database step runs under RunGuarded
 * with the session.
 */
#include "laboratory/TestListTab.h"

#include "laboratory/TestEntryWidgets.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace medvale::laboratory {

namespace {

// The tests grid's columns in twips: SNO, Code, Name, POP, Price.
constexpr std::initializer_list<int> TestWidths{600, 1000, 3600, 500, 900};

} // namespace

TestListTab::TestListTab(TestCatalogue& catalogue, Session& session, QWidget* parent)
    : QWidget(parent)
    , catalogue_(catalogue)
    , session_(session) {
    auto* layout = new QVBoxLayout(this);
    auto* searchRow = new QHBoxLayout;
    auto* searchBy = new QGroupBox("Search Test by");
    auto* options = new QHBoxLayout(searchBy);
    byCode_ = new QRadioButton("Code");
    byCode_->setObjectName("optCode");
    auto* byName = new QRadioButton("Name");
    byName->setObjectName("optName");
    // Name is the default search; only byCode_ is kept, because its checked state alone chooses
    // between code and name.
    byName->setChecked(true);
    options->addWidget(byCode_);
    options->addWidget(byName);
    search_ = ui::widgets::Field("txtSearch");
    search_->setAccessibleName("Search Test by");
    // The empty first item lists tests of every type.
    type_ = ui::widgets::FixedList("cmbType3", {"", "A", "B", "C", "D"});
    searchRow->addWidget(searchBy);
    searchRow->addWidget(search_, 1);
    searchRow->addWidget(ui::widgets::Caption("Type:", type_));
    searchRow->addWidget(type_);
    layout->addLayout(searchRow);

    auto* grids = new QHBoxLayout;
    tests_ = ListGrid("GridTests", "Tests");
    lines_ = ListGrid("GridLines", "Lines of the test");
    grids->addWidget(tests_, 1);
    grids->addWidget(lines_, 1);
    layout->addLayout(grids, 1);
    delete_ = ui::widgets::Button("Delete", "cmdDelete");
    layout->addWidget(delete_, 0, Qt::AlignLeft);

    // One handler serves the search text, the type box and the search option.
    const auto refreshGuarded = [this] {
        ui::RunGuarded(session_, [this] { refresh(); });
    };
    connect(search_, &QLineEdit::textChanged, this, refreshGuarded);
    connect(type_, &QComboBox::currentIndexChanged, this, refreshGuarded);
    // toggled fires both when Code is checked and when it is unchecked, so choosing Name also
    // refreshes even though that button is not connected.
    connect(byCode_, &QRadioButton::toggled, this, refreshGuarded);
    // The first argument is the new current row; with no row, GridText gives an empty code to
    // TestLines.
    connect(tests_, &QTableWidget::currentCellChanged, this,
            [this](int row) { ui::RunGuarded(session_, [this, row] { showLines(row); }); });
    connect(tests_, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        // Double clicks on header rows give an empty code and emit nothing.
        const QString code = GridText(tests_, row, "Code");
        if (!code.isEmpty())
            emit testChosen(code);
    });
    connect(delete_, &QPushButton::clicked, this, &TestListTab::remove);
}

void TestListTab::applyControls(const CatalogueControls& controls) {
    delete_->setEnabled(controls.deletion);
}

void TestListTab::refresh() {
    FillListGrid(session_, tests_,
                 TestCatalogue::TestList(byCode_->isChecked() ? TestSearch::Code : TestSearch::Name,
                                         search_->text(), type_->currentText()),
                 TestWidths);
    // The lines grid follows whatever row is current after the tests grid is refilled.
    showLines(tests_->currentRow());
}

void TestListTab::showLines(int row) {
    // No widths are given, so the lines grid keeps the column widths FillGrid sets.
    FillListGrid(session_, lines_, TestCatalogue::TestLines(GridText(tests_, row, "Code")), {});
}

void TestListTab::remove() {
    // Nothing happens without a current data row.
    const QString code = GridText(tests_, tests_->currentRow(), "Code");
    if (code.isEmpty())
        return;
    ui::RunGuarded(
        session_,
        [&] {
            // The catalogue asks for confirmation through AskNoFirst and refuses codes still used
            // by bills, accounts or bookings.
            const auto outcome = catalogue_.remove(code, ui::widgets::AskNoFirst);
            // The list is refreshed and deleted is emitted only when ShowRefusal returns true.
            if (ui::widgets::ShowRefusal(outcome)) {
                refresh();
                emit deleted();
            }
        },
        ui::AfterReconnect::ReportDelete);
}

} // namespace medvale::laboratory
