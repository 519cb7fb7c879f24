/*
 * Drives the login screen. buildLayout() creates the widgets, load() fills them from the
 * workstation's local files, and login() hands the typed form to LoginService and reacts to each
 * outcome. A database without an administrator password first asks for one, stores it, and retries
 * the login as user 0 "admin". One event filter handles Enter in the password field, the server
 * field's editing, the hidden mode label and the X label.
 */
#include "shell/LoginScreen.h"

#include "shell/FirstPasswordDialog.h"
#include "shell/MainWindow.h"
#include "shell/ProgramVersion.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace medvale::shell {

namespace {

QLabel* NamedLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QLineEdit* NamedField(const QString& name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    return field;
}

// Sets the field's Base palette role to any colour passed; the event filter uses it for both the
// focus colour and white.
void SetWhiteBackground(QLineEdit* field, const QColor& colour) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

} // namespace

LoginScreen::LoginScreen(const ui::ScreenContext& context, MainWindow& mainWindow, const LocalFiles& files,
                         bool freshWorkstation)
    : ui::Screen("frmLogin2", context)
    , mainWindow_(mainWindow)
    , files_(files)
    , service_(context.session, files, freshWorkstation)
    , firstPasswordPrompt_([this] { return FirstPasswordDialog::Ask(this); })
    , clockTimer_(new QTimer(this)) {
    buildLayout();
    // The clock label is refreshed every second from the session clock; load() also sets it so it
    // isn't blank before the first tick.
    clockTimer_->setInterval(1000);
    connect(clockTimer_, &QTimer::timeout, this,
            [this] { clock_->setText(session().clock().now().toString("HH:mm:ss")); });
    clockTimer_->start();
}

void LoginScreen::buildLayout() {
    panel_ = new QWidget(this);
    panel_->setObjectName("Frame1");
    auto* layout = new QVBoxLayout(panel_);

    auto* header = new QHBoxLayout();
    auto* names = new QVBoxLayout();
    clinicName_ = NamedLabel("Label4", {}, panel_);
    clinicAddress_ = NamedLabel("Label5", {}, panel_);
    QFont nameFont = clinicName_->font();
    nameFont.setPointSize(18);
    nameFont.setBold(true);
    clinicName_->setFont(nameFont);
    names->addWidget(clinicName_);
    names->addWidget(clinicAddress_);
    header->addLayout(names, 1);
    logo_ = NamedLabel("Pic1", {}, panel_);
    logo_->setFixedSize(120, 120);
    logo_->setScaledContents(true);
    header->addWidget(logo_);
    exit_ = NamedLabel("Label8", "X", panel_);
    exit_->setCursor(Qt::PointingHandCursor);
    exit_->installEventFilter(this);
    header->addWidget(exit_, 0, Qt::AlignTop);
    layout->addLayout(header);

    auto* form = new QFormLayout();
    server_ = NamedField("Text1", panel_);
    // Read-only by default; a double-click unlocks it and losing focus locks it again (see
    // eventFilter).
    server_->setReadOnly(true);
    server_->installEventFilter(this);
    auto* serverLabel = NamedLabel("Label1", "Data Server:", panel_);
    serverLabel->setBuddy(server_);
    form->addRow(serverLabel, server_);

    auto* user = new QHBoxLayout();
    userNumber_ = NamedField("Text4", panel_);
    userNumber_->setMaxLength(5);
    userNumber_->setEchoMode(QLineEdit::Password);
    userNumber_->setFixedWidth(70);
    userNumber_->setAccessibleName("User Number");
    ui::InstallKeyFilter(userNumber_, ui::DigitsOnlyKey);
    userName_ = NamedField("Text2", panel_);
    user->addWidget(userNumber_);
    user->addWidget(userName_);
    auto* userLabel = NamedLabel("Label2", "User Name:", panel_);
    userLabel->setBuddy(userName_);
    form->addRow(userLabel, user);

    password_ = NamedField("Text3", panel_);
    password_->setEchoMode(QLineEdit::Password);
    password_->installEventFilter(this);
    auto* passwordLabel = NamedLabel("Label3", "Password:", panel_);
    passwordLabel->setBuddy(password_);
    form->addRow(passwordLabel, password_);

    rememberName_ = new QCheckBox("Remember my Name", panel_);
    rememberName_->setObjectName("Check1");
    form->addRow(QString(), rememberName_);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout();
    loginButton_ = new QPushButton("Login", panel_);
    loginButton_->setObjectName("Command1");
    connect(loginButton_, &QPushButton::clicked, this, &LoginScreen::login);
    management_ = new QPushButton(panel_);
    management_->setObjectName("Command888");
    management_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    management_->setAccessibleName("Management Section");
    connect(management_, &QPushButton::clicked, this, &LoginScreen::openManagement);
    buttons->addWidget(loginButton_);
    buttons->addWidget(management_);
    buttons->addStretch();
    mode_ = NamedLabel("Label7", "Server", panel_);
    // Hidden at start; its text is the Server/Client mode that login() and openManagement() pass
    // to the service, and load() sets it from the local files.
    mode_->setVisible(false);
    mode_->installEventFilter(this);
    buttons->addWidget(mode_);
    layout->addLayout(buttons);

    auto* footer = new QHBoxLayout();
    footer->addWidget(NamedLabel("Label9", ProgramVersionText(), panel_));
    footer->addStretch();
    clock_ = NamedLabel("Label10", {}, panel_);
    footer->addWidget(clock_);
    layout->addLayout(footer);

    // The panel and the screen itself are watched so a double-click on either toggles the mode
    // label.
    panel_->installEventFilter(this);
    installEventFilter(this);
    panel_->setMinimumWidth(520);
    setMainFrame(panel_);
}

