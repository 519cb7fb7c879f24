/*
 * Drives the users tab of the admin screen through its widgets and checks the results directly in
 * the Users and UsrRight tables. The areas covered are the administrator-password gate, creating
 * and editing users, hiding passwords, the stored list filter, and refusing to delete users that
 * own records. The helpers find widgets by object name: rowOf scans the grid "GRD", and userRow
 * reads a user's row straight from the database so screen actions can be compared with what was
 * stored. SetUp stores the administrator password before each test, as in the rights tests.
 */
#include "admin/AdminScreenTest.h"
#include "admin/UserAccounts.h"
#include "core/Passwords.h"
#include "core/Settings.h"
#include "support/ScreenChecks.h"
#include "ui/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>

namespace medvale::test {
namespace {

class UsersTabTest : public AdminScreenTest {
protected:
    void SetUp() override {
        AdminScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        admin::SetAdministratorPassword(session(), AdministratorPassword);
    }

    ui::FlexGrid* grid(ui::Screen* admin) { return Child<ui::FlexGrid>(admin, "GRD"); }
    // The grid row of a user, or -1.
    int rowOf(ui::Screen* admin, qint64 uid) {
        // Row 0 holds the column headings and column 1 the user number, so the search starts at
        // row 1.
        for (int row = 1; row < grid(admin)->Rows(); ++row)
            if (grid(admin)->TextMatrix(row, 1) == QString::number(uid))
                return row;
        // -1 also covers a user hidden by the list filter.
        return -1;
    }
    void type(ui::Screen* admin, const char* field, const QString& text) {
        Child<QLineEdit>(admin, field)->setText(text);
    }
    QString text(ui::Screen* admin, const char* field) { return Child<QLineEdit>(admin, field)->text(); }
    void click(ui::Screen* admin, const char* button) { Child<QAbstractButton>(admin, button)->click(); }
    QVariantList userRow(qint64 uid) {
        QSqlQuery row =
            session().Execute("SELECT Name, Address, Contact, Act, SeePat FROM Users WHERE UID = ?", {uid});
        // An empty list means the user row is gone, which the delete checks rely on.
        if (!row.next())
            return {};
        return {row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                row.value(3).toInt(), row.value(4).toString()};
    }
};

TEST_P(UsersTabTest, TheManagementButtonWaitsForTheAdministratorPassword) {
    startWindow(true);
    // With the window started with true, the management button "Command888" is disabled.
    EXPECT_FALSE(Child<QAbstractButton>(&loginScreen(), "Command888")->isEnabled());

    startWindow(false);
    // With the administrator password cleared, the button refuses with "Login Failed" and opens no
    // frmAdmin.
    Settings(session()).write(cells::AdminPassword, QVariant());
    Child<QAbstractButton>(&loginScreen(), "Command888")->click();
    EXPECT_EQ(screen("frmAdmin"), nullptr);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].title, "Login Failed");

    // Once a password is stored, the button opens frmAdmin with its tabs still hidden and no
    // message shown; the tabs wait for the password to be typed.
    admin::SetAdministratorPassword(session(), AdministratorPassword);
    messages.clear();
    Child<QAbstractButton>(&loginScreen(), "Command888")->click();
    ASSERT_NE(screen("frmAdmin"), nullptr);
    EXPECT_FALSE(Child<QTabWidget>(screen("frmAdmin"), "AdminTabs")->isVisibleTo(screen("frmAdmin")));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_P(UsersTabTest, OnlyTheAdministratorPasswordShowsTheTabs) {
    // A wrong password keeps the tabs hidden and shows one "Login" message with the Stop icon.
    ui::Screen* admin = openAdmin("wrong");
    auto* tabs = Child<QTabWidget>(admin, "AdminTabs");
    EXPECT_FALSE(tabs->isVisibleTo(admin));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].title, "Login");
    EXPECT_EQ(messages.shown()[0].text, "Password Invalid. Can not login");
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Stop);

    // The same screen is reused. The tab widget taken from the first call becomes visible, and the
    // password field is emptied.
    openAdmin(AdministratorPassword);
    EXPECT_TRUE(tabs->isVisibleTo(admin));
    // Every input on the screen must carry a caption.
    EXPECT_EQ(UncaptionedInputs(*admin), QStringList());
    EXPECT_EQ(text(admin, "EnterPassword"), "");
    EXPECT_EQ(session().values().currentUserName, "Administrator");
    EXPECT_TRUE(session().values().administratorLogin);
}

