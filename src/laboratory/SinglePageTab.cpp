/*
 * Edits an A or B test: the form writes the test's main record through
 * TestCatalogue::saveSinglePage, while the two grids read and write, through TestStructure, the
 * headings of the saved test in code_ and the lines of the heading in heading_. Loading always
 * runs as one chain: loadHeadings selects a row and calls headingRowChosen, which sets heading_
 * and calls loadLines. While a grid is refilled, filling_ is set so that the grid's own change
 * signals are not taken for edits. An edited cell saves its whole row, and the grid is then
 * refilled from the stored rows.
 */
#include "laboratory/SinglePageTab.h"

#include "core/Session.h"
#include "laboratory/TestEntryWidgets.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"
#include "ui/KeyFilters.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace medvale::laboratory {

namespace {

// Column indices of the two grids, in the order of the header labels set in build; the code
// column, and in the lines grid also the heading-number column, are filled but hidden.
enum HeadingColumn { HeadingCode, HeadingNumber, HeadingText, HeadingPosition };
enum LineColumn {
    LineCode,
    LineHeading,
    LineNumber,
    LineDescription,
    LineUnit,
    LineResult,
    LineRange,
    LinePosition
};

// The grid has one column per label, no row header and one selectable cell at a time; rows are
// added only through AddRow.
QTableWidget* EditGrid(const QString& objectName, const QString& accessibleName, const QStringList& columns) {
    auto* grid = new QTableWidget(0, static_cast<int>(columns.size()));
    grid->setObjectName(objectName);
    grid->setAccessibleName(accessibleName);
    grid->setHorizontalHeaderLabels(columns);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->setMinimumHeight(160);
    return grid;
}

// Appends a row of texts; only the listed columns can be typed in.
void AddRow(QTableWidget* grid, const QStringList& texts, std::initializer_list<int> editable, bool mayType) {
    // With mayType false every cell is read-only, whatever the editable list says; with editable
    // {HeadingText, HeadingPosition}, columns 0 and 1 stay read-only in any case.
    const int row = grid->rowCount();
    grid->insertRow(row);
    for (int column = 0; column < texts.size(); ++column) {
        auto* cell = new QTableWidgetItem(texts[column]);
        if (!mayType || std::find(editable.begin(), editable.end(), column) == editable.end())
            cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
        grid->setItem(row, column, cell);
    }
}

// A missing cell, a blank cell and text that is not a whole number all give 0, which callers take
// as no row or the blank new row.
qint64 NumberIn(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* cell = grid->item(row, column);
    return cell ? cell->text().trimmed().toLongLong() : 0;
}

// A missing cell gives empty text.
QString TextIn(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* cell = grid->item(row, column);
    return cell ? cell->text() : QString();
}

// Makes the row of that number current, else the first row.
void SelectRowOf(QTableWidget* grid, int column, qint64 number) {
    // A number of 0 or below skips the search. The cell made current is the one right of the
    // number column: HeadingNumber 1 gives HeadingText 2, and LineNumber 2 gives LineDescription
    // 3. With no rows, nothing becomes current.
    for (int row = 0; number > 0 && row < grid->rowCount(); ++row)
        if (NumberIn(grid, row, column) == number) {
            grid->setCurrentCell(row, column + 1);
            return;
        }
    if (grid->rowCount() > 0)
        grid->setCurrentCell(0, column + 1);
}

} // namespace

SinglePageTab::SinglePageTab(TestCatalogue& catalogue, TestStructure& structure, Session& session,
                             QWidget* parent)
    : QWidget(parent)
    , catalogue_(catalogue)
    , structure_(structure)
    , session_(session) {
    build();
}

