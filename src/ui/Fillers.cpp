/*
 * Fills combo boxes, list widgets and flex grids from SQL run through a Session. The public list
 * functions only pick a column count of 1, 2 or 3. Fill clears the list first, while Append keeps
 * it and wraps the work in RunGuarded. Both share AddRows, whose overloads of Clear, AddItem and
 * SelectFirst let one template serve QComboBox and QListWidget. FillGrid builds its header row
 * from the query's record, then grows the grid by one row per result row.
 */
#include "ui/Fillers.h"

#include "core/ListItemText.h"
#include "core/Session.h"
#include "ui/FlexGrid.h"
#include "ui/GuardedRun.h"

#include <QComboBox>
#include <QListWidget>
#include <QSqlRecord>

namespace medvale::ui {

namespace {

// The text of the leading empty choice. Its item data is a null QVariant, so SelectById never
// matches it.
const QString BlankItem = "  ";

// In twips. Width 0 makes setColWidth hide the serial column; 600 and 1500 twips become 40 and 100
// pixels at 15 twips per pixel.
constexpr int SerialColumnWidth = 0;
constexpr int FirstColumnWidth = 600;
constexpr int ColumnWidth = 1500;

void Clear(QComboBox* list) {
    list->clear();
}

void Clear(QListWidget* list) {
    list->clear();
}

void AddItem(QComboBox* list, const QString& text, const QVariant& id) {
    list->addItem(text, id);
}

void AddItem(QListWidget* list, const QString& text, const QVariant& id) {
    auto* item = new QListWidgetItem(text, list);
    item->setData(Qt::UserRole, id);
}

void SelectFirst(QComboBox* list) {
    list->setCurrentIndex(0);
}

void SelectFirst(QListWidget* list) {
    list->setCurrentRow(0);
}

// Reads the first `columns` fields of the current row. With columns 2, a row ("12", "Ward A")
// gives the parts "12" and "Ward A", which ListItemText joins.
QString ItemText(const QSqlQuery& rows, int columns) {
    QStringList parts;
    for (int column = 0; column < columns; ++column)
        parts << rows.value(column).toString();
    return ListItemText(parts);
}

// The blank item is added only once a first row is seen, so an empty result leaves neither a blank
// item nor a selection. With blankFirst set, the item selected is the blank one.
template <typename List>
void AddRows(Session& session, const QString& sql, const QVariantList& values, List* list, int columns,
             bool blankFirst) {
    QSqlQuery rows = session.Execute(sql, values);
    bool any = false;
    while (rows.next()) {
        if (!any && blankFirst)
            AddItem(list, BlankItem, QVariant());
        any = true;
        AddItem(list, ItemText(rows, columns), rows.value(0));
    }
    if (any)
        SelectFirst(list);
}

// No failure is caught here, and the list is cleared before the query runs.
template <typename List>
void Fill(Session& session, const QString& sql, const QVariantList& values, List* list, int columns,
          bool blankFirst) {
    Clear(list);
    AddRows(session, sql, values, list, columns, blankFirst);
}

template <typename List>
void Append(Session& session, const QString& sql, const QVariantList& values, List* list, int columns,
            bool blankFirst) {
    // Uses the default AfterReconnect::End, so after a recovered connection the rows are not
    // fetched again. The lambda captures by reference, which is fine because RunGuarded returns
    // before these locals go.
    RunGuarded(session, [&] { AddRows(session, sql, values, list, columns, blankFirst); });
}

} // namespace

void FillList(Session& session, const QString& sql, QComboBox* list, bool twoColumns, bool blankFirst,
              const QVariantList& values) {
    Fill(session, sql, values, list, twoColumns ? 2 : 1, blankFirst);
}

void FillList(Session& session, const QString& sql, QListWidget* list, bool twoColumns, bool blankFirst,
              const QVariantList& values) {
    Fill(session, sql, values, list, twoColumns ? 2 : 1, blankFirst);
}

void FillList3(Session& session, const QString& sql, QComboBox* list, bool threeColumns, bool blankFirst,
               const QVariantList& values) {
    Fill(session, sql, values, list, threeColumns ? 3 : 1, blankFirst);
}

void FillList3(Session& session, const QString& sql, QListWidget* list, bool threeColumns, bool blankFirst,
               const QVariantList& values) {
    Fill(session, sql, values, list, threeColumns ? 3 : 1, blankFirst);
}

void AppendList(Session& session, const QString& sql, QComboBox* list, bool twoColumns, bool blankFirst,
                const QVariantList& values) {
    Append(session, sql, values, list, twoColumns ? 2 : 1, blankFirst);
}

void AppendList(Session& session, const QString& sql, QListWidget* list, bool twoColumns, bool blankFirst,
                const QVariantList& values) {
    Append(session, sql, values, list, twoColumns ? 2 : 1, blankFirst);
}

void FillGrid(Session& session, const QString& sql, FlexGrid* grid, const QVariantList& values) {
    QSqlQuery rows = session.Execute(sql, values);
    // The record gives the column names and count even when the query returns no rows.
    const QSqlRecord columns = rows.record();

    grid->Clear();
    // Only the header row at first, so an empty result leaves just the headers.
    grid->setRows(1);
    // One column more than the result, for the serial number: 3 result columns give grid columns 0
    // to 3.
    grid->setCols(columns.count() + 1);
    grid->setFixedRows(1);
    grid->setTextMatrix(0, 0, "S.NO");
    for (int column = 0; column < columns.count(); ++column) {
        grid->setTextMatrix(0, column + 1, columns.fieldName(column));
        grid->setCellBold(0, column + 1, true);
        grid->setColWidth(column + 1, ColumnWidth);
    }

    for (int row = 1; rows.next(); ++row) {
        // The row is added before its cells are written, since cellItem places items only within
        // the current row count.
        grid->setRows(row + 1);
        grid->setTextMatrix(row, 0, QString::number(row));
        for (int column = 0; column < columns.count(); ++column) {
            const QVariant value = rows.value(column);
            // A Null shows as the text 0, while setCellValue keeps the null itself, so CellValue
            // still tells a real 0 from a Null.
            grid->setTextMatrix(row, column + 1, value.isNull() ? "0" : value.toString());
            grid->setCellValue(row, column + 1, value);
        }
    }

    // Column 0 keeps its numbers but is hidden by width 0. Column 1 is narrowed to 600 twips after
    // the header loop gave it 1500.
    grid->setColWidth(0, SerialColumnWidth);
    if (columns.count() > 0)
        grid->setColWidth(1, FirstColumnWidth);
    grid->setCurrentCell(0, 0);
}

} // namespace medvale::ui