TEST_P(UsersTabTest, ANewUserGetsItsDefaultsAndTheNumberTheDatabaseAssigned) {
    ui::Screen* admin = openAdmin(AdministratorPassword);
    type(admin, "UserName", "Temporary Clerk");
    click(admin, "SaveUser");
    const qint64 first = text(admin, "UserNumber").toLongLong();
    // Queues a Yes for the delete question asked below.
    messages.answer({true});
    click(admin, "DeleteUser");
    ASSERT_TRUE(userRow(first).isEmpty());

    // The proposed number is the highest plus one; the database never hands out the deleted one again.
    click(admin, "ClearUser");
    // The proposed number is the highest stored plus one. After the delete it equals first again,
    // yet the saved user gets a larger number. For example, if first were 5, the box shows 5 but
    // the save yields more than 5.
    EXPECT_EQ(text(admin, "UserNumber"), QString::number(first));
    // The surrounding spaces are trimmed before storing, as the expected row shows.
    type(admin, "UserName", "  Nadia Rahman ");
    type(admin, "Password", "nadia#pass");
    click(admin, "SaveUser");
    const qint64 nadia = text(admin, "UserNumber").toLongLong();
    EXPECT_GT(nadia, first);
    // Defaults stored for a new user: address "ABC", contact "00", active 1 and see-patients "-1
    // None".
    EXPECT_EQ(userRow(nadia), (QVariantList{"Nadia Rahman", "ABC", "00", 1, "-1     None"}));
    EXPECT_EQ(text(admin, "Password"), "");
    // Only the new user should have UsrRight rows, since the deleted user's went with it. It gets
    // one row per section, with Rvw, RSav and RN all zero.
    QSqlQuery rights = session().Execute("SELECT UID, count(*), sum(Rvw + RSav + RN) FROM UsrRight "
                                         "WHERE UID IN (?, ?) GROUP BY UID",
                                         {first, nadia});
    ASSERT_TRUE(rights.next());
    EXPECT_EQ(rights.value(0).toLongLong(), nadia);
    EXPECT_EQ(rights.value(1).toInt(), SectionCount);
    EXPECT_EQ(rights.value(2).toInt(), 0);
    EXPECT_FALSE(rights.next());
    EXPECT_NE(rowOf(admin, nadia), -1);

    // Saving again edits the same user.
    type(admin, "Address", "12 Canal Road");
    // UserNumber still holds the saved number, so this save updates that user. The name count
    // stays at one.
    click(admin, "SaveUser");
    QSqlQuery named = session().Execute("SELECT count(*) FROM Users WHERE Name = ?", {"Nadia Rahman"});
    ASSERT_TRUE(named.next());
    EXPECT_EQ(named.value(0).toInt(), 1);
    EXPECT_EQ(userRow(nadia)[1], "12 Canal Road");

    messages.clear();
    click(admin, "ClearUser");
    // Saving with an empty name is refused with one message, and focus moves to the name box.
    click(admin, "SaveUser");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].title, "Name");
    EXPECT_EQ(messages.shown()[0].text, "Enter User Name please.");
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(admin, "UserName"));
}

