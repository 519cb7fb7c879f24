/*
 * Builds a row of line edits over the FlexGrid and routes keys, Enter and clicks to the
 * DocumentLines engine, redrawing the grid after each step that changed the lines. fields_ and
 * columnOfField_ map each box to its column both ways, so the event filter can find the column of
 * a key press; typing_ keeps the cells that have no box. Every engine call goes through run(), and
 * a false result there leaves the screen as it was. The serial box stays locked except after Left
 * from a box the layout sends back to it, and locks again when it loses focus.
 */
#include "documents/LineEntryGrid.h"

#include "ui/EnterKey.h"
#include "ui/FlexGrid.h"
#include "ui/FormWidgets.h"
#include "ui/GuardedRun.h"
#include "ui/KeyFilters.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace medvale::documents {

namespace {

// Column 0 holds the serial, in the grid and in the lines alike.
constexpr int Serial = 0;

// Rounds twips to the nearest whole pixel, halves up.
int Pixels(int twips) {
    return (twips + ui::FlexGrid::TwipsPerPixel / 2) / ui::FlexGrid::TwipsPerPixel;
}

// Text and month-year cells share the general text filter.
ui::KeyFilter FilterFor(CellKind kind) {
    switch (kind) {
    case CellKind::Whole:
        return ui::DigitsOnlyKey;
    case CellKind::Amount:
        return ui::DecimalKey;
    case CellKind::Text:
    case CellKind::MonthYear:
        break;
    }
    return ui::SafeTextKey;
}

Qt::Alignment AlignmentOf(CellAlignment alignment) {
    switch (alignment) {
    case CellAlignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case CellAlignment::Centre:
        return Qt::AlignCenter;
    case CellAlignment::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Left leaves a box only from its start, or when its whole text is selected as on entering it.
bool AtStart(const QLineEdit* box) {
    return box->cursorPosition() == 0 || box->selectedText() == box->text();
}

} // namespace

LineEntryGrid::LineEntryGrid(Session& session, DocumentLines& lines, QWidget* parent)
    : QWidget(parent)
    , session_(session)
    , lines_(lines) {
    // build must come first: refresh draws into grid_ and clears the boxes it creates.
    build();
    refresh();
}

void LineEntryGrid::build() {
    const LineLayout& layout = lines_.layout();
    grid_ = new ui::FlexGrid;
    grid_->setObjectName("MSF");
    grid_->setAccessibleName("Lines");
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setToolTip("Edit Item (Double Click), Delete Item (Select Item and Delete)");
    grid_->setCols(layout.columnCount());
    grid_->installEventFilter(this);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        // The header row and blank rows read as 0 (empty or non-numeric text), so only line rows
        // open.
        if (const int serial = grid_->TextMatrix(row, Serial).toInt(); serial > 0)
            openForCorrection(serial);
    });

    auto* entryRow = new QHBoxLayout;
    entryRow->setSpacing(0);
    // Indented by the grid's frame, so each box starts over its grid column.
    entryRow->setContentsMargins(grid_->frameWidth(), 0, 0, 0);
    for (int column = 0; column < layout.columnCount(); ++column) {
        const LineColumn& described = layout.columns[column];
        // A column of width 0 gets neither a box nor a space.
        if (described.widthTwips == 0)
            continue;
        // A shown column without a box leaves a gap of its width, so later boxes stay over their
        // columns.
        if (described.entryField.isEmpty()) {
            entryRow->addSpacing(Pixels(described.widthTwips));
            continue;
        }
        QLineEdit* box = ui::widgets::Field(described.entryField);
        box->setAccessibleName(described.header);
        box->setFixedWidth(Pixels(described.widthTwips));
        box->setAlignment(AlignmentOf(described.alignment));
        box->setReadOnly(described.locked);
        // Locked boxes show values but take no focus.
        if (described.locked)
            box->setFocusPolicy(Qt::NoFocus);
        ui::InstallKeyFilter(box, FilterFor(described.kind));
        if (described.capitals)
            ui::widgets::CapitalLetters(box);
        box->installEventFilter(this);
        // Both maps are filled together; eventFilter finds a box's column through columnOfField_.
        fields_[column] = box;
        columnOfField_[box] = column;
        entryRow->addWidget(box);
    }
    entryRow->addStretch();
    if (QLineEdit* code = field(layout.codeColumn))
        code->setToolTip("Edit Item  Ctl+F,  Delete Item  Ctl+Del");

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(2);
    frame->addLayout(entryRow);
    frame->addWidget(grid_, 1);
}

QLineEdit* LineEntryGrid::field(int column) const {
    return fields_.value(column, nullptr);
}

QString LineEntryGrid::fieldText(int column) const {
    const QLineEdit* box = field(column);
    // A column without a box reads the value kept in typing_.
    return box ? box->text() : typing_.text(column);
}

