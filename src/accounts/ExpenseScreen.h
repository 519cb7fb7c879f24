#pragma once

#include "accounts/ExpenseBook.h"
#include "ui/Screen.h"

class QLabel;
class QTabWidget;

namespace medvale::accounts {

class ExpenseEntryTab;
class ExpenseHeadTab;
class ExpenseSearchTab;

// frmExp, "Expenses Details": the clinic's running expenses. Its tabs enter and list expenses, search
// and print them (rptExp), and keep the expense heads.
class ExpenseScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit ExpenseScreen(const ui::ScreenContext& context);

protected:
    void load() override;

private:
    void tabChosen(int index);

    ExpenseBook book_;
    QLabel* today_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    ExpenseEntryTab* entry_ = nullptr;
    ExpenseSearchTab* search_ = nullptr;
    ExpenseHeadTab* heads_ = nullptr;
    int shownTab_ = 0;
};

} // namespace medvale::accounts