void SinglePageTab::build() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* form = new QFormLayout;
    serial_ = new QLabel;
    serial_->setObjectName("lblSNo");
    codeField_ = ui::widgets::Field("txtCode");
    name_ = ui::widgets::Field("txtName");
    headingBox_ = ui::widgets::FixedList("cmbHeading");
    type_ = ui::widgets::FixedList("cmbType", TestCatalogue::SinglePageTypes);
    price_ = ui::widgets::Field("txtPrice");
    // Price takes at most 12 characters and gets the DecimalKey filter; TestCatalogue::check still
    // parses and bounds the value on save.
    price_->setMaxLength(12);
    ui::InstallKeyFilter(price_, ui::DecimalKey);
    form->addRow("S.No.", serial_);
    form->addRow(ui::widgets::Caption("Code:", codeField_), codeField_);
    form->addRow(ui::widgets::Caption("Test Name:", name_), name_);
    form->addRow(ui::widgets::Caption("Report Heading:", headingBox_), headingBox_);
    form->addRow(ui::widgets::Caption("Type:", type_), type_);
    form->addRow(ui::widgets::Caption("Price:", price_), price_);
    top->addLayout(form, 1);
    auto* buttons = new QVBoxLayout;
    save_ = ui::widgets::Button("Save Test", "cmdSave");
    auto* clearButton = ui::widgets::Button("Clear", "cmdClear");
    buttons->addWidget(save_);
    buttons->addWidget(clearButton);
    buttons->addStretch();
    top->addLayout(buttons);
    layout->addLayout(top);

    headings_ = EditGrid("DGH", "Test headings", {"CODE", "HSNO", "HEADING", "HPNo"});
    headings_->setColumnHidden(HeadingCode, true);
    for (const auto& [column, width] :
         {std::pair{HeadingNumber, 45}, std::pair{HeadingText, 150}, std::pair{HeadingPosition, 45}})
        headings_->setColumnWidth(column, width);
    lines_ =
        EditGrid("DGD", "Result lines", {"CODE", "HSNO", "DSNO", "DES", "UNIT", "RESULT", "Range", "DPNO"});
    lines_->setColumnHidden(LineCode, true);
    lines_->setColumnHidden(LineHeading, true);
    for (const auto& [column, width] :
         {std::pair{LineNumber, 45}, std::pair{LineDescription, 200}, std::pair{LineUnit, 80},
          std::pair{LineResult, 80}, std::pair{LineRange, 180}, std::pair{LinePosition, 45}})
        lines_->setColumnWidth(column, width);
    // A double click opens the range box instead of typing in the cell.
    lines_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                            QAbstractItemView::SelectedClicked);
    // The lines grid stays disabled until headingRowChosen finds a saved heading number.
    lines_->setEnabled(false);
    rangeBox_ = new QPlainTextEdit;
    rangeBox_->setObjectName("txtRangeBox");
    rangeBox_->setAccessibleName("Range");
    rangeBox_->setMaximumHeight(110);
    rangeBox_->hide();
    // The tab filters the box's events, so eventFilter sees its Esc key and its loss of focus.
    rangeBox_->installEventFilter(this);

    auto* grids = new QHBoxLayout;
    // Makes an Up and a Down button for one grid, named like cmdHeadUp or cmdLineDown, with Up
    // moving by -1 and Down by +1. Each button goes into moves_, so that applyControls can enable
    // them by the editing right.
    const auto moveButtons = [this](const QString& what, const QString& name) {
        auto* column = new QVBoxLayout;
        for (const auto& [caption, step] : {std::pair{"Up", -1}, std::pair{"Down", 1}}) {
            auto* button = ui::widgets::Button(what + " " + caption, "cmd" + name + caption);
            moves_ << button;
            column->addWidget(button);
            connect(button, &QPushButton::clicked, this,
                    [this, name, step] { name == "Head" ? moveHeading(step) : moveLine(step); });
        }
        column->addStretch();
        return column;
    };
    grids->addWidget(headings_, 2);
    grids->addLayout(moveButtons("Heading", "Head"));
    auto* linesColumn = new QVBoxLayout;
    linesColumn->addWidget(lines_, 1);
    linesColumn->addWidget(rangeBox_);
    grids->addLayout(linesColumn, 5);
    grids->addLayout(moveButtons("Line", "Line"));
    layout->addLayout(grids, 1);
    auto* hint = new QLabel("HINT:  Double click the Range box to view vertically and then Esc to save");
    hint->setObjectName("lblHint");
    layout->addWidget(hint);

    // A blank code emits nothing, and a typed code is passed on trimmed.
    connect(codeField_, &QLineEdit::returnPressed, this, [this] {
        if (!codeField_->text().trimmed().isEmpty())
            emit codeEntered(codeField_->text().trimmed());
    });
    connect(save_, &QPushButton::clicked, this, &SinglePageTab::save);
    connect(clearButton, &QPushButton::clicked, this, [this] {
        // clear queries the database for the next serial and the headings, which is why it runs
        // guarded; the focus returns to Code either way.
        ui::RunGuarded(session_, [this] { clear(); });
        codeField_->setFocus();
    });
    // Only a change of row reloads the lines, not a move between cells of one row. Changes during
    // a refill are ignored because loadHeadings calls headingRowChosen itself.
    connect(headings_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        if (!filling_ && row != previous)
            headingRowChosen(row);
    });
    connect(headings_, &QTableWidget::itemChanged, this, &SinglePageTab::headingChanged);
    connect(lines_, &QTableWidget::itemChanged, this, &SinglePageTab::lineChanged);
    // Only the row is used, so the range box opens for that line whichever column was clicked.
    connect(lines_, &QTableWidget::cellDoubleClicked, this, [this](int row) { openRangeBox(row); });
}

