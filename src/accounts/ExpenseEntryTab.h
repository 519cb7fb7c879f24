#pragma once

#include "accounts/ExpenseBook.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace medvale {
class Session;
}

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::accounts {

// The "Add Expenses" tab of frmExp: the entry frame, and beside it the expenses since "From Date:"
// with their total.
class ExpenseEntryTab : public QWidget {
    Q_OBJECT
public:
    ExpenseEntryTab(ExpenseBook& book, Session& session, QWidget* parent = nullptr);

    // The opening: "From Date:" the first of the month and its expenses, "Date:" today, a new entry.
    void open();
    // "&Clear": empties the texts and shows the next number; the head and the date stay.
    void clear();
    // Refills "Exp. Head:", keeping the chosen head where it is still there.
    void fillHeads();

signals:
    // "&Save" without a head: the heads are kept on another tab.
    void headNeeded();
    // "&Print": the report is made on another tab.
    void printRequested();

private:
    QWidget* buildEntry();
    QWidget* buildList();
    void refreshList();
    void save();
    void focusField(ExpenseBook::EntryField field);
    void edit();
    void remove();

    ExpenseBook& book_;
    Session& session_;
    QLineEdit* number_ = nullptr;
    QDateEdit* date_ = nullptr;
    QComboBox* head_ = nullptr;
    QPlainTextEdit* details_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
    QDateEdit* fromDate_ = nullptr;
    ui::FlexGrid* grid_ = nullptr;
    QLabel* total_ = nullptr;
};

} // namespace medvale::accounts
