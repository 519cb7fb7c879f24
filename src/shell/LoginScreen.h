#pragma once

#include "core/LocalFiles.h"
#include "shell/LoginService.h"
#include "ui/Screen.h"

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace medvale::shell {

class MainWindow;

// frmLogin2: the login screen, shown maximised in the main window at start and after a log-off.
class LoginScreen : public ui::Screen {
    Q_OBJECT
public:
    LoginScreen(const ui::ScreenContext& context, MainWindow& mainWindow, const LocalFiles& files,
                bool freshWorkstation);

    // Asks for the first administrator password of a new database; nothing when the user cancels.
    using PasswordPrompt = std::function<std::optional<QString>()>;
    void setFirstPasswordPrompt(PasswordPrompt prompt) { firstPasswordPrompt_ = std::move(prompt); }

    // "Login" or Enter in the password field.
    void login();
    // After "Log Off User": empty fields, "Remember my Name" cleared, the user number focused.
    void prepareForNextLogin();
    // A click on the mode label: Server and Client change places.
    void switchMode();

protected:
    void load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void afterLogin(const LoginResult& result);
    void updateManagementButton();
    void openManagement();

    MainWindow& mainWindow_;
    const LocalFiles& files_;
    LoginService service_;
    PasswordPrompt firstPasswordPrompt_;
    QLineEdit* server_;
    QLineEdit* userNumber_;
    QLineEdit* userName_;
    QLineEdit* password_;
    QCheckBox* rememberName_;
    QLabel* mode_;
    QLabel* clinicName_;
    QLabel* clinicAddress_;
    QLabel* clock_;
    QLabel* logo_;
    QPushButton* loginButton_;
    QPushButton* management_;
    QLabel* exit_;
    QWidget* panel_;
    QTimer* clockTimer_;
};

} // namespace medvale::shell
