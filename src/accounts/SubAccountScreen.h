#pragma once

#include "accounts/SubAccountCatalogue.h"
#include "ui/Screen.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::accounts {

// frmSubAcc, "Manage Sub Accouts": the chargeable items of each account title, with their default
// charges and, for the general charges, whether every new visit is charged the item.
class SubAccountScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit SubAccountScreen(const ui::ScreenContext& context);

protected:
    void load() override;

private:
    void build();
    int title() const;
    void chooseTitle();
    void clear();
    void refreshGrid();
    void edit(int row);
    void save();
    void remove();
    void report();
    void focusField(std::optional<SubAccountCatalogue::Field> field);

    SubAccountCatalogue catalogue_;
    QComboBox* title_ = nullptr;
    QLineEdit* id_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* charges_ = nullptr;
    QCheckBox* loadByDefault_ = nullptr;
    QLineEdit* search_ = nullptr;
    ui::FlexGrid* grid_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* report_ = nullptr;
};

} // namespace medvale::accounts