void LineEntryGrid::setFieldText(int column, const QString& text) {
    // Column 0 without a box, and columns out of range, are ignored.
    if (QLineEdit* box = field(column))
        box->setText(text);
    else if (column > 0 && column < typing_.columns())
        typing_.set(column, text);
}

void LineEntryGrid::setEnterHandler(int column, std::function<EnterStep()> handler) {
    enterHandlers_[column] = std::move(handler);
}

void LineEntryGrid::focusField(int column) {
    if (QLineEdit* box = field(column)) {
        box->setFocus();
        // The whole text is selected, so typing replaces it and Left leaves the box at once (see
        // AtStart).
        box->selectAll();
    }
}

void LineEntryGrid::refresh() {
    drawLines();
    clearEntry();
    emit linesChanged();
}

bool LineEntryGrid::restoreUnsaved() {
    Outcome<> restored;
    if (!run([&] { restored = lines_.restore(); }))
        return false;
    if (!ui::widgets::ShowRefusal(restored))
        return false;
    // The grid is redrawn only after a restore that found rows.
    refresh();
    return true;
}

void LineEntryGrid::clearEntry() {
    // The correction ends before lockSerial, so the emptied serial box shows the next serial, not
    // the corrected line's.
    lines_.endCorrection();
    typing_ = Line(lines_.layout().columnCount());
    for (QLineEdit* box : std::as_const(fields_))
        box->clear();
    lockSerial();
    focusField(lines_.layout().codeColumn);
}

// The grid keeps its first rows and grows by one for each line beyond them; the newest line is row 1.
void LineEntryGrid::drawLines() {
    const LineLayout& layout = lines_.layout();
    // Row 0 is the header, so n lines need n + 1 rows: firstRows 10 with 12 lines gives 13 rows.
    const int rows = std::max(layout.firstRows, lines_.count() + 1);
    grid_->Clear();
    grid_->setRows(rows);
    for (int column = 0; column < layout.columnCount(); ++column) {
        const LineColumn& described = layout.columns[column];
        // Narrow widths apply only once the grid has grown past its first rows.
        const bool narrow = described.narrowWidthTwips > 0 && rows > layout.firstRows;
        grid_->setColWidth(column, narrow ? described.narrowWidthTwips : described.widthTwips);
        grid_->setTextMatrix(0, column, described.header);
    }
    for (int row = 1; row <= lines_.count(); ++row) {
        // Row 1 shows lines()[0], the newest line.
        const Line& line = lines_.lines()[row - 1];
        for (int column = 0; column < layout.columnCount(); ++column) {
            grid_->setTextMatrix(row, column, line.text(column));
            grid_->item(row, column)->setTextAlignment(AlignmentOf(layout.columns[column].alignment));
        }
    }
}

bool LineEntryGrid::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the unlocked serial box locks it again; false lets the focus change go on.
    if (event->type() == QEvent::FocusOut && watched == field(Serial)) {
        lockSerial();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == grid_) {
        // Only Delete and F3 are taken from the grid; other keys keep their usual effect.
        if (key->key() == Qt::Key_Delete) {
            removeSelected();
            return true;
        }
        if (key->key() == Qt::Key_F3 && selectedSerial() > 0) {
            openForCorrection(selectedSerial());
            return true;
        }
        return false;
    }
    const auto found = columnOfField_.constFind(watched);
    // Key presses on widgets other than the grid and the boxes pass through.
    if (found == columnOfField_.cend())
        return QWidget::eventFilter(watched, event);
    const int column = *found;
    const bool inCode = column == lines_.layout().codeColumn;
    const bool control = key->modifiers() & Qt::ControlModifier;
    if (ui::IsEnterKey(key)) {
        enterIn(column);
        return true;
    }
    if (key->key() == Qt::Key_Left && key->modifiers() == Qt::NoModifier)
        return leftFrom(column, field(column));
    if (inCode && key->key() == Qt::Key_Up) {
        emit headerRequested();
        return true;
    }
    if (inCode && control && key->key() == Qt::Key_F) {
        // Looks up the code box's current text; the key is consumed even when no line has that
        // code.
        if (const Line* line = lines_.lineWithCode(fieldText(column)))
            openForCorrection(line->serial());
        return true;
    }
    if (inCode && control && key->key() == Qt::Key_Delete) {
        removeCode();
        return true;
    }
    return false;
}

