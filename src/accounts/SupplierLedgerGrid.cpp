/*
 * Shows the supplier ledger lines in a QTableWidget and turns keys and edits into signals for the
 * screen. showLine writes every cell through setCell with showing_ set, so filling the grid raises
 * no cellEdited; only the user's edits do. The item delegate limits editors outside Details to
 * digits and turns Enter that ends an edit into enterPressed. keyPressEvent decides which keys
 * reach the table on a cell that is not being edited.
 */
#include "accounts/SupplierLedgerGrid.h"

#include "accounts/SupplierLedgerEntry.h"
#include "ui/FlexGrid.h"
#include "ui/KeyFilters.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace medvale::accounts {

namespace {

// A caption and a width in twips for each Column value; a width of 0 hides the column.
struct ColumnLayout {
    const char* caption;
    int twips;
};
// Entries follow the order of the Column enum; Dat, UID, CompN and Loc have width 0 and are
// hidden.
const ColumnLayout Columns[SupplierLedgerGrid::ColumnCount] = {
    {"SNO", 800},   {"SID", 800},       {"Name", 2000},    {"Details", 2000}, {"", 0}, {"Prev.Bal", 1300},
    {"Paid", 1300}, {"Received", 1300}, {"Balance", 1300}, {"", 0},           {"", 0}, {"", 0}};

// The only columns setCell makes editable, and the only ones where keyPressEvent passes ordinary
// keys to the table.
bool Typed(int column) {
    return column == SupplierLedgerGrid::SID || column == SupplierLedgerGrid::Details ||
           column == SupplierLedgerGrid::Credit || column == SupplierLedgerGrid::Debit;
}

QString AmountText(const std::optional<Money>& amount) {
    return amount ? amount->toTypedString() : QString();
}

// Edits a cell in a line edit: digits only outside "Details"; Enter ends the edit and is reported
// as Enter on the cell.
class LineDelegate : public QStyledItemDelegate {
public:
    explicit LineDelegate(SupplierLedgerGrid* grid)
        : QStyledItemDelegate(grid)
        , grid_(grid) {}

    // Since only Typed columns open editors, the digit filter ends up on SID, Paid and Received.
    // The editor takes the column caption as its accessible name.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        auto* editor = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
        if (editor && index.column() != SupplierLedgerGrid::Details)
            ui::InstallKeyFilter(editor, ui::DigitsOnlyKey);
        if (editor)
            editor->setAccessibleName(Columns[index.column()].caption);
        return editor;
    }

protected:
    // The index is read before the editor closes. The edit is committed and closed before
    // enterPressed, so the screen receives cellEdited with the new text first. Returning true
    // keeps the view from also handling Enter.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                const QModelIndex index = grid_->currentIndex();
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                emit grid_->enterPressed(index.row(), index.column());
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    SupplierLedgerGrid* grid_;
};

} // namespace

SupplierLedgerGrid::SupplierLedgerGrid(QWidget* parent)
    : QTableWidget(0, ColumnCount, parent) {
    setObjectName("grdLines");
    setAccessibleName("Supplier lines");
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setItemDelegate(new LineDelegate(this));
    for (int column = 0; column < ColumnCount; ++column) {
        setHorizontalHeaderItem(column, new QTableWidgetItem(Columns[column].caption));
        // Widths are converted from twips to pixels with FlexGrid's ratio.
        setColumnWidth(column, Columns[column].twips / ui::FlexGrid::TwipsPerPixel);
        setColumnHidden(column, Columns[column].twips == 0);
    }
    // Changes made while showing_ is set are ignored; every other cell change is reported with its
    // text.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!showing_)
            emit cellEdited(item->row(), item->column(), item->text());
    });
}

void SupplierLedgerGrid::showLines(const std::vector<SupplierLedgerLine>& lines, const QDate& date,
                                   qint64 user, const QString& workstation) {
    // The row count follows the number of lines, so rows beyond it are removed.
    setRowCount(static_cast<int>(lines.size()));
    for (int row = 0; row < rowCount(); ++row)
        showLine(row, lines[row], date, user, workstation);
}

void SupplierLedgerGrid::showLine(int row, const SupplierLedgerLine& line, const QDate& date, qint64 user,
                                  const QString& workstation) {
    showing_ = true;
    setCell(row, SNO, QString::number(row + 1));
    setCell(row, SID, line.sid ? QString::number(*line.sid) : QString());
    setCell(row, Name, line.name);
    setCell(row, Details, line.details);
    // The date and the previous balance show only on a line with a supplier.
    setCell(row, Dat, line.sid ? date.toString(Qt::ISODate) : QString());
    setCell(row, PrevB, line.sid ? line.previousBalance.toTypedString() : QString());
    setCell(row, Credit, AmountText(line.paid));
    setCell(row, Debit, AmountText(line.received));
    setCell(row, Bal, AmountText(line.balance));
    setCell(row, UID, QString::number(user));
    setCell(row, CompN, workstation);
    setCell(row, Loc, line.loc ? QString::number(*line.loc) : QString());
    showing_ = false;
}

void SupplierLedgerGrid::setCell(int row, int column, const QString& text) {
    QTableWidgetItem* cell = item(row, column);
    // A cell is created and given its flags and alignment once; later calls only replace its text.
    if (!cell) {
        cell = new QTableWidgetItem;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (Typed(column))
            flags |= Qt::ItemIsEditable;
        cell->setFlags(flags);
        // PrevB through Bal are the amount columns and are right-aligned.
        if (column >= PrevB && column <= Bal)
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(row, column, cell);
    }
    cell->setText(text);
}

void SupplierLedgerGrid::goTo(int row, int column) {
    // A row beyond the grid leaves the current cell unchanged, but the grid still takes focus.
    if (row < rowCount())
        setCurrentCell(row, column);
    setFocus();
}

void SupplierLedgerGrid::keyPressEvent(QKeyEvent* event) {
    const int row = currentRow();
    const int column = currentColumn();
    const QString text = currentItem() ? currentItem()->text() : QString();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on Name, Dat, PrevB or Bal is swallowed; on any other column it is reported. In
        // both cases the table's own handling is skipped.
        if (column != Name && column != Dat && column != PrevB && column != Bal)
            emit enterPressed(row, column);
        return;
    case Qt::Key_F1:
        if (column == SID)
            emit searchRequested(row);
        return;
    case Qt::Key_Down:
        // Down on a blank cell is swallowed, so the cursor stays on an empty line.
        if (text.trimmed().isEmpty())
            return;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        break;
    default:
        // Any other key reaches the table, and may start an edit, only in a Typed column.
        if (!Typed(column))
            return;
        break;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace medvale::accounts
