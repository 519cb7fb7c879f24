/*
 * Builds the program's single top-level window, registers the login and dashboard screens with the
 * screen registry, and fills the menus and the toolbar. Every command action is stored in entries_
 * under a place-and-caption key. When triggered, it looks up its Command and passes it to
 * runCommand, which checks the user's right, then availability, and then runs a built-in action or
 * opens a screen through the registry. Menus and toolbar start locked; ApplyMenuRights and
 * applyToolbarRights open them after login, and LogOff locks them again. A two-second timer blinks
 * the expiry button while expiring batches remain.
 */
#include "shell/MainWindow.h"

#include "admin/CurrentPrinter.h"
#include "database/SchemaUpgrade.h"
#include "shell/AboutBox.h"
#include "shell/Dashboard.h"
#include "shell/LoginScreen.h"
#include "shell/MainWindowTitle.h"
#include "shell/MenuRights.h"
#include "shell/ShellReports.h"
#include "ui/GuardedRun.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace medvale::shell {

namespace {

// Toolbar positions count separators from 1, so position 16 is the "Expiry" button at index 15 of
// toolbarPositions_.
constexpr int ExpiryPosition = 16;
// Stored in the expiry action's "picture" property and compared on each blink; ExpiringPicture
// selects the warning icon, any other value the apply icon.
constexpr int ExpiringPicture = 22;
constexpr int QuietPicture = 23;

const char* const SiteAddress = "https://www.medvale.example/";
const char* const DownloadAddress = "https://www.medvale.example/downloads/";

// The place keeps identical captions apart, e.g. "Sale Invoice" exists both in the Pharmacy menu
// and in the toolbar's drop-down, and each gets its own key; the same caption twice in one place
// would overwrite the earlier action.
QString Key(CommandPlace place, const QString& caption) {
    return QString::number(static_cast<int>(place)) + "|" + caption;
}

// The menus whose enabling follows the login.
const QStringList LockedMenus = {"Mian",     "Patient", "Accounts", "Laboratory",
                                 "Pharmacy", "Reports", "Database"};

} // namespace

// workArea_ must be built before screens_, which takes it by reference; the header declares them
// in that order, so the initialisers run in that order.
MainWindow::MainWindow(Session& session, const LocalFiles& files, bool freshWorkstation, QWidget* parent)
    : QMainWindow(parent)
    , session_(session)
    , files_(files)
    , workArea_(new QMdiArea(this))
    , screens_(std::make_unique<ui::ScreenRegistry>(*workArea_, session))
    , expiryBlink_(new QTimer(this)) {
    setObjectName("frmMD");
    setMainTitle("Medvale");
    setCentralWidget(workArea_);
    // Only set up here; startExpiryAlert starts the timer and blinkExpiry or LogOff stop it.
    expiryBlink_->setInterval(2000);
    connect(expiryBlink_, &QTimer::timeout, this, &MainWindow::blinkExpiry);

    // freshWorkstation is captured by value because the factory runs later, after this
    // constructor's parameter is gone.
    screens_->add("frmLogin2", [this, freshWorkstation](const ui::ScreenContext& context) {
        return new LoginScreen(context, *this, files_, freshWorkstation);
    });
    screens_->add("frmMain",
                  [this](const ui::ScreenContext& context) { return new Dashboard(context, *this, files_); });
    // Installing the handler here makes available() true for the two report commands and lets
    // unknown actions reach the report code.
    setReportHandler([this](const QString& report) { ShowMainWindowReport(session_, *workArea_, report); });

    // The order matters: LockMenus reads menus_ and toolbar_, which stay empty or null until these
    // two builders have run.
    buildMenus();
    buildToolbar();
    LockMenus();
    // The whole work area of the screen from the start: where no window manager maximises the
    // window, it would otherwise open at its small preferred size and cut the screens off.
    setGeometry(screen()->availableGeometry());
}

MainWindow::~MainWindow() = default;

// The Command is looked up only when the action fires, so a caption with no matching Command gives
// an action that does nothing.
QAction* MainWindow::addCommand(QMenu* menu, CommandPlace place, const QString& caption,
                                const QKeySequence& key) {
    QAction* action = menu->addAction(caption);
    action->setShortcut(key);
    entries_.insert(Key(place, caption), action);
    connect(action, &QAction::triggered, this, [this, place, caption] {
        if (const Command* command = FindCommand(place, caption))
            runCommand(*command);
    });
    return action;
}

