#pragma once

#include "accounts/ExpenseBook.h"

#include <QString>
#include <vector>

class QDateEdit;

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::accounts {

// Fills an expense grid: the hidden serial column, then SNO, Dated (in `dateFormat`), HD, Name,
// Details, Amount and, with `withUser`, UID; each row's SNO cell keeps the number as its value.
void ShowExpenses(ui::FlexGrid* grid, const std::vector<Expense>& expenses, const QString& dateFormat,
                  bool withUser);
// A date picker with a calendar, showing dates in `format` with English month names.
QDateEdit* DatePicker(const QString& objectName, const QString& format);
// The expense number of the grid's current row; none when no data row is current.
std::optional<qint64> CurrentExpense(const ui::FlexGrid* grid);

} // namespace medvale::accounts