void LineEntryGrid::enterIn(int column) {
    const LineLayout& layout = lines_.layout();
    // Enter in the serial box skips any handler and the Enter moves.
    if (column == Serial) {
        serialEntered();
        return;
    }
    EnterStep step = EnterStep::Next();
    if (const auto handler = enterHandlers_.constFind(column); handler != enterHandlers_.cend())
        step = (*handler)();
    // A handler's Next in the commit column still commits; Stay or Focus there do not.
    if (step.kind == EnterStep::Kind::Next && column == layout.commitColumn)
        step = EnterStep::Commit();
    switch (step.kind) {
    case EnterStep::Kind::Stay:
        return;
    case EnterStep::Kind::Commit:
        commit();
        return;
    case EnterStep::Kind::Focus:
        focusField(step.column);
        return;
    case EnterStep::Kind::Next:
        break;
    }
    // With no Enter move for the column, the focus stays.
    if (const auto next = layout.enterMoves.find(column); next != layout.enterMoves.end())
        focusField(next->second);
}

bool LineEntryGrid::leftFrom(int column, const QLineEdit* box) {
    const auto target = lines_.layout().leftMoves.find(column);
    if (target == lines_.layout().leftMoves.end() || !AtStart(box))
        return false;
    // Moving to the serial unlocks its box first, since a locked box cannot take focus;
    // eventFilter locks it again on focus out.
    if (target->second == Serial) {
        if (QLineEdit* serial = field(Serial)) {
            serial->setReadOnly(false);
            serial->setFocusPolicy(Qt::StrongFocus);
        }
    }
    focusField(target->second);
    return true;
}

void LineEntryGrid::commit() {
    const Line typed = typedLine();
    LineOutcome outcome;
    // A false result means the database failed; the entry row keeps what was typed.
    if (!run([&] { outcome = lines_.commit(typed, ui::widgets::AskNoFirst); }))
        return;
    if (outcome.done()) {
        drawLines();
        clearEntry();
        emit linesChanged();
        return;
    }
    ui::widgets::ShowRefusal(outcome);
    // A refusal that names no column puts the focus in the commit column.
    focusField(outcome.focus.value_or(lines_.layout().commitColumn));
}

void LineEntryGrid::openForCorrection(int serial) {
    const Line* line = lines_.correct(serial);
    // An unknown serial leaves the entry row unchanged.
    if (!line)
        return;
    showLine(*line);
    focusField(lines_.layout().correctionFocus);
}

void LineEntryGrid::serialEntered() {
    const QString typed = fieldText(Serial).trimmed();
    const int serial = typed.toInt();
    if (typed.isEmpty() || serial == lines_.nextSerial()) {
        focusField(lines_.layout().codeColumn);
        return;
    }
    if (lines_.line(serial))
        openForCorrection(serial);
    else
        focusField(Serial);
}

void LineEntryGrid::lockSerial() {
    QLineEdit* serial = field(Serial);
    if (!serial)
        return;
    serial->setReadOnly(true);
    serial->setFocusPolicy(Qt::NoFocus);
    // Only an empty box gets the serial, so a serial the user typed stays shown.
    if (serial->text().trimmed().isEmpty())
        showSerial();
}

void LineEntryGrid::showSerial() {
    setFieldText(Serial, QString::number(lines_.correcting().value_or(lines_.nextSerial())));
}

void LineEntryGrid::removeSelected() {
    const int serial = selectedSerial();
    if (serial <= 0)
        return;
    Outcome<> removed;
    // A "no" answer or a database failure leaves the grid as it is.
    if (!run([&] { removed = lines_.remove(serial, ui::widgets::AskNoFirst); }) || !removed.done())
        return;
    // The entry row is kept; only its serial is refreshed, since removing an earlier line moves a
    // corrected line's serial down.
    drawLines();
    showSerial();
    emit linesChanged();
}

void LineEntryGrid::removeCode() {
    const QString code = fieldText(lines_.layout().codeColumn);
    Outcome<> removed;
    if (!run([&] { removed = lines_.removeCode(code, ui::widgets::AskNoFirst); }) || !removed.done())
        return;
    drawLines();
    // The entry row is emptied, since its code box named the removed line.
    clearEntry();
    emit linesChanged();
}

void LineEntryGrid::showLine(const Line& line) {
    // typing_ takes the whole line, so cells without a box survive into the next commit; every
    // box, the serial's included, shows its cell.
    typing_ = line;
    for (auto box = fields_.cbegin(); box != fields_.cend(); ++box)
        (*box)->setText(line.text(box.key()));
}

int LineEntryGrid::selectedSerial() const {
    const int row = grid_->currentRow();
    // Row 0 is the header; with no current row (-1) the result is 0 too.
    return row >= 1 ? grid_->TextMatrix(row, Serial).toInt() : 0;
}

// The boxes of the entry row over the cells kept with the line.
Line LineEntryGrid::typedLine() const {
    // Box text wins over typing_ for each column that has a box.
    Line line = typing_;
    for (auto box = fields_.cbegin(); box != fields_.cend(); ++box)
        line.set(box.key(), (*box)->text());
    return line;
}

bool LineEntryGrid::run(const std::function<void()>& work) {
    return ui::RunGuarded(session_, work);
}

} // namespace medvale::documents