void MainWindow::buildMenus() {
    // Only top-level menus go into menus_; submenus made with QMenu::addMenu are reached only
    // through their entries. For example, "Patient" gets the object name "mnuPatient".
    const auto addMenu = [this](QMenuBar* bar, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName("mnu" + QString(caption).remove(' '));
        menus_.insert(caption, menu);
        return menu;
    };
    // A caption of "-" stands for a separator and gets no entry.
    const auto commands = [this](QMenu* menu, const QStringList& captions) {
        for (const QString& caption : captions)
            caption == "-" ? (void)menu->addSeparator() : (void)addCommand(menu, CommandPlace::Menu, caption);
    };
    // Link actions are not stored in entries_, so login rights never disable them.
    const auto address = [this](QMenu* menu, const QString& caption, const QString& url) {
        connect(menu->addAction(caption), &QAction::triggered, this,
                [url] { QDesktopServices::openUrl(QUrl(url)); });
    };
    QMenuBar* bar = menuBar();

    // The caption must match LockedMenus and MenuEnabled exactly, as both look menus up by this
    // text.
    QMenu* main = addMenu(bar, "Mian");
    // Trailing spaces, as in "Main Screen ", are part of the key and must match the Command's
    // caption.
    commands(main, {"Main Screen ", "Clinic Information"});
    commands(main->addMenu("Master Data"), {"Departments", "Doctors"});
    commands(main, {"-", "Options", "Management Section", "-", "Change User Login", "Log Off User", "-"});
    addCommand(main, CommandPlace::Menu, "Printer Queue", QKeySequence("Ctrl+P"));
    addCommand(main, CommandPlace::Menu, "Change Default Printer", QKeySequence(Qt::Key_F6));
    commands(main, {"-", "Exit"});
    // Hidden, but still stored, so ApplyMenuRights keeps setting its enabled state.
    entry(CommandPlace::Menu, "Management Section")->setVisible(false);

    commands(addMenu(bar, "Patient"),
             {"Receiption/Registration", "Patient Reports", "Doctor's Sections", "Patient Accounts"});
    commands(addMenu(bar, "Accounts"),
             {"Sub Accounts", "-", "Expenses", "Supplier Ledger", "Supplier Balances", "Bank Accounts", "-",
              "Cash Adjustment", "Cash Transactions"});

    QMenu* lab = addMenu(bar, "Laboratory");
    commands(lab, {"Test Entry", "Test Results Entry", "Test Reporting", "-"});
    commands(lab->addMenu("Special Diagnostics"),
             {"Ultra Sound", "X-Ray", "ECG", "CT Scan", "MRI", "Test Images"});
    commands(lab, {"-", "Chart Based Reports"});

    QMenu* pharmacy = addMenu(bar, "Pharmacy");
    commands(pharmacy, {"Add particulars", "Stock Card"});
    commands(pharmacy->addMenu("Purchase of Stock"),
             {"Purchase Invoice", "Purchase View", "Purchase Return", "Purchase Return View"});
    commands(pharmacy->addMenu("Sale of Stock"),
             {"Sale Invoice", "Invoice View", "Sale Invoice Return", "Return View"});
    commands(pharmacy, {"-", "Purchase Reports", "Sale Reports", "Stock Positions", "Bar Code Printing"});
    entry(CommandPlace::Menu, "Stock Positions")->setVisible(false);

    QMenu* reports = addMenu(bar, "Reports");
    // These are plain actions, not commands: they stay disabled, and the whole menu is hidden.
    for (const char* caption : {"User Accounts", "Account Reports", "Expenses", "Bank Statements"})
        reports->addAction(caption)->setEnabled(false);
    reports->menuAction()->setVisible(false);

    commands(addMenu(bar, "Database"), {"Manage Database", "Make Database Empty", "Data Import", "-",
                                        "Data Backup", "Database Update"});

    // Not in LockedMenus, so it stays usable before login.
    QMenu* maker = addMenu(bar, "Norvane");
    address(maker, QString("Web Site: ") + SiteAddress, SiteAddress);
    address(maker, "Download Update Exe Files", DownloadAddress);
    addCommand(maker, CommandPlace::Menu, "About Us");

    QMenu* learning = addMenu(bar, "Learning");
    const QStringList lessons = {"1. User Security and Rights",
                                 "2. Basic Data Entry",
                                 "3. Reception",
                                 "4. Pharmacy",
                                 "5. Accounts",
                                 "6. Laboratory"};
    // The lessons are numbered from 1, so the third lesson links to the site address plus
    // "learning/3".
    for (int i = 0; i < lessons.size(); ++i)
        address(learning, lessons[i], QString("%1learning/%2").arg(SiteAddress).arg(i + 1));
}

