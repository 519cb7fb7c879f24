#pragma once

#include "accounts/ExpenseBook.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QMdiArea;
class QPushButton;

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::accounts {

// The "Search and Report" tab of frmExp: the criteria, the list they give with its total, and rptExp.
class ExpenseSearchTab : public QWidget {
    Q_OBJECT
public:
    ExpenseSearchTab(ExpenseBook& book, Session& session, QMdiArea& workArea, QWidget* parent = nullptr);

    // The opening: "From:" the first of the month, "To:" today.
    void open();
    // Refills the head and user lists, keeping the chosen items where they are still there.
    void fillLists();

private:
    QWidget* buildCriteria();
    ExpenseCriteria criteria() const;
    void showList();
    void showReport();

    ExpenseBook& book_;
    Session& session_;
    QMdiArea& workArea_;
    QCheckBox* byDate_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QCheckBox* byHead_ = nullptr;
    QComboBox* head_ = nullptr;
    QCheckBox* byUser_ = nullptr;
    QComboBox* user_ = nullptr;
    QPushButton* list_ = nullptr;
    QPushButton* report_ = nullptr;
    ui::FlexGrid* grid_ = nullptr;
    QLabel* total_ = nullptr;
};

} // namespace medvale::accounts
