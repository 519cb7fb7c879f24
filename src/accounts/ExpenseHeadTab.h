#pragma once

#include <QWidget>

class QTableWidget;

namespace medvale {
class Session;
}

namespace medvale::accounts {

class ExpenseBook;

// The "Expense Head" tab of frmExp: an editable grid of the expense heads. A row is written as it is
// left; a row the book refuses shows why and keeps the focus, and nothing of it is written. A new row
// at the end takes a new head (S1.RSav); the heads above change with S1.REDT.
class ExpenseHeadTab : public QWidget {
    Q_OBJECT
public:
    ExpenseHeadTab(ExpenseBook& book, Session& session, QWidget* parent = nullptr);

    // Fills the grid with the heads in number order.
    void fill();
    // Writes the current row if it was changed, also while a cell is being typed; false when it
    // was refused.
    bool commitPending();

private:
    void addRow(const QVariant& saved, const QString& number, const QString& name, bool editable);
    bool changed(int row) const;
    bool commit(int row);
    void rowLeft(int row, int previousRow);

    ExpenseBook& book_;
    Session& session_;
    QTableWidget* grid_ = nullptr;
    // Set while the grid is filled or the focus is put back on a refused row.
    bool quiet_ = false;
};

} // namespace medvale::accounts