void MainWindow::buildToolbar() {
    toolbar_ = addToolBar("Toolbar");
    toolbar_->setObjectName("Toolbar1");
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Button {
        const char* caption;
        const char* key;
    };
    // Positions 1 to 17; separators have no caption.
    const Button buttons[] = {{"Main", "M1"},       {nullptr, nullptr},   {"Receiption", "M3"},
                              {"Consultant", "M4"}, {"Lab", "M5"},        {"Pharmacy", "M6"},
                              {nullptr, nullptr},   {"P.Account", "M11"}, {nullptr, nullptr},
                              {"Add", "M13"},       {"Supp.Acc", "M14"},  {nullptr, nullptr},
                              {"Bank", "M16"},      {"Reports", "M17"},   {nullptr, nullptr},
                              {"Expiry", "E11"},    {"Close", "M19"}};
    // Separators are appended too, so index position-1 always holds the entry for that toolbar
    // position.
    for (const Button& button : buttons) {
        if (!button.caption) {
            toolbarPositions_ << toolbar_->addSeparator();
            continue;
        }
        QAction* action = toolbar_->addAction(button.caption);
        action->setObjectName(button.key);
        entries_.insert(Key(CommandPlace::Toolbar, button.caption), action);
        const QString caption = button.caption;
        connect(action, &QAction::triggered, this, [this, caption] {
            if (const Command* command = FindCommand(CommandPlace::Toolbar, caption))
                runCommand(*command);
        });
        toolbarPositions_ << action;
    }

    auto* pharmacyMenu = new QMenu(this);
    const Button dropDown[] = {
        {"Add Particular", "S1"}, {"Main Stock Card", "S2"}, {"Purchase ", "S3"},
        {"Purch. View", "S31"},   {"Purchase Return", "S4"}, {"Purch. Ret View", "S41"},
        {"Sale Invoice", "S6"},   {"Invoice View", "S61"},   {"Sale Return", "S62"}};
    for (const Button& button : dropDown)
        addCommand(pharmacyMenu, CommandPlace::PharmacyMenu, button.caption)->setObjectName(button.key);
    // Position 6 is the "Pharmacy" button. With MenuButtonPopup, a click runs the button's own
    // command and the arrow opens the drop-down.
    toolbarPosition(6)->setMenu(pharmacyMenu);
    // widgetForAction gives the QToolButton Qt made for the action; the cast guards against any
    // other widget type.
    if (auto* pharmacyButton = qobject_cast<QToolButton*>(toolbar_->widgetForAction(toolbarPosition(6))))
        pharmacyButton->setPopupMode(QToolButton::MenuButtonPopup);
    // This must come after the loop above, because it reads position 16 from toolbarPositions_.
    setExpiryPicture(QuietPicture);
}

// Returns null for a place and caption that were never added.
QAction* MainWindow::entry(CommandPlace place, const QString& caption) const {
    return entries_.value(Key(place, caption));
}

// Returns null outside 1..17 because QList::value gives a default value there. For example,
// position 17 is index 16, the "Close" button.
QAction* MainWindow::toolbarPosition(int position) const {
    return toolbarPositions_.value(position - 1);
}

// Checks in order: screen commands need a registered screen, the two report commands need a report
// handler, and any other action needs a non-empty target.
bool MainWindow::available(const Command& command) const {
    if (command.opensScreen())
        return screens_->has(command.target);
    if (command.target == "SupplierBalances" || command.target == "ExpiryReport")
        return static_cast<bool>(reportHandler_);
    return !command.target.isEmpty();
}

void MainWindow::setReportHandler(std::function<void(const QString& report)> handler) {
    reportHandler_ = std::move(handler);
}

// The right is checked before availability, so a refused command always shows its refusal, while
// an unavailable one silently does nothing.
void MainWindow::runCommand(const Command& command) {
    if (const auto refusal = CheckCommand(session_.values().currentRights, command)) {
        ui::CurrentMessages().stop(refusal->title, refusal->text);
        return;
    }
    if (!available(command))
        return;
    if (!command.opensScreen()) {
        runAction(command);
        return;
    }
    // A non-negative tab is handed to the screen under the key "Tab" so it opens on that page;
    // otherwise the screen opens plainly.
    if (command.tab >= 0)
        screens_->handOff(command.target, {{"Tab", command.tab}});
    else
        screens_->open(command.target);
}

// Targets not named here fall through to the report handler, which acts only on "SupplierBalances"
// and "ExpiryReport".
void MainWindow::runAction(const Command& command) {
    const QString& action = command.target;
    if (action == "Exit")
        QApplication::exit(0);
    else if (action == "LogOff")
        LogOff();
    else if (action == "CycleDefaultPrinter")
        CycleDefaultPrinter();
    else if (action == "About")
        ShowAboutBox(this, session_);
    else if (action == "UpgradeSchema")
        ui::RunGuarded(session_, [this] { schema::UpgradeSchema(session_, session_.serverMode()); });
    else if (reportHandler_)
        reportHandler_(action);
}

