/*
 * Parameterised tests log in as users with different rights and check the main window's response.
 * They cover which menus, toolbar positions and dashboard buttons each user's rights enable, the
 * refusal each command shows without its right, and the default-printer cycle shown in the title.
 * They also cover the locked state after LogOff, the blink timer of the expiry button and the
 * dashboard's recovery from a dropped database connection. SetUp stores an administrator password
 * and three users: one with no rights, one with every right and one with a single laboratory
 * right. The helper methods read the enabled and visible state of menus, toolbar positions and the
 * dashboard screen that the tests compare with each case.
 */
#include "core/Settings.h"
#include "shell/Dashboard.h"
#include "shell/ShellTest.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

namespace medvale::test {
namespace {

using enum Flag;

// Captions are looked up verbatim through window->menu, so each entry must match the menu's
// caption exactly as the window builds it.
const QStringList LockedMenus = {"Mian",     "Patient", "Accounts", "Laboratory",
                                 "Pharmacy", "Reports", "Database"};

class MainWindowTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        admin::SetAdministratorPassword(session(), AdministratorPassword);
        addUser(11, "No Rights", HashPassword("pass-none"), {});
        // Every section from 1 to SectionCount is combined with every flag value from 0 to
        // FlagCount - 1, giving user 12 the full set of rights.
        QList<Right> every;
        for (int section = 1; section <= SectionCount; ++section)
            for (int flag = 0; flag < FlagCount; ++flag)
                every << S(section, static_cast<Flag>(flag));
        addUser(12, "Every Right", HashPassword("pass-all"), every);
        // User 13 holds only S(5, Rvw). The cases expect this to add just the Laboratory menu and
        // toolbar position 5 to what a user without rights sees.
        addUser(13, "Lab Viewer", HashPassword("pass-lab"), {S(5, Rvw)});
    }

    // Reads the enabled state of the menu's own action, the entry shown in the menu bar, rather
    // than that of the items inside the menu.
    bool menuEnabled(const QString& caption) const {
        return window->menu(caption)->menuAction()->isEnabled();
    }
    // Looks up the open frmMain screen and casts it. qobject_cast yields null for anything but a
    // Dashboard, so callers need frmMain to be open, which a successful login provides.
    shell::Dashboard& dashboard() {
        return *qobject_cast<shell::Dashboard*>(window->screens().find("frmMain"));
    }
    // Positions 1 to 17 are scanned. The whole set is compared, so an extra visible position fails
    // a case just as a missing one does.
    QSet<int> visiblePositions() const {
        QSet<int> visible;
        for (int position = 1; position <= 17; ++position)
            if (window->toolbarPosition(position)->isVisible())
                visible.insert(position);
        return visible;
    }
};

// Without a window manager to maximise it the window still covers the screen's work area.
TEST_P(MainWindowTest, TheWindowCoversTheScreensAvailableArea) {
    EXPECT_EQ(window->geometry(), window->screen()->availableGeometry());
}

