#pragma once

#include "admin/UserAccounts.h"

#include <QWidget>
#include <optional>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace medvale::ui {
class FlexGrid;
}

namespace medvale::admin {

// The "Users" tab of the management section: the user list with its filter, and the "Add /Edit
// Users" frame. The password field is only ever filled by typing.
class UsersTab : public QWidget {
    Q_OBJECT
public:
    UsersTab(Session& session, QWidget* parent = nullptr);

    // Empties the fields for a new user, proposes its number and refills the list.
    void clear();
    // Selects the filter option the settings name.
    void selectStoredFilter();

signals:
    // "Clear": the whole management section is cleared.
    void clearRequested();

private:
    void fillGrid();
    void chooseFilter(UserFilter filter);
    void editRow(int row);
    void save();
    void remove();
    void showActive(bool active);
    void focusField(UserAccounts::Field field);

    Session& session_;
    UserAccounts users_;
    std::optional<qint64> editedUser_;
    QRadioButton* activeOnly_;
    QRadioButton* nonActiveOnly_;
    QRadioButton* showAll_;
    ui::FlexGrid* grid_;
    QLineEdit* number_;
    QLineEdit* name_;
    QLineEdit* address_;
    QLineEdit* contact_;
    QLineEdit* password_;
    QCheckBox* showCharacters_;
    QCheckBox* active_;
};

} // namespace medvale::admin