void SinglePageTab::applyControls(const CatalogueControls& controls) {
    // Kept for loadHeadings and loadLines, so grids already shown keep their typeable cells until
    // their next reload.
    controls_ = controls;
    codeField_->setEnabled(controls.editing);
    save_->setEnabled(controls.saving);
    for (QPushButton* move : moves_)
        move->setEnabled(controls.editing);
}

void SinglePageTab::fillHeadingBox() {
    FillHeadingBox(session_, headingBox_);
}

void SinglePageTab::clear() {
    // With code_ and heading_ emptied, loadHeadings leaves both grids empty and the lines grid
    // disabled. The serial is only displayed; the saved number comes back from save.
    code_.clear();
    heading_ = 0;
    codeField_->clear();
    name_->clear();
    price_->setText("0");
    serial_->setText(QString::number(catalogue_.nextSerial()));
    type_->setCurrentIndex(0);
    fillHeadingBox();
    // An empty heading list leaves no heading chosen.
    headingBox_->setCurrentIndex(headingBox_->count() > 0 ? 0 : -1);
    loadHeadings(0);
}

void SinglePageTab::show(const CatalogueTest& test) {
    code_ = test.code;
    codeField_->setText(test.code);
    serial_->setText(QString::number(test.sno));
    name_->setText(test.name);
    price_->setText(test.price.toTypedString());
    // Only "B" picks the second type entry; any other letter shows type A.
    type_->setCurrentIndex(test.type == "B" ? 1 : 0);
    fillHeadingBox();
    // A heading that is not in the box leaves it without a choice instead of keeping the previous
    // one.
    if (!ui::widgets::SelectById(headingBox_, test.heading))
        headingBox_->setCurrentIndex(-1);
    loadHeadings(0);
}

void SinglePageTab::focusName() {
    name_->setFocus();
}