// Only top-level menu actions and the whole toolbar are disabled; the entries keep their own
// states until ApplyMenuRights.
void MainWindow::LockMenus() {
    for (const QString& caption : LockedMenus)
        menus_.value(caption)->menuAction()->setEnabled(false);
    toolbar_->setEnabled(false);
}

// Only actions that have a Command are touched; links and the Reports menu's plain actions keep
// their state.
void MainWindow::ApplyMenuRights() {
    const RightsMatrix& rights = session_.values().currentRights;
    for (const QString& caption : LockedMenus)
        menus_.value(caption)->menuAction()->setEnabled(MenuEnabled(rights, caption));
    for (const Command& command : AllCommands())
        if (QAction* action = entry(command.place, command.caption))
            action->setEnabled(available(command) && EntryEnabled(rights, command.caption));
    toolbar_->setEnabled(true);
}

// Positions 1, 2 and 17 are never hidden here; separators in 3..16 follow the same set as buttons.
void MainWindow::applyToolbarRights() {
    const QSet<int> visible = VisibleToolbarPositions(session_.values().currentRights);
    for (int position = 3; position <= 16; ++position)
        toolbarPosition(position)->setVisible(visible.contains(position));
}

// A database failure is handled by RunGuarded, and the title then stays unchanged.
void MainWindow::CycleDefaultPrinter() {
    ui::RunGuarded(session_,
                   [this] { setMainTitle(MainWindowTitle(admin::CurrentPrinter(session_).cycle())); });
}

// Locking comes first, so no command runs while the user is cleared. Only the active sub-window is
// closed; the id is reset to -1 and the rights emptied before the sign-in is released.
void MainWindow::LogOff() {
    LockMenus();
    expiryBlink_->stop();
    if (QMdiSubWindow* active = workArea_->activeSubWindow())
        active->close();
    session_.values().currentUserId = -1;
    session_.values().currentUserName.clear();
    session_.values().currentRights = RightsMatrix();
    session_.releaseSignIn();
    if (auto* login = qobject_cast<LoginScreen*>(screens_->open("frmLogin2")))
        login->prepareForNextLogin();
}

// Only a dashboard that already exists is refreshed; open then shows it or creates it.
void MainWindow::showDashboard() {
    if (auto* dashboard = qobject_cast<Dashboard*>(screens_->find("frmMain")))
        dashboard->refresh();
    // The focus moves with it, so a login field that gets the focus back (after the first-start
    // password dialog, say) cannot bring the login screen in front again.
    screens_->open("frmMain")->setFocus();
}

// Remembered so that changeEvent can restore this title when something else rewrites it.
void MainWindow::setMainTitle(const QString& title) {
    mainTitle_ = title;
    setWindowTitle(title);
}

// setWindowTitle below raises another WindowTitleChange, but the titles then match, so it does not
// loop.
void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange && windowTitle() != mainTitle_)
        setWindowTitle(mainTitle_);
}

// The button is enabled only when a report handler exists to show the expiry report; with no
// expiring batches it is shown quiet and disabled.
void MainWindow::startExpiryAlert() {
    QAction* expiry = toolbarPosition(ExpiryPosition);
    if (session_.values().expiringCount < 1) {
        setExpiryPicture(QuietPicture);
        expiry->setEnabled(false);
        expiryBlink_->stop();
        return;
    }
    setExpiryPicture(ExpiringPicture);
    expiry->setEnabled(static_cast<bool>(reportHandler_));
    expiryBlink_->start();
}

// Each tick checks the rights and the count again, so losing the right hides the button and
// running out of batches disables it; either stops the timer.
void MainWindow::blinkExpiry() {
    QAction* expiry = toolbarPosition(ExpiryPosition);
    if (!VisibleToolbarPositions(session_.values().currentRights).contains(ExpiryPosition)) {
        expiry->setVisible(false);
        expiryBlink_->stop();
        return;
    }
    if (session_.values().expiringCount < 1) {
        expiry->setEnabled(false);
        expiryBlink_->stop();
        return;
    }
    // This toggles the icon, e.g. a property equal to ExpiringPicture becomes QuietPicture on this
    // tick and switches back on the next.
    setExpiryPicture(expiry->property("picture").toInt() == ExpiringPicture ? QuietPicture : ExpiringPicture);
}

void MainWindow::setExpiryPicture(int picture) {
    QAction* expiry = toolbarPosition(ExpiryPosition);
    expiry->setProperty("picture", picture);
    expiry->setIcon(style()->standardIcon(picture == ExpiringPicture ? QStyle::SP_MessageBoxWarning
                                                                     : QStyle::SP_DialogApplyButton));
}

} // namespace medvale::shell
