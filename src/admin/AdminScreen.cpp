/*
 * Builds the administrator screen: a password box with Login and Close on the left, and three
 * hidden tabs on the right. Login checks the password through AdministratorLogin. Only on
 * acceptance does it show the tabs, reset them to Users and the first rights section, and clear
 * every tab. The Clear buttons of the Users and Administrator tabs both lead to clearScreen. The
 * rights tab refills its user list each time it is chosen.
 */
#include "admin/AdminScreen.h"

#include "admin/AdministratorLogin.h"
#include "admin/AdministratorTab.h"
#include "admin/UserRightsTab.h"
#include "admin/UsersTab.h"
#include "ui/Messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace medvale::admin {

namespace {

// Must follow the order of the addTab calls below, because tab indexes are compared against these
// values.
enum Tab { Users, Administrator, Rights };

} // namespace

AdminScreen::AdminScreen(const ui::ScreenContext& context)
    : ui::Screen("frmAdmin", context) {
    setWindowTitle("Administrator");
    auto* frame = new QWidget(this);
    frame->setObjectName("Frame1");
    auto* layout = new QHBoxLayout(frame);

    auto* left = new QVBoxLayout();
    password_ = new QLineEdit();
    password_->setObjectName("EnterPassword");
    password_->setEchoMode(QLineEdit::Password);
    password_->installEventFilter(this);
    auto* passwordLabel = new QLabel("Enter Password:");
    passwordLabel->setBuddy(password_);
    left->addWidget(passwordLabel);
    left->addWidget(password_);
    auto* loginButton = new QPushButton("Login");
    loginButton->setObjectName("Login");
    connect(loginButton, &QPushButton::clicked, this, &AdminScreen::login);
    auto* closeButton = new QPushButton("Close");
    closeButton->setObjectName("Close");
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    left->addWidget(loginButton);
    left->addWidget(closeButton);
    left->addStretch();
    layout->addLayout(left);

    tabs_ = new QTabWidget();
    tabs_->setObjectName("AdminTabs");
    users_ = new UsersTab(session());
    administrator_ = new AdministratorTab(session());
    rights_ = new UserRightsTab(session());
    tabs_->addTab(users_, "Users");
    tabs_->addTab(administrator_, "&Administrator Login");
    tabs_->addTab(rights_, "User Rights");
    tabs_->setVisible(false);
    connect(tabs_, &QTabWidget::currentChanged, this, &AdminScreen::tabChosen);
    connect(users_, &UsersTab::clearRequested, this, &AdminScreen::clearScreen);
    connect(administrator_, &AdministratorTab::clearRequested, this, &AdminScreen::clearScreen);
    layout->addWidget(tabs_, 1);
    setMainFrame(frame);
}

void AdminScreen::load() {
    password_->clear();
    password_->setFocus();
}

void AdminScreen::login() {
    bool accepted = false;
    // checked is false when the guarded run did not finish; nothing more is shown here in that
    // case.
    const bool checked =
        runGuarded([&] { accepted = AdministratorLogin(session()).login(password_->text()); });
    // The typed password is dropped in every case: accepted, refused or failed.
    password_->clear();
    if (!checked)
        return;
    if (!accepted) {
        ui::CurrentMessages().stop("Login", "Password Invalid. Can not login");
        password_->setFocus();
        return;
    }
    tabs_->setCurrentIndex(Users);
    rights_->sections()->setCurrentIndex(0);
    tabs_->setVisible(true);
    // A separate guarded run, so a failure here does not stop clearScreen below.
    runGuarded([this] { users_->selectStoredFilter(); });
    clearScreen();
}

void AdminScreen::clearScreen() {
    // All three tabs share one guarded run, so a failure in one skips the tabs after it.
    runGuarded([this] {
        administrator_->clear();
        rights_->fillDoctors();
        users_->clear();
    });
}

void AdminScreen::tabChosen(int index) {
    if (index == Rights)
        rights_->fillUsers();
}

bool AdminScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == password_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and keypad Enter both log in.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            login();
            return true;
        }
    }
    return ui::Screen::eventFilter(watched, event);
}

} // namespace medvale::admin
