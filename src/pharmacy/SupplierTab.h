#pragma once

#include "accounts/SupplierAccounts.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QMdiArea;

namespace medvale {
class Session;
}

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::pharmacy {

// The suppliers tab of the particulars screen (frame "Add Supplier" and its search list), on the
// supplier service of the accounts.
class SupplierTab : public QWidget {
    Q_OBJECT
public:
    // `mayEdit` tells whether a double-click loads a supplier for editing.
    SupplierTab(Session& session, std::function<bool()> mayEdit, QWidget* parent = nullptr);

    void clear();
    // True when the record was saved.
    bool save();
    void remove();
    // Opens rptSupp in `workArea`.
    void print(QMdiArea& workArea);
    // Choosing the tab: the next code, the focus on Name.
    void enter();
    void refreshList();

private:
    void build();
    void proposeCode();
    void pickRow(int row);

    Session& session_;
    accounts::SupplierAccounts suppliers_;
    std::function<bool()> mayEdit_;
    bool loaded_ = false;
    QLineEdit* code_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* contact_ = nullptr;
    ui::FlexGrid* list_ = nullptr;
};

} // namespace medvale::pharmacy