TEST_P(MainWindowTest, MenusToolbarAndDashboardFollowTheRights) {
    struct Case {
        qint64 uid;
        QString name;
        QString password;
        QStringList enabledMenus;
        QSet<int> toolbar;
        QStringList enabledButtons;
    };
    const QStringList allButtons = {"Reception",     "Laboratory",  "Lab Reports",    "Sale Invoice",
                                    "Sale Return",   "P. Accounts", "Stock Purchase", "Purch. Return",
                                    "Supplier Acc.", "Doctor",      "Expenses",       "Close"};
    // Even without rights a user gets the Mian and Database menus, toolbar positions 1, 2 and 17
    // and the Close button. With every right, positions 12 and 15 still stay hidden.
    const QList<Case> cases = {
        {11, "No Rights", "pass-none", {"Mian", "Database"}, {1, 2, 17}, {"Close"}},
        {12,
         "Every Right",
         "pass-all",
         {"Mian", "Patient", "Accounts", "Laboratory", "Pharmacy", "Database"},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 16, 17},
         allButtons},
        {13, "Lab Viewer", "pass-lab", {"Mian", "Laboratory", "Database"}, {1, 2, 5, 17}, {"Close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Logging off before each login resets the rights applied for the previous case.
        window->LogOff();
        login(QString::number(c.uid), c.name, c.password);
        ASSERT_EQ(session().values().currentUserId, c.uid);
        // The "Reports" menu stays hidden, so it is never enabled.
        for (const QString& menu :
             QStringList{"Mian", "Patient", "Accounts", "Laboratory", "Pharmacy", "Database"})
            EXPECT_EQ(menuEnabled(menu), c.enabledMenus.contains(menu)) << menu.toStdString();
        EXPECT_EQ(visiblePositions(), c.toolbar);
        for (const QString& button : allButtons)
            EXPECT_EQ(dashboard().button(button)->isEnabled(), c.enabledButtons.contains(button))
                << button.toStdString();
        // Only user 12, who holds every right, gets the three administration menu entries.
        const bool admin = c.uid == 12;
        for (const char* entry : {"Clinic Information", "Options", "Printer Queue"})
            EXPECT_EQ(window->entry(CommandPlace::Menu, entry)->isEnabled(), admin) << entry;
    }
}

TEST_P(MainWindowTest, ARefusedCommandShowsItsMessageAndOpensNothing) {
    // Lab Viewer lacks the right of every listed command. The title and text differ from command
    // to command, so each is compared verbatim, while the icon is Stop in every case.
    login("13", "Lab Viewer", "pass-lab");
    struct Case {
        CommandPlace place;
        QString caption;
        QString screen;
        QString title;
        QString text;
    };
    const QList<Case> cases = {
        {CommandPlace::Menu, "Test Entry", "frmTestEntry", "User Rights", "Permission not granted."},
        {CommandPlace::Menu, "Doctor's Sections", "frmConsultant", "User Rights",
         "Permission not granted to this section"},
        {CommandPlace::Menu, "Expenses", "frmExp", "Rights", "User rights restriction."},
        {CommandPlace::Menu, "Bank Accounts", "frmBank", "Rights", "User rights restriction."},
        {CommandPlace::Dashboard, "Reception", "frmPatient", "User Rights",
         "Permission not granted to this section"},
        {CommandPlace::Dashboard, "Laboratory", "frmTestLabMain", "User Rights", "Permission not granted."},
        {CommandPlace::Toolbar, "Pharmacy", "frmInv", "User Rights", "Permission not granted."},
        {CommandPlace::PharmacyMenu, "Purch. View", "frmPurchVw", "User Rights", "Permission not granted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        messages.clear();
        window->runCommand(*FindCommand(c.place, c.caption));
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown().front().title, c.title);
        EXPECT_EQ(messages.shown().front().text, c.text);
        EXPECT_EQ(messages.shown().front().icon, MessageIcon::Stop);
        EXPECT_FALSE(opened(c.screen));
    }
    messages.clear();
    // Triggering "Ultra Sound" as this user shows no message, unlike the refused commands above.
    window->entry(CommandPlace::Menu, "Ultra Sound")->trigger();
    EXPECT_TRUE(messages.shown().empty());
}

// Each command that needs a right, reached where the clinic reaches it (its menu entry, toolbar
// button, pharmacy drop-down entry or dashboard button): with every right but its own it opens
// nothing and, where it can be given at all, shows its own refusal; with every right it opens its
// screen.
TEST_P(MainWindowTest, EveryCommandIsRefusedWithoutItsRightAndRunsWithIt) {
    login("11", "No Rights", "pass-none");
    // Rights are reapplied to the menus and dashboard because currentRights is changed directly in
    // the session without a new login. The return value tells whether the entry was enabled, since
    // a disabled QPushButton or QAction ignores click and trigger and so can show no message.
    const auto reach = [this](const Command& command) {
        // As after a login: the menus, then the dashboard with the toolbar.
        window->ApplyMenuRights();
        dashboard().refresh();
        if (command.place == CommandPlace::Dashboard) {
            QPushButton* button = dashboard().button(command.caption);
            button->click();
            return button->isEnabled();
        }
        QAction* action = window->entry(command.place, command.caption);
        action->trigger();
        return action->isEnabled();
    };
    // Closing the command's screen keeps the next opened() check from seeing a screen left open by
    // an earlier step.
    const auto closeTarget = [this](const Command& command) {
        if (ui::Screen* screen = window->screens().find(command.target))
            screen->close();
    };
    for (const Command& command : AllCommands()) {
        if (!command.right)
            continue;
        SCOPED_TRACE(command.caption.toStdString());
        // Every right except this command's own, so any refusal can only come from that one right.
        RightsMatrix allButIt = RightsMatrix::all();
        allButIt.set(*command.right, false);
        session().values().currentRights = allButIt;
        messages.clear();
        // A refusal is expected only when the entry was reachable. A disabled entry shows nothing,
        // which still satisfies the check below that nothing opened.
        if (reach(command)) {
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_EQ(messages.shown().front().title, command.refusal.title);
            EXPECT_EQ(messages.shown().front().text, command.refusal.text);
        }
        // This holds trivially for commands that open no screen.
        EXPECT_FALSE(command.opensScreen() && opened(command.target));
        closeTarget(command);

        session().values().currentRights = RightsMatrix::all();
        messages.clear();
        const bool enabled = reach(command);
        EXPECT_TRUE(messages.shown().empty());
        // Only commands that open a screen must also be enabled and open it once every right is
        // granted.
        if (command.opensScreen()) {
            EXPECT_TRUE(enabled);
            EXPECT_TRUE(opened(command.target));
        }
        closeTarget(command);
    }
}

TEST_P(MainWindowTest, ChangeDefaultPrinterStepsThroughTheWorkstationsPrinters) {
    // WS-1 gets two printers with the first as default. The WS-2 printer must never appear in
    // WS-1's cycle.
    for (const auto& [sno, name, def] :
         {std::tuple{1, "Front Desk's Laser", 1}, std::tuple{2, "Lab Thermal", 0}})
        session().Execute("INSERT INTO DefaultPrinter (SNO, PrinterName, CompN, Def) VALUES (?, ?, ?, ?)",
                          {sno, name, "WS-1", def});
    session().Execute("INSERT INTO DefaultPrinter (SNO, PrinterName, CompN, Def) VALUES (?, ?, ?, ?)",
                      {3, "Other Desk", "WS-2", 0});
    login("12", "Every Right", "pass-all");
    EXPECT_EQ(window->windowTitle(), "Medvale    (Printer : Front Desk's Laser )");
    // Each trigger moves to WS-1's other printer and wraps around: Laser, Thermal, Laser, Thermal.
    // This leaves SNO 2 as WS-1's only row with Def = 1.
    for (const char* expected : {"Lab Thermal", "Front Desk's Laser", "Lab Thermal"}) {
        window->entry(CommandPlace::Menu, "Change Default Printer")->trigger();
        EXPECT_EQ(window->windowTitle(), QString("Medvale    (Printer : %1 )").arg(expected));
    }
    QSqlQuery current =
        session().Execute("SELECT SNO FROM DefaultPrinter WHERE Def = 1 AND CompN = ?", {"WS-1"});
    ASSERT_TRUE(current.next());
    EXPECT_EQ(current.value(0).toInt(), 2);
    EXPECT_FALSE(current.next());
}

TEST_P(MainWindowTest, AWorkstationWithoutPrintersShowsAnEmptyName) {
    login("12", "Every Right", "pass-all");
    // With no DefaultPrinter rows the printer name is empty, leaving only the two spaces around it
    // in the title.
    EXPECT_EQ(window->windowTitle(), "Medvale    (Printer :  )");
}

TEST_P(MainWindowTest, LogOffLocksTheMenusAndEmptiesTheLoginScreen) {
    login("12", "Every Right", "pass-all");
    window->LogOff();
    for (const QString& menu : LockedMenus)
        EXPECT_FALSE(menuEnabled(menu)) << menu.toStdString();
    // Norvane and Learning stay enabled after LogOff, unlike the locked menus.
    EXPECT_TRUE(menuEnabled("Norvane"));
    EXPECT_TRUE(menuEnabled("Learning"));
    EXPECT_FALSE(window->findChild<QToolBar*>("Toolbar1")->isEnabled());
    // The three login-screen fields are looked up by object name and must all be emptied.
    for (const char* name : {"Text4", "Text2", "Text3"})
        EXPECT_TRUE(Child<QLineEdit>(&loginScreen(), name)->text().isEmpty()) << name;
    EXPECT_FALSE(session().values().loggedIn());
}

TEST_P(MainWindowTest, ExpiringBatchesMakeTheExpiryButtonBlink) {
    // The alert window is 90 days and the batch expires in 30 days with quantity 4, so exactly one
    // batch is counted as expiring.
    Settings(session()).write(cells::ExpiryAlertDays, 90);
    session().Execute("INSERT INTO Company (ID, Name) VALUES (?, ?)", {1, "Hale & Sons"});
    session().Execute("INSERT INTO Stock (Code, Name, CMP) VALUES (?, ?, ?)", {"P100", "Paracetamol 500", 1});
    session().Execute("INSERT INTO BatchExpiry (Code, Batch, ExpDate, Qty, Units) VALUES (?, ?, ?, ?, ?)",
                      {"P100", "B1", clock().today().addDays(30), 4, 0});
    login("12", "Every Right", "pass-all");
    QAction* expiry = window->toolbarPosition(16);
    EXPECT_EQ(session().values().expiringCount, 1);
    EXPECT_TRUE(window->expiryBlink()->isActive());
    EXPECT_EQ(window->expiryBlink()->interval(), 2000);
    const int before = expiry->property("picture").toInt();
    EXPECT_EQ(before, 22);
    // Invoking the timer's timeout signal runs its handler at once instead of waiting 2000 ms.
    // Each tick toggles the button's picture between 22 and 23.
    QMetaObject::invokeMethod(window->expiryBlink(), "timeout");
    EXPECT_EQ(expiry->property("picture").toInt(), 23);
    QMetaObject::invokeMethod(window->expiryBlink(), "timeout");
    EXPECT_EQ(expiry->property("picture").toInt(), 22);

    // A zero quantity takes the batch out of the count. After a new login the timer is stopped and
    // the expiry button is disabled.
    session().Execute("UPDATE BatchExpiry SET Qty = 0 WHERE Code = ?", {"P100"});
    window->LogOff();
    login("12", "Every Right", "pass-all");
    EXPECT_EQ(session().values().expiringCount, 0);
    EXPECT_FALSE(window->expiryBlink()->isActive());
    EXPECT_FALSE(expiry->isEnabled());
}

TEST_P(MainWindowTest, TheDashboardReconnectsAndFillsItselfAfterALostConnection) {
    files->saveClinicHeader({"Riverside Clinic", "1 Main St"});
    Settings(session()).write(cells::ClinicName, "Riverside Clinic");
    login("12", "Every Right", "pass-all");
    // On Postgres the connection is cut by terminating its server process from another
    // workstation's session; on the other backend the database handle is closed. In either case
    // the refresh must reopen the session without showing a message and must fill the title with
    // the clinic name in upper case.
    if (backend() == Backend::Postgres) {
        QSqlQuery pid = session().Execute("SELECT pg_backend_pid()");
        ASSERT_TRUE(pid.next());
        openWorkstation("WS-2")->Execute("SELECT pg_terminate_backend(?)", {pid.value(0)});
    } else {
        session().database().close();
    }
    dashboard().refresh();
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(dashboard().findChild<QLabel*>("lblTitle")->text(), "RIVERSIDE CLINIC");
    EXPECT_TRUE(session().isOpen());
}

MEDVALE_ON_BOTH_BACKENDS(MainWindowTest);

} // namespace
} // namespace medvale::test
