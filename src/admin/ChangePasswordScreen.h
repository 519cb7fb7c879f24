#pragma once

#include "ui/Screen.h"

class QLineEdit;

namespace medvale::admin {

// frmChangePW, "Change Password": the logged-in user changes their own password; after a management
// login, the administrator password.
class ChangePasswordScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit ChangePasswordScreen(const ui::ScreenContext& context);

    void save();

protected:
    void load() override;

private:
    QLineEdit* userId_;
    QLineEdit* userName_;
    QLineEdit* previous_;
    QLineEdit* newPassword_;
    QLineEdit* confirm_;
};

} // namespace medvale::admin
