/*
 * Parameterised tests drive the shell's login screen against a seeded users table and check what a
 * login decides and leaves behind: the current user id, the refusal message, the local files
 * written, the daily maintenance, the clean-up of Doctor # claims and the first-start
 * administrator password prompt. LoginTest's SetUp stores an administrator password and three
 * users before every test. FirstStartTest adds nothing to the base setup, so its database still
 * needs its first administrator password. Each test logs in through the login() helper and then
 * reads session values, stored rows or the recorded messages.
 */
#include "core/Settings.h"
#include "shell/ShellTest.h"

#include <QPushButton>

namespace medvale::test {
namespace {

class LoginTest : public ShellTest {
protected:
    // Returns early when the base setup skipped this backend or failed, so no users are added to a
    // session that may not be usable.
    void SetUp() override {
        ShellTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        admin::SetAdministratorPassword(session(), AdministratorPassword);
        // User 5 has a hashed password. User 6 gets false as its last argument, and the cases
        // below expect even its correct password to be refused. User 7 stores its password as
        // plain text, which the legacy-hash test relies on.
        addUser(5, "Reception Desk", HashPassword("desk'pass"), {S(2, Flag::Rvw)});
        addUser(6, "Retired Nurse", HashPassword("nurse-pass"), {S(2, Flag::Rvw)}, false);
        addUser(7, "Old Timer", "plain-old", {S(2, Flag::Rvw)});
    }
};

TEST_P(LoginTest, ChecksTheUserAgainstTheStoredPassword) {
    struct Case {
        QString number;
        QString name;
        QString password;
        qint64 loggedInAs; // -1: refused
    };
    // The name is matched ignoring surrounding spaces and letter case, while the password is case
    // sensitive. "  Reception Desk  " and "reception desk" both log in as 5, but "DESK'PASS" is
    // refused. The admin row with an empty number logs in as 0.
    const QList<Case> cases = {
        {"5", "Reception Desk", "desk'pass", 5},
        {"5", "Reception Desk", "wrong", -1},
        {"6", "Retired Nurse", "nurse-pass", -1},
        {"5", "  Reception Desk  ", "desk'pass", 5},
        {"5", "reception desk", "desk'pass", 5},
        {"7", "Old Timer", "plain-old", 7},
        {"", "admin", AdministratorPassword, 0},
        {"5", "Reception Desk", "DESK'PASS", -1},
        {"0", "admin", "Tiber", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.number + "/" + c.name + "/" + c.password).toStdString());
        // Clearing the messages and logging off first keeps a previous case's session or message
        // from leaking into this case's checks.
        messages.clear();
        window->LogOff();
        login(c.number, c.name, c.password);
        EXPECT_EQ(session().values().currentUserId, c.loggedInAs);
        if (c.loggedInAs < 0) {
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.shown().front().title, "Login");
            EXPECT_EQ(messages.shown().front().text, "User Name or Password is incorrect. can not login.");
            // A refused login still leaves the data server name in the local files, in upper case.
            EXPECT_EQ(files->dataServer(), dataServer.toUpper());
        } else {
            EXPECT_TRUE(messages.shown().empty());
            EXPECT_TRUE(opened("frmMain"));
        }
    }
}

TEST_P(LoginTest, ALegacyPlainPasswordIsHashedAfterItsLogin) {
    // The plain stored password is accepted once and then rewritten as a hash that CheckPassword
    // still matches for the same text. The second login proves the rewritten row is accepted.
    login("7", "Old Timer", "plain-old");
    ASSERT_EQ(session().values().currentUserId, 7);
    QSqlQuery stored = session().Execute("SELECT PW FROM Users WHERE UID = ?", {7});
    ASSERT_TRUE(stored.next());
    EXPECT_TRUE(IsPasswordHash(stored.value(0).toString()));
    EXPECT_TRUE(CheckPassword(stored.value(0), "plain-old", LegacyForm::PlainText).matches);
    window->LogOff();
    login("7", "Old Timer", "plain-old");
    EXPECT_EQ(session().values().currentUserId, 7);
}

TEST_P(LoginTest, WritesTheLocalFilesOfASuccessfulLogin) {
    Settings(session()).write(cells::ClinicName, "St. Luke's");
    login("5", "Reception Desk", "desk'pass");
    EXPECT_EQ(files->lastUser().number, "5");
    EXPECT_EQ(files->lastUser().name, "Reception Desk");
    // The mode written is "Client" only in Client mode and "Server" for any other mode.
    EXPECT_EQ(files->workstationMode(), mode == "Client" ? "Client" : "Server");
    EXPECT_EQ(Settings(session()).number(cells::LoginMark), 2);
    if (mode == "Client") {
        // The clinic header file is checked only in Client mode, where the login is expected to
        // write it from the stored ClinicName.
        EXPECT_EQ(files->clinicHeader()->name, "St. Luke's");
    }
}