void LoginScreen::load() {
    clock_->setText(session().clock().now().toString("HH:mm:ss"));
    files_.ensureFolders();
    setWindowTitle("Login (" + files_.workstationName() + " )");
    mode_->setText(files_.workstationMode());
    if (files_.hasLogo())
        logo_->setPixmap(QPixmap(files_.logoPath()));
    if (const auto header = files_.clinicHeader()) {
        clinicName_->setText(header->name);
        clinicAddress_->setText(header->address);
    }
    server_->setText(files_.dataServer());
    // The last user's number and name are filled in and the password is focused, so a returning
    // user types only the password.
    const LocalFiles::LastUser last = files_.lastUser();
    userNumber_->setText(last.number);
    userName_->setText(last.name);
    updateManagementButton();
    password_->setFocus();
}

// Until a first start has set the administrator password there is nothing to open it with.
void LoginScreen::updateManagementButton() {
    // Also stays disabled when no frmAdmin screen is registered.
    management_->setEnabled(screens().has("frmAdmin") && !service_.firstStart());
}

void LoginScreen::openManagement() {
    try {
        // False means the database still lacks an administrator password; connection failures come
        // as DatabaseError. Either way a message stops here before frmAdmin opens.
        if (!service_.openForManagement(mode_->text(), server_->text())) {
            ui::CurrentMessages().stop("Login Failed",
                                       "The administrator password is not set yet. Log in to set it first.");
            return;
        }
    } catch (const DatabaseError& error) {
        ui::CurrentMessages().stop("Login Failed", error.description());
        return;
    }
    screens().open("frmAdmin");
}

void LoginScreen::login() {
    LoginForm form{mode_->text(),     server_->text(),   userNumber_->text(),
                   userName_->text(), password_->text(), clinicName_->text()};
    try {
        LoginResult result = service_.login(form);
        // The service returns this before checking the user; cancelling the prompt ends the
        // attempt with nothing stored.
        if (result.outcome == LoginOutcome::AdministratorPasswordNeeded) {
            const std::optional<QString> chosen = firstPasswordPrompt_();
            if (!chosen)
                return;
            service_.setFirstAdministratorPassword(*chosen);
            // After the password is stored, the form becomes user 0 "admin" with that password,
            // the fields show it, and the login runs again, so the second result goes through the
            // checks below.
            form.userNumber = "0";
            form.userName = "admin";
            form.password = *chosen;
            userNumber_->setText(form.userNumber);
            userName_->setText(form.userName);
            result = service_.login(form);
        }
        // Raised when the user's sign-in claim fails; the service has already cleared the current
        // user.
        if (result.outcome == LoginOutcome::AlreadySignedIn) {
            ui::CurrentMessages().stop("Login",
                                       QString("User %1 is signed in on this workstation already. Log "
                                               "off there first, or close that program.")
                                           .arg(form.userName.trimmed()));
            return;
        }
        // Any outcome other than LoggedIn gets this generic message, and the focus returns to the
        // password for another try.
        if (result.outcome != LoginOutcome::LoggedIn) {
            ui::CurrentMessages().stop("Login", "User Name or Password is incorrect. can not login.");
            password_->setFocus();
            return;
        }
        afterLogin(result);
    } catch (const DatabaseError& error) {
        ui::CurrentMessages().stop("Login Error", error.description());
    }
}

void LoginScreen::afterLogin(const LoginResult& result) {
    password_->clear();
    mainWindow_.ApplyMenuRights();
    rememberName_->setChecked(result.rememberName);
    // The database setting decides the check box; when it is off, the name is cleared and focused
    // for the next login.
    if (!result.rememberName) {
        userName_->clear();
        userName_->setFocus();
    }
    QPixmap picture;
    // The database's logo replaces the local one only when it is non-empty and decodes as an
    // image.
    if (!result.logo.isEmpty() && picture.loadFromData(result.logo))
        logo_->setPixmap(picture);
    updateManagementButton();
    mainWindow_.showDashboard();
}

void LoginScreen::prepareForNextLogin() {
    userNumber_->clear();
    userName_->clear();
    password_->clear();
    rememberName_->setChecked(false);
    userNumber_->setFocus();
}

void LoginScreen::switchMode() {
    mode_->setText(mode_->text() == "Client" ? "Server" : "Client");
    // Saved to the local files at once; a successful login saves the mode again.
    files_.saveWorkstationMode(mode_->text());
}

bool LoginScreen::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == password_ && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            login();
            return true;
        }
    }
    // A double-click makes the server editable with the focus colour; the FocusOut branch below
    // restores read-only and white.
    if (watched == server_ && type == QEvent::MouseButtonDblClick) {
        server_->setReadOnly(false);
        SetWhiteBackground(server_, FocusColour);
    }
    if (watched == server_ && type == QEvent::FocusOut) {
        server_->setReadOnly(true);
        SetWhiteBackground(server_, Qt::white);
    }
    if (watched == mode_ && type == QEvent::MouseButtonPress)
        switchMode();
    // Toggles the mode label, which otherwise stays hidden and cannot be clicked to switch.
    if ((watched == panel_ || watched == this) && type == QEvent::MouseButtonDblClick)
        mode_->setVisible(!mode_->isVisible());
    // A press on the X label quits the whole application with exit code 0.
    if (watched == exit_ && type == QEvent::MouseButtonPress)
        QApplication::exit(0);
    // Every event except Enter in the password field is still passed on to the base screen's
    // filter.
    return ui::Screen::eventFilter(watched, event);
}

} // namespace medvale::shell
