/*
 * The report-headings tab. On the left, New, Save and Delete edit headings through number and name
 * fields; double-clicking the headings grid fills those fields. On the right, a frame lists the
 * tests inside and outside the heading chosen in the combo, and Add moves one in. Every database
 * call runs through RunGuarded with the session, and Save, Delete and Add also name what to report
 * after a reconnect. Saving or deleting refreshes the grid, combo and both lists and emits
 * changed; adding a test reloads only the lists before changed. applyControls sets the button and
 * double-click rights.
 */
#include "laboratory/ReportHeadingsTab.h"

#include "laboratory/TestEntryWidgets.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"
#include "ui/KeyFilters.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace medvale::laboratory {

namespace {

// Columns in twips: the headings grid's HID, HeadName; the test lists' SNO, Code, Name.
constexpr std::initializer_list<int> HeadingWidths{600, 3000};
constexpr std::initializer_list<int> TestWidths{500, 900, 2400};

} // namespace

ReportHeadingsTab::ReportHeadingsTab(ReportHeadings& headings, Session& session, QWidget* parent)
    : QWidget(parent)
    , headings_(headings)
    , session_(session) {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* form = new QFormLayout;
    number_ = ui::widgets::Field("txtHeadID");
    // Three digits cover 1 to 100. The key filter keeps letters out, and ReportHeadings still
    // rejects 0 and numbers above 100.
    number_->setMaxLength(3);
    ui::InstallKeyFilter(number_, ui::DigitsOnlyKey);
    name_ = ui::widgets::Field("txtHeadName");
    form->addRow(ui::widgets::Caption("Head ID:", number_), number_);
    form->addRow(ui::widgets::Caption("H. Name:", name_), name_);
    left->addLayout(form);
    grid_ = ListGrid("GridHeadings", "Report headings");
    left->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    auto* newHeading = ui::widgets::Button("New", "cmdNewHead");
    save_ = ui::widgets::Button("Save", "cmdSaveHead");
    delete_ = ui::widgets::Button("Delete", "cmdDeleteHead");
    for (QPushButton* button : {newHeading, save_, delete_})
        buttons->addWidget(button);
    left->addLayout(buttons);
    layout->addLayout(left, 2);

    auto* frame = new QGroupBox("Add Test to Heading");
    auto* frameLayout = new QVBoxLayout(frame);
    testHeading_ = ui::widgets::FixedList("cmbTestHeading");
    auto* headingRow = new QHBoxLayout;
    headingRow->addWidget(ui::widgets::Caption("Test Heading:", testHeading_));
    headingRow->addWidget(testHeading_, 1);
    frameLayout->addLayout(headingRow);
    auto* lists = new QHBoxLayout;
    // Builds one test column: a caption and a search field above the grid.
    const auto listColumn = [&](const QString& caption, QLineEdit* search, ui::FlexGrid* grid) {
        auto* column = new QVBoxLayout;
        auto* row = new QHBoxLayout;
        row->addWidget(ui::widgets::Caption(caption, search));
        row->addWidget(search, 1);
        column->addLayout(row);
        column->addWidget(grid, 1);
        return column;
    };
    searchIn_ = ui::widgets::Field("txtSearchIn");
    searchOut_ = ui::widgets::Field("txtSearchOut");
    testsIn_ = ListGrid("GridInHeading", "Tests in the heading");
    testsOut_ = ListGrid("GridNotInHeading", "Tests not in the heading");
    add_ = ui::widgets::Button("<< Add", "cmdAddToHeading");
    // Tests inside the heading sit to the left of Add and the others to the right, so "<< Add"
    // points toward the destination.
    lists->addLayout(listColumn("Search by Name:", searchIn_, testsIn_), 1);
    lists->addWidget(add_);
    lists->addLayout(listColumn("Search:", searchOut_, testsOut_), 1);
    frameLayout->addLayout(lists, 1);
    layout->addWidget(frame, 3);

    // Copies the heading into the fields, so Save renames it and Delete removes it.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        number_->setText(GridText(grid_, row, "HID"));
        name_->setText(GridText(grid_, row, "HeadName"));
    });
    connect(newHeading, &QPushButton::clicked, this,
            [this] { ui::RunGuarded(session_, [this] { proposeNew(); }); });
    connect(save_, &QPushButton::clicked, this, &ReportHeadingsTab::save);
    connect(delete_, &QPushButton::clicked, this, &ReportHeadingsTab::remove);
    const auto refreshTestsGuarded = [this] {
        ui::RunGuarded(session_, [this] { refreshTests(); });
    };
    // Changing the combo or either search field reloads both test lists.
    connect(testHeading_, &QComboBox::currentIndexChanged, this, refreshTestsGuarded);
    connect(searchIn_, &QLineEdit::textChanged, this, refreshTestsGuarded);
    connect(searchOut_, &QLineEdit::textChanged, this, refreshTestsGuarded);
    connect(add_, &QPushButton::clicked, this, &ReportHeadingsTab::addTest);
    // A grid stays clickable while Add is disabled, so the double-click repeats Add's rights check
    // itself.
    connect(testsOut_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (controls_.saving)
            addTest();
    });
    connect(testsIn_, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        const QString code = GridText(testsIn_, row, "Code");
        // A row without a code emits nothing.
        if (!code.isEmpty())
            emit testChosen(code);
    });
}

