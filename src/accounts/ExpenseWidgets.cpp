/*
 * Fills a FlexGrid with expense rows, builds date pickers that use English month names, and reads
 * back the expense number of the grid's current row. ShowExpenses stores each row's SNO as the
 * value of its Number cell, and CurrentExpense reads that value back, so both must use the same
 * column.
 */
#include "accounts/ExpenseWidgets.h"

#include "ui/FlexGrid.h"

#include <QDateEdit>
#include <QLocale>

namespace medvale::accounts {

namespace {

enum Column { Serial, Number, Dated, Head, Name, Details, Amount, User };

// Indexed by Column, so its order must match the enum.
const QStringList Headers{"S.NO", "SNO", "Dated", "HD", "Name", "Details", "Amount", "UID"};
constexpr int FirstColumnWidth = 600;
constexpr int ColumnWidth = 1500;

} // namespace

void ShowExpenses(ui::FlexGrid* grid, const std::vector<Expense>& expenses, const QString& dateFormat,
                  bool withUser) {
    // With the user column there are 8 columns (User is index 7), without it 7 (Amount is index
    // 6).
    const int columns = withUser ? User + 1 : Amount + 1;
    grid->Clear();
    grid->setRows(static_cast<int>(expenses.size()) + 1);
    grid->setCols(columns);
    grid->setFixedRows(1);
    for (int column = 0; column < columns; ++column) {
        grid->setTextMatrix(0, column, Headers[column]);
        grid->setCellBold(0, column, column != Serial);
        // A width of 0 hides the serial column, so its header is left unbolded.
        grid->setColWidth(column, column == Serial ? 0 : column == Number ? FirstColumnWidth : ColumnWidth);
    }
    // English month names whatever the system locale.
    const QLocale english(QLocale::English);
    int row = 0;
    for (const Expense& expense : expenses) {
        ++row;
        const QStringList texts{QString::number(row),
                                QString::number(expense.sno),
                                english.toString(expense.date, dateFormat),
                                QString::number(expense.head),
                                expense.headName,
                                expense.details,
                                expense.amount.toTypedString(),
                                QString::number(expense.userId)};
        // texts always holds 8 entries; only the first `columns` are written, so UID is dropped
        // without `withUser`.
        for (int column = 0; column < columns; ++column)
            grid->setTextMatrix(row, column, texts[column]);
        // CurrentExpense reads this value rather than the cell text.
        grid->setCellValue(row, Number, expense.sno);
    }
    grid->setCurrentCell(0, 0);
}

QDateEdit* DatePicker(const QString& objectName, const QString& format) {
    auto* picker = new QDateEdit;
    picker->setObjectName(objectName);
    picker->setLocale(QLocale(QLocale::English));
    picker->setDisplayFormat(format);
    picker->setCalendarPopup(true);
    return picker;
}

std::optional<qint64> CurrentExpense(const ui::FlexGrid* grid) {
    const int row = grid->Row();
    // Row 0 is the header. An empty grid has Rows() == 1, so no row qualifies and the result is
    // none.
    if (row < grid->FixedRows() || row >= grid->Rows())
        return std::nullopt;
    return grid->CellValue(row, Number).toLongLong();
}

} // namespace medvale::accounts