void SinglePageTab::save() {
    ui::RunGuarded(
        session_,
        [this] {
            // Only the code, name, price, type letter and chosen heading come from the form; the
            // three trailing members stay empty.
            const TestEntry entry{codeField_->text(),
                                  name_->text(),
                                  price_->text(),
                                  TestCatalogue::TypeLetter(type_->currentText()),
                                  ChosenHeading(headingBox_),
                                  {},
                                  {},
                                  {}};
            const auto outcome = catalogue_.saveSinglePage(entry, ui::widgets::AskNoFirst);
            if (!outcome.done()) {
                ui::widgets::ShowRefusal(outcome);
                // The focus goes to the field the refusal names. Any other named field, such as
                // heading or type, focuses the heading box, and a refusal naming no field leaves
                // the focus where it is.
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
            // The value is the SNO the test was saved under: kept for an existing code, newly
            // drawn for a new one.
            serial_->setText(QString::number(outcome.value));
            // From now on the grids follow the saved code, so a newly saved test shows an empty
            // headings grid, plus the blank new row if saving is allowed.
            code_ = entry.code.trimmed();
            loadHeadings(0);
            emit saved();
        },
        ui::AfterReconnect::ReportSave);
}

// Existing headings can be typed in only with the editing right, and then only in text and
// position. The blank row at the end is added with the saving right and takes a new heading. The
// current argument reselects a heading by number, with 0 meaning the first row.
void SinglePageTab::loadHeadings(qint64 current) {
    filling_ = true;
    headings_->setRowCount(0);
    if (!code_.isEmpty()) {
        for (const TestHeading& heading : structure_.headings(code_))
            AddRow(headings_,
                   {code_, QString::number(heading.number), heading.text, QString::number(heading.position)},
                   {HeadingText, HeadingPosition}, controls_.editing);
        if (controls_.saving)
            AddRow(headings_, {code_, "", "", ""}, {HeadingText, HeadingPosition}, true);
    }
    SelectRowOf(headings_, HeadingNumber, current);
    filling_ = false;
    // currentCellChanged was ignored during the refill, so the lines are loaded here for whichever
    // row ended up current; -1 gives none.
    headingRowChosen(headings_->currentRow());
}

void SinglePageTab::headingRowChosen(int row) {
    // The blank new row has no number, so like no row it gives 0, and the lines grid stays
    // disabled and empty.
    heading_ = row < 0 ? 0 : NumberIn(headings_, row, HeadingNumber);
    lines_->setEnabled(heading_ > 0);
    loadLines(0);
}

// Each line row also carries the test code and heading number in hidden columns. Description,
// unit, result and position can be typed in, while Range is written only through the range box.
void SinglePageTab::loadLines(qint64 current) {
    filling_ = true;
    lines_->setRowCount(0);
    if (heading_ > 0) {
        const QString heading = QString::number(heading_);
        const std::initializer_list<int> typed{LineDescription, LineUnit, LineResult, LinePosition};
        for (const TestLine& line : structure_.lines(code_, heading_))
            AddRow(lines_,
                   {code_, heading, QString::number(line.number), line.description, line.unit, line.result,
                    line.range, QString::number(line.position)},
                   typed, controls_.editing);
        if (controls_.saving)
            AddRow(lines_, {code_, heading, "", "", "", "", "", ""}, typed, true);
    }
    SelectRowOf(lines_, LineNumber, current);
    filling_ = false;
}

void SinglePageTab::headingChanged(QTableWidgetItem* item) {
    if (filling_)
        return;
    // One edited cell saves the whole row, with number, text and position read back from the grid;
    // the blank row goes with number 0.
    const int row = item->row();
    const TestHeading heading{NumberIn(headings_, row, HeadingNumber), TextIn(headings_, row, HeadingText),
                              NumberIn(headings_, row, HeadingPosition)};
    ui::RunGuarded(
        session_,
        [&] {
            const auto outcome = structure_.saveHeading(code_, heading);
            ui::widgets::ShowRefusal(outcome);
            // After a save, the heading it returns is reselected; after a refusal, the heading
            // chosen before.
            const qint64 current = outcome.done() ? outcome.value.number : heading_;
            // The grid is refilled once the cell's change has finished, never inside it.
            QTimer::singleShot(0, this,
                               [this, current] { ui::RunGuarded(session_, [&] { loadHeadings(current); }); });
        },
        ui::AfterReconnect::ReportSave);
}

void SinglePageTab::lineChanged(QTableWidgetItem* item) {
    if (filling_)
        return;
    const int row = item->row();
    const TestLine line{heading_,
                        NumberIn(lines_, row, LineNumber),
                        TextIn(lines_, row, LineDescription),
                        TextIn(lines_, row, LineUnit),
                        TextIn(lines_, row, LineResult),
                        TextIn(lines_, row, LineRange),
                        NumberIn(lines_, row, LinePosition)};
    ui::RunGuarded(
        session_,
        [&] {
            const auto outcome = structure_.saveLine(code_, line);
            ui::widgets::ShowRefusal(outcome);
            // A refused new line has number 0, so the reload falls back to the first row.
            const qint64 current = outcome.done() ? outcome.value.number : line.number;
            QTimer::singleShot(0, this,
                               [this, current] { ui::RunGuarded(session_, [&] { loadLines(current); }); });
        },
        ui::AfterReconnect::ReportSave);
}

void SinglePageTab::moveHeading(int step) {
    // heading_ is copied because loadHeadings resets it through headingRowChosen; the copy
    // reselects the moved heading after the reload. No row, or the blank row, does nothing.
    const qint64 heading = heading_;
    if (heading <= 0)
        return;
    ui::RunGuarded(session_, [&] {
        // The grid is reloaded whether or not the move was refused.
        ui::widgets::ShowRefusal(structure_.moveHeading(code_, heading, step));
        loadHeadings(heading);
    });
}

void SinglePageTab::moveLine(int step) {
    const int row = lines_->currentRow();
    const qint64 line = row < 0 ? 0 : NumberIn(lines_, row, LineNumber);
    // The blank new row has number 0 and is not moved.
    if (line <= 0)
        return;
    ui::RunGuarded(session_, [&] {
        ui::widgets::ShowRefusal(structure_.moveLine(code_, heading_, line, step));
        loadLines(line);
    });
}

void SinglePageTab::openRangeBox(int row) {
    // Without a saved heading there is no range box. rangeRow_ remembers which line the text goes
    // back to.
    if (row < 0 || heading_ <= 0)
        return;
    rangeRow_ = row;
    rangeBox_->setPlainText(TextIn(lines_, row, LineRange));
    rangeBox_->show();
    rangeBox_->setFocus();
}

void SinglePageTab::closeRangeBox() {
    const int row = rangeRow_;
    // Reset before hiding, so that the focus loss caused by hide does not close the box a second
    // time.
    rangeRow_ = -1;
    rangeBox_->hide();
    // Nothing is written when a reload has removed the row or the text is unchanged, so an
    // unchanged range causes no save.
    if (row < 0 || row >= lines_->rowCount() || TextIn(lines_, row, LineRange) == rangeBox_->toPlainText())
        return;
    // Setting the cell text fires itemChanged, so lineChanged saves the line with its new range
    // and reloads the grid.
    lines_->item(row, LineRange)->setText(rangeBox_->toPlainText());
}

bool SinglePageTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == rangeBox_) {
        // Esc is swallowed and only moves the focus to the lines grid; the resulting focus loss
        // closes the box and writes the range. All other events go on to the base filter.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            lines_->setFocus();
            return true;
        }
        if (event->type() == QEvent::FocusOut && rangeRow_ >= 0)
            closeRangeBox();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace medvale::laboratory