void ReportHeadingsTab::applyControls(const CatalogueControls& controls) {
    // The controls are kept for the double-click add, which reads saving on every click.
    controls_ = controls;
    save_->setEnabled(controls.saving);
    add_->setEnabled(controls.saving);
    delete_->setEnabled(controls.deletion);
}

void ReportHeadingsTab::refresh() {
    FillListGrid(session_, grid_, ReportHeadings::List(), HeadingWidths);
    // The combo is refilled before refreshTests reads the chosen heading, so a new or deleted
    // heading is already in it.
    FillHeadingBox(session_, testHeading_);
    refreshTests();
}

void ReportHeadingsTab::refreshTests() {
    // Both lists use the same heading, so apart from the search filters each test appears in
    // exactly one of them.
    const qint64 heading = ChosenHeading(testHeading_);
    FillListGrid(session_, testsIn_, ReportHeadings::TestsIn(heading, searchIn_->text()), TestWidths);
    FillListGrid(session_, testsOut_, ReportHeadings::TestsNotIn(heading, searchOut_->text()), TestWidths);
}

void ReportHeadingsTab::proposeNew() {
    name_->clear();
    // When no number is free, the number field keeps its old text and only the name is cleared.
    if (const std::optional<qint64> free = headings_.proposeNew())
        number_->setText(QString::number(*free));
    name_->setFocus();
}

void ReportHeadingsTab::save() {
    ui::RunGuarded(
        session_,
        [this] {
            const auto outcome = headings_.save(number_->text(), name_->text());
            // A refusal naming Number focuses the number field; any other refusal focuses the
            // name.
            if (!ui::widgets::ShowRefusal(outcome)) {
                (outcome.focus == ReportHeadings::Field::Number ? number_ : name_)->setFocus();
                return;
            }
            // This needs a full refresh, because a new heading must also reach the combo.
            refresh();
            emit changed();
        },
        ui::AfterReconnect::ReportSave);
}

void ReportHeadingsTab::remove() {
    ui::RunGuarded(
        session_,
        [this] {
            // ReportHeadings checks again after the question, so a refusal can still come after
            // the user answers yes.
            if (!ui::widgets::ShowRefusal(headings_.remove(number_->text(), ui::widgets::AskNoFirst)))
                return;
            refresh();
            emit changed();
        },
        ui::AfterReconnect::ReportDelete);
}

void ReportHeadingsTab::addTest() {
    // The code is taken from the current row of the outside list; an empty code ends here before
    // any guarded call.
    const QString code = GridText(testsOut_, testsOut_->currentRow(), "Code");
    if (code.isEmpty())
        return;
    ui::RunGuarded(
        session_,
        [&] {
            if (!ui::widgets::ShowRefusal(headings_.addTest(ChosenHeading(testHeading_), code)))
                return;
            // Only the test lists change on a move, so the headings grid and the combo are left as
            // they are.
            refreshTests();
            emit changed();
        },
        ui::AfterReconnect::ReportSave);
}

} // namespace medvale::laboratory