TEST_P(UsersTabTest, EditingAUserNeverShowsItsPassword) {
    addUser(41, "Bilal Khan", HashPassword("bilal#pass"));
    ui::Screen* admin = openAdmin(AdministratorPassword);
    const int row = rowOf(admin, 41);
    ASSERT_NE(row, -1);
    // No grid column shows text beginning with the hash prefix checked here.
    for (int column = 0; column < grid(admin)->Cols(); ++column)
        EXPECT_FALSE(grid(admin)->TextMatrix(row, column).startsWith("$argon2")) << column;

    type(admin, "Password", "typed here");
    // Double-clicking a row loads that user. Text typed into the password box beforehand is
    // discarded rather than kept.
    emit grid(admin)->cellDoubleClicked(row, 2);
    EXPECT_EQ(text(admin, "UserNumber"), "41");
    EXPECT_EQ(text(admin, "UserName"), "Bilal Khan");
    EXPECT_EQ(text(admin, "Password"), "");
    auto* password = Child<QLineEdit>(admin, "Password");
    // Even with the characters shown, the password box displays nothing.
    Child<QCheckBox>(admin, "ShowCharacters")->setChecked(true);
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(password->displayText(), "");

    // Saved without a new password, the user keeps the old one.
    Child<QCheckBox>(admin, "IsActive")->setChecked(false);
    // The caption follows the box's state.
    EXPECT_EQ(Child<QCheckBox>(admin, "IsActive")->text(), "Is Active? (No)");
    click(admin, "SaveUser");
    QSqlQuery stored = session().Execute("SELECT PW, Act FROM Users WHERE UID = ?", {41});
    ASSERT_TRUE(stored.next());
    // The stored password still matches the old one, so a save with an empty password box leaves
    // PW unchanged.
    EXPECT_TRUE(CheckPassword(stored.value(0), "bilal#pass", LegacyForm::PlainText).matches);
    EXPECT_EQ(stored.value(1).toInt(), 0);
}

TEST_P(UsersTabTest, TheFilterIsStoredAndChoosesTheListedUsers) {
    addUser(41, "Bilal Khan", HashPassword("x"));
    addUser(42, "Former Nurse", HashPassword("x"));
    session().Execute("UPDATE Users SET Act = 0 WHERE UID = ?", {42});
    // With the filter cleared, opening the tab chooses "ActiveOnly" and writes 1 back to the
    // setting.
    Settings(session()).write(cells::UserListFilter, QVariant());
    ui::Screen* admin = openAdmin(AdministratorPassword);
    EXPECT_TRUE(Child<QRadioButton>(admin, "ActiveOnly")->isChecked());
    EXPECT_EQ(Settings(session()).number(cells::UserListFilter), 1);

    struct Case {
        const char* option;
        int stored;
        bool listsActive;
        bool listsInactive;
    };
    // Each option stores its number (1 active, 2 inactive, 3 all) and lists the matching users.
    // "ActiveOnly" runs last so the setting ends where it began.
    for (const Case& c : {Case{"NonActiveOnly", 2, false, true}, Case{"ShowAll", 3, true, true},
                          Case{"ActiveOnly", 1, true, false}}) {
        SCOPED_TRACE(c.option);
        Child<QRadioButton>(admin, c.option)->click();
        EXPECT_EQ(Settings(session()).number(cells::UserListFilter), c.stored);
        EXPECT_EQ(rowOf(admin, 41) != -1, c.listsActive);
        EXPECT_EQ(rowOf(admin, 42) != -1, c.listsInactive);
        if (c.listsInactive) {
            // Column 5, "isActive", shows "No" for the inactive user.
            EXPECT_EQ(grid(admin)->TextMatrix(rowOf(admin, 42), 5), "No");
        }
    }
    QStringList headings;
    // Headings are read from column 1, so column 0 is not part of the expected list.
    for (int column = 1; column < grid(admin)->Cols(); ++column)
        headings << grid(admin)->TextMatrix(0, column);
    EXPECT_EQ(headings, (QStringList{"UID", "Name", "Address", "Contact", "isActive"}));
}

