#pragma once

#include "ui/Screen.h"

class QLineEdit;
class QTabWidget;

namespace medvale::admin {

class AdministratorTab;
class UserRightsTab;
class UsersTab;

// frmAdmin, "Administrator": the management section, opened from the login screen without a user
// login and guarded by the administrator password. Its tabs (users, the administrator password, user
// rights) stay hidden until the password is accepted.
class AdminScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit AdminScreen(const ui::ScreenContext& context);

    // "Login", or Enter in "Enter Password:".
    void login();

protected:
    void load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Empties every field of the tabs, proposes a new user's number, refills the lists.
    void clearScreen();
    void tabChosen(int index);

    QLineEdit* password_;
    QTabWidget* tabs_;
    UsersTab* users_;
    AdministratorTab* administrator_;
    UserRightsTab* rights_;
};

} // namespace medvale::admin
