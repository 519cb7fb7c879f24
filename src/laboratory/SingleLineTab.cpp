/*
 * Edits one single-line test of the catalogue and lists the C and D tests found by name. A code
 * typed with Enter, or double-clicked in the list, is only emitted as codeEntered; the tab fills
 * itself when show is called with a CatalogueTest. Save builds a TestEntry from the fields, hands
 * it to TestCatalogue::saveSingleLine, then shows the returned serial and emits saved. Clear is
 * only emitted as clearRequested, and clear() resets the form to a new serial.
 */
#include "laboratory/SingleLineTab.h"

#include "laboratory/TestEntryWidgets.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace medvale::laboratory {

namespace {

// The C/D list's columns in twips: HID, HeadName, SNO, Code, Name, POP.
constexpr std::initializer_list<int> ListWidths{500, 1800, 600, 900, 2800, 500};

} // namespace

// All widgets are built at once. The heading box and list are filled by clear() or show().
SingleLineTab::SingleLineTab(TestCatalogue& catalogue, Session& session, QWidget* parent)
    : QWidget(parent)
    , catalogue_(catalogue)
    , session_(session) {
    build();
}

void SingleLineTab::build() {
    auto* layout = new QHBoxLayout(this);
    auto* entry = new QVBoxLayout;
    auto* form = new QFormLayout;
    serial_ = new QLabel;
    serial_->setObjectName("lblSNo2");
    codeField_ = ui::widgets::Field("txtCode2");
    name_ = ui::widgets::Field("txtName2");
    unit_ = ui::widgets::Field("txtUnit");
    initialResult_ = ui::widgets::Field("txtResult");
    price_ = ui::widgets::Field("txtPrice2");
    // Up to 12 characters, with only decimal keys accepted.
    price_->setMaxLength(12);
    ui::InstallKeyFilter(price_, ui::DecimalKey);
    headingBox_ = ui::widgets::FixedList("cmbHeading2");
    range_ = new QPlainTextEdit;
    range_->setObjectName("txtRange");
    range_->setMaximumHeight(120);
    // show() maps type "D" to the second entry and anything else to the first.
    type_ = ui::widgets::FixedList("cmbType2", TestCatalogue::SingleLineTypes);
    form->addRow("S.No.", serial_);
    form->addRow(ui::widgets::Caption("Code:", codeField_), codeField_);
    form->addRow(ui::widgets::Caption("Test Name:", name_), name_);
    form->addRow(ui::widgets::Caption("Unit:", unit_), unit_);
    form->addRow(ui::widgets::Caption("Initial Result:", initialResult_), initialResult_);
    form->addRow(ui::widgets::Caption("Price:", price_), price_);
    form->addRow(ui::widgets::Caption("Heading:", headingBox_), headingBox_);
    form->addRow(ui::widgets::Caption("Range:", range_), range_);
    form->addRow(ui::widgets::Caption("Type:", type_), type_);
    entry->addLayout(form);
    auto* buttons = new QHBoxLayout;
    save_ = ui::widgets::Button("Save Test", "cmdSave2");
    auto* clearButton = ui::widgets::Button("Clear", "cmdClear2");
    buttons->addWidget(save_);
    buttons->addWidget(clearButton);
    buttons->addStretch();
    entry->addLayout(buttons);
    entry->addStretch();
    layout->addLayout(entry, 2);

    auto* listColumn = new QVBoxLayout;
    auto* searchRow = new QHBoxLayout;
    search_ = ui::widgets::Field("txtSearchCD");
    searchRow->addWidget(ui::widgets::Caption("Search by Name:", search_));
    searchRow->addWidget(search_, 1);
    listColumn->addLayout(searchRow);
    list_ = ListGrid("GridCD", "C and D tests");
    listColumn->addWidget(list_, 1);
    records_ = new QLabel("Records:  ");
    records_->setObjectName("lblRecords");
    listColumn->addWidget(records_);
    layout->addLayout(listColumn, 3);

    // Only a non-empty trimmed code is emitted. The tab does not load the test itself.
    connect(codeField_, &QLineEdit::returnPressed, this, [this] {
        if (!codeField_->text().trimmed().isEmpty())
            emit codeEntered(codeField_->text().trimmed());
    });
    // Enter in the price goes on to the range.
    connect(price_, &QLineEdit::returnPressed, this, [this] { range_->setFocus(); });
    connect(save_, &QPushButton::clicked, this, &SingleLineTab::save);
    connect(clearButton, &QPushButton::clicked, this, &SingleLineTab::clearRequested);
    // Every change of the search text runs the list query again.
    connect(search_, &QLineEdit::textChanged, this,
            [this] { ui::RunGuarded(session_, [this] { refreshList(); }); });
    // A row with no code text is ignored.
    connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        const QString code = GridText(list_, row, "Code");
        if (!code.isEmpty())
            emit codeEntered(code);
    });
}