TEST_P(UsersTabTest, AUserWithRecordsIsNotDeleted) {
    struct Case {
        QString table;
        QString insert; // one record of user 41
        QString message;
    };
    // Every table but AccTransactions gives this shared message; AccTransactions has a message of
    // its own.
    const QString attached = "The User has some records attached. Cannot delete it.";
    const QList<Case> cases = {
        {"AccTransactions", "INSERT INTO AccTransactions (UID) VALUES (41)",
         "The User has some records in Account Transactions. Cannot delete it."},
        {"Advance", "INSERT INTO Advance (UID) VALUES (41)", attached},
        {"Payroll", "INSERT INTO Payroll (UID) VALUES (41)", attached},
        {"InvM", "INSERT INTO InvM (UID) VALUES (41)", attached},
        {"InvR", "INSERT INTO InvR (UID) VALUES (41)", attached},
        {"IssRM", "INSERT INTO IssRM (IRNo, UID) VALUES (1, 41)", attached},
        {"IssueM", "INSERT INTO IssueM (IssNo, UID) VALUES (1, 41)", attached},
        {"PAccount", "INSERT INTO PAccount (UID) VALUES (41)", attached},
        {"AccSessions", "INSERT INTO AccSessions (SNID, UID) VALUES (2, 41)", attached},
        {"PurchM", "INSERT INTO PurchM (UID) VALUES (41)", attached},
        {"PRetM", "INSERT INTO PRetM (UID) VALUES (41)", attached},
        {"Lab", "INSERT INTO Lab (InvNo, PRNo, UID) VALUES (1, '202612-00001', 41)", attached},
        {"SuppAcc", "INSERT INTO SuppAcc (SNO, SID, UID) VALUES (1, 0, 41)", attached},
        {"Exp", "INSERT INTO Exp (SNO, UID) VALUES (1, 41)", attached},
    };
    addUser(41, "Bilal Khan", HashPassword("x"));
    // A patient and a history row with the same registration number give the Lab record below
    // something to point at.
    session().Execute("INSERT INTO Patients (PID, PName) VALUES (1, 'Asma')");
    session().Execute("INSERT INTO PHistory (PID, PRNo) VALUES (1, '202612-00001')");
    admin::UserAccounts users(session());
    // remove is called directly with the administrator flag set, as the management section leaves
    // it.
    session().values().administratorLogin = true; // as the management section leaves it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        session().Execute(c.insert);
        // Each table is tried alone. The inserted record is deleted after each case, so no earlier
        // case can cause the refusal.
        const Outcome<> outcome = users.remove(41);
        EXPECT_TRUE(outcome.refused()) << "deleted";
        EXPECT_EQ(outcome.notice.title, "Delete");
        EXPECT_EQ(outcome.notice.text, c.message);
        EXPECT_FALSE(userRow(41).isEmpty());
        session().Execute("DELETE FROM " + c.table + " WHERE UID = 41");
    }

    // On the screen: the refusal stops before the question; without records, No keeps the user.
    session().Execute("INSERT INTO InvM (UID) VALUES (41)");
    ui::Screen* admin = openAdmin(AdministratorPassword);
    // Double-clicking row 41 loads that user before the delete button is pressed.
    emit grid(admin)->cellDoubleClicked(rowOf(admin, 41), 1);
    click(admin, "DeleteUser");
    // With a record in InvM, the refusal is the only message; the confirmation question is never
    // asked.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, attached);
    session().Execute("DELETE FROM InvM WHERE UID = 41");
    messages.clear();
    // Queues No for the first question and Yes for the second.
    messages.answer({false, true});
    click(admin, "DeleteUser");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, "Are you sure to delete this user?");
    // The question has No preselected, and answering No keeps the user.
    EXPECT_EQ(messages.shown()[0].preselected, ui::DefaultAnswer::No);
    EXPECT_FALSE(userRow(41).isEmpty());
    click(admin, "DeleteUser");
    // Answering Yes removes the user, its UsrRight rows and its grid row.
    EXPECT_TRUE(userRow(41).isEmpty());
    EXPECT_FALSE(session().Execute("SELECT 1 FROM UsrRight WHERE UID = 41").next());
    EXPECT_EQ(rowOf(admin, 41), -1);
}

MEDVALE_ON_BOTH_BACKENDS(UsersTabTest);

} // namespace
} // namespace medvale::test