TEST_P(LoginTest, DailyMaintenanceRunsOncePerDay) {
    // Returns -1 when the count query yields no row, which keeps a failed query apart from an
    // empty table.
    const auto reportRows = [this] {
        QSqlQuery count = session().Execute("SELECT count(*) FROM TestRepMn");
        return count.next() ? count.value(0).toInt() : -1;
    };
    const auto addReportRow = [this] {
        session().Execute("INSERT INTO TestRepMn (TSNO, CompN, UID) VALUES (?, ?, ?)", {1, "WS-1", 5});
    };
    // After the first login of a day, the stored maintenance date stops a second same-day login
    // from running maintenance again, so the added row survives. Moving the clock a day forward
    // makes the next login run it again, and that login empties TestRepMn only in Server mode.
    const bool shrinks = mode == "Server";
    login("5", "Reception Desk", "desk'pass");
    EXPECT_EQ(Settings(session()).date(cells::LastMaintenanceDate), clock().today());
    addReportRow();
    window->LogOff();
    login("5", "Reception Desk", "desk'pass");
    EXPECT_EQ(reportRows(), 1);

    clock().setDate(clock().today().addDays(1));
    window->LogOff();
    login("5", "Reception Desk", "desk'pass");
    EXPECT_EQ(Settings(session()).date(cells::LastMaintenanceDate), clock().today());
    EXPECT_EQ(reportRows(), shrinks ? 0 : 1);
}

// A save that failed after claiming its Doctor # leaves the claim; the day's first login clears those
// of earlier days and keeps yesterday's, which a save running over midnight may still settle.
TEST_P(LoginTest, FirstLoginOfTheDayClearsDoctorNoClaimsOfEarlierDays) {
    // Claims are dated today, 1, 2 and 30 days ago. Only yesterday's and today's are expected to
    // remain, ordered by date.
    const QDate today = clock().today();
    for (int daysAgo : {0, 1, 2, 30})
        session().Execute("INSERT INTO DoctorNoClaims (RgDate, DSNo) VALUES (?, ?)",
                          {today.addDays(-daysAgo), 7});
    login("5", "Reception Desk", "desk'pass");
    QSqlQuery kept = session().Execute("SELECT RgDate FROM DoctorNoClaims ORDER BY RgDate");
    QList<QDate> days;
    while (kept.next())
        days << kept.value(0).toDate();
    EXPECT_EQ(days, (QList<QDate>{today.addDays(-1), today}));
}

// The first start of a workstation whose base folder already holds a database (a restore, a
// copied-in site): the management button opens once a login has reached that database.
TEST_P(LoginTest, AFirstStartOnAnExistingDatabaseEnablesManagementAfterTheLogin) {
    startWindow(true);
    // The button is found by object name on the login screen. It starts disabled and must be
    // enabled by the login.
    auto* management = Child<QPushButton>(&loginScreen(), "Command888");
    EXPECT_FALSE(management->isEnabled());
    login("5", "Reception Desk", "desk'pass");
    ASSERT_TRUE(session().values().loggedIn());
    EXPECT_TRUE(management->isEnabled());
}

MEDVALE_ON_BOTH_BACKENDS(LoginTest);

// Only the base setup runs, so no administrator password exists and the first admin login triggers
// the prompt.
class FirstStartTest : public ShellTest {};

TEST_P(FirstStartTest, ANewDatabaseAsksOnceForTheAdministratorPassword) {
    int asked = 0;
    // The prompt counts its calls and returns a fixed password. An empty optional stands for a
    // cancelled prompt.
    loginScreen().setFirstPasswordPrompt([&]() -> std::optional<QString> {
        ++asked;
        return QString("First#Start9");
    });
    login("0", "admin", "");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(session().values().currentUserId, 0);
    ASSERT_TRUE(opened("frmMain"));
    EXPECT_EQ(window->workArea()->activeSubWindow()->widget()->objectName(), "frmMain");
    // The chosen password must be stored both in the admin user's row and in the first Info row,
    // and each must match through CheckPassword.
    for (const char* sql : {"SELECT PW FROM Users WHERE UID = 0", "SELECT Valu1 FROM Info WHERE SNO = 1"}) {
        QSqlQuery stored = session().Execute(sql);
        ASSERT_TRUE(stored.next());
        EXPECT_TRUE(CheckPassword(stored.value(0), "First#Start9", LegacyForm::PlainText).matches) << sql;
    }

    window->LogOff();
    login("0", "admin", "First#Start9");
    // The count stays at 1 because, once a password is stored, the second login is checked against
    // it without prompting.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(session().values().currentUserId, 0);
}

TEST_P(FirstStartTest, CancellingThePromptLogsNobodyIn) {
    // With the prompt cancelled nobody logs in, and the database still reports that it needs its
    // first administrator password.
    loginScreen().setFirstPasswordPrompt([] { return std::optional<QString>(); });
    login("0", "admin", "");
    EXPECT_FALSE(session().values().loggedIn());
    EXPECT_TRUE(admin::NeedsFirstAdministratorPassword(session()));
}

MEDVALE_ON_BOTH_BACKENDS(FirstStartTest);

} // namespace
} // namespace medvale::test