// editing governs the code field and saving governs the Save button.
void SingleLineTab::applyControls(const CatalogueControls& controls) {
    codeField_->setEnabled(controls.editing);
    save_->setEnabled(controls.saving);
}

void SingleLineTab::fillHeadingBox() {
    FillHeadingBox(session_, headingBox_);
}

// Resets the form for a new test: price "0", the catalogue's next serial, the first type, a
// refilled heading box with its first heading chosen when there is one, and a fresh list.
void SingleLineTab::clear() {
    for (QLineEdit* field : {codeField_, name_, unit_, initialResult_})
        field->clear();
    price_->setText("0");
    range_->clear();
    serial_->setText(QString::number(catalogue_.nextSerial()));
    type_->setCurrentIndex(0);
    fillHeadingBox();
    headingBox_->setCurrentIndex(headingBox_->count() > 0 ? 0 : -1);
    refreshList();
}

// The heading box is refilled before selecting, so headings added since are offered. A heading not
// found leaves nothing selected.
void SingleLineTab::show(const CatalogueTest& test) {
    codeField_->setText(test.code);
    serial_->setText(QString::number(test.sno));
    name_->setText(test.name);
    unit_->setText(test.unit);
    initialResult_->setText(test.initialResult);
    price_->setText(test.price.toTypedString());
    range_->setPlainText(test.range);
    type_->setCurrentIndex(test.type == "D" ? 1 : 0);
    fillHeadingBox();
    if (!ui::widgets::SelectById(headingBox_, test.heading))
        headingBox_->setCurrentIndex(-1);
}

void SingleLineTab::focusName() {
    name_->setFocus();
}

void SingleLineTab::refreshList() {
    FillListGrid(session_, list_, TestCatalogue::SingleLineList(search_->text()), ListWidths);
    // The record count leaves out the header rows, so one test shows "Records:  1".
    records_->setText("Records:  " + QString::number(list_->Rows() - list_->FixedRows()));
}

void SingleLineTab::save() {
    ui::RunGuarded(
        session_,
        [this] {
            // The type letter is taken from the combo's text, and the chosen heading from the
            // heading box.
            const TestEntry entry{codeField_->text(),
                                  name_->text(),
                                  price_->text(),
                                  TestCatalogue::TypeLetter(type_->currentText()),
                                  ChosenHeading(headingBox_),
                                  unit_->text(),
                                  initialResult_->text(),
                                  range_->toPlainText()};
            const auto outcome = catalogue_.saveSingleLine(entry, ui::widgets::AskNoFirst);
            if (!outcome.done()) {
                ui::widgets::ShowRefusal(outcome);
                // Focus goes to the field the outcome names. Any other field it names goes to the
                // heading box.
                if (outcome.focus == TestCatalogue::Field::Code)
                    codeField_->setFocus();
                else if (outcome.focus == TestCatalogue::Field::Name)
                    name_->setFocus();
                else if (outcome.focus == TestCatalogue::Field::Price)
                    price_->setFocus();
                else if (outcome.focus)
                    headingBox_->setFocus();
                return;
            }
            // The serial returned by the save is shown, and the list is refreshed to include the
            // saved test.
            serial_->setText(QString::number(outcome.value));
            ui::CurrentMessages().inform("Saved", "Record Saved.");
            refreshList();
            emit saved();
        },
        ui::AfterReconnect::ReportSave);
}

} // namespace medvale::laboratory
