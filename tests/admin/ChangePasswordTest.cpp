/*
 * Drives the frmChangePW screen through the main window. A signed-in user changes their own
 * password, checked against the one stored in their Users row. After the management section is
 * opened with the administrator password, the same screen changes the administrator password
 * instead and leaves the user's row alone. Logging off and signing in again as the user makes the
 * next change the user's own again.
 */
#include "admin/AdminScreenTest.h"
#include "admin/AdministratorLogin.h"
#include "core/Passwords.h"
#include "core/Settings.h"
#include "support/ScreenChecks.h"

#include <QApplication>

namespace medvale::test {
namespace {

class ChangePasswordTest : public AdminScreenTest {
protected:
    // Every test starts with a known administrator password and user 41, whose password is
    // "bilal-plain".
    void SetUp() override {
        AdminScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        admin::SetAdministratorPassword(session(), AdministratorPassword);
        addUser(41, "Bilal Khan", "bilal-plain");
    }

    // "Change User Login", the three passwords typed, "Save".
    ui::Screen* change(const QString& previous, const QString& newPassword, const QString& confirm) {
        // Opens the screen from the menu and throws if it does not appear, since callers use the
        // returned pointer.
        run("Change User Login");
        ui::Screen* screen = this->screen("frmChangePW");
        if (screen == nullptr)
            throw std::runtime_error("frmChangePW did not open");
        Child<QLineEdit>(screen, "PreviousPassword")->setText(previous);
        Child<QLineEdit>(screen, "NewPassword")->setText(newPassword);
        Child<QLineEdit>(screen, "ConfirmPassword")->setText(confirm);
        // Cleared just before Save, so shown() holds only the messages from this Save.
        messages.clear();
        Child<QAbstractButton>(screen, "Save")->click();
        return screen;
    }
    // Returns a null QVariant when no row has that UID.
    QVariant storedPassword(qint64 uid) {
        QSqlQuery stored = session().Execute("SELECT PW FROM Users WHERE UID = ?", {uid});
        return stored.next() ? stored.value(0) : QVariant();
    }
};

TEST_P(ChangePasswordTest, TheUserChangesTheirOwnPasswordCheckedAgainstTheStoredOne) {
    login("41", "Bilal Khan", "bilal-plain");
    ASSERT_EQ(session().values().currentUserId, 41);
    struct Case {
        QString previous;
        QString newPassword;
        QString confirm;
        QString message;
        const char* focused;
        MessageIcon icon;
    };
    // The cases run in order: the third one changes the password to "bilal-new1", so the fourth
    // one's "bilal-plain" is no longer valid.
    const QList<Case> cases = {
        {"bilal-wrong", "bilal-new1", "bilal-new1", "Previous Password Invalid. Retype it again please.",
         "PreviousPassword", MessageIcon::Stop},
        {"bilal-plain", "bilal-new1", "bilal-new2", "New password did not confirme. Correct it please.",
         "ConfirmPassword", MessageIcon::Stop},
        {"bilal-plain", "bilal-new1", "bilal-new1", "Password changed successfully.", nullptr,
         MessageIcon::Information},
        // The password now stored is the new one.
        {"bilal-plain", "bilal-new2", "bilal-new2", "Previous Password Invalid. Retype it again please.",
         "PreviousPassword", MessageIcon::Stop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        ui::Screen* screen = change(c.previous, c.newPassword, c.confirm);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].title, "Password");
        EXPECT_EQ(messages.shown()[0].text, c.message);
        EXPECT_EQ(messages.shown()[0].icon, c.icon);
        // On a refusal focus goes to the field named by the case; on success the NewPassword field
        // is emptied.
        if (c.focused != nullptr) {
            EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(screen, c.focused));
        } else {
            EXPECT_EQ(Child<QLineEdit>(screen, "NewPassword")->text(), "");
        }
    }
    // The stored password is kept as a hash, not as the plain text that was typed.
    EXPECT_TRUE(IsPasswordHash(storedPassword(41).toString()));
    EXPECT_EQ(UncaptionedInputs(*screen("frmChangePW")), QStringList());
    // Logging in with the new password shows the change took effect beyond the screen.
    window->LogOff();
    login("41", "Bilal Khan", "bilal-new1");
    EXPECT_EQ(session().values().currentUserId, 41);
}

TEST_P(ChangePasswordTest, AfterAManagementLoginItChangesTheAdministratorPassword) {
    login("41", "Bilal Khan", "bilal-plain");
    ASSERT_EQ(session().values().currentUserId, 41);
    const QVariant bilal = storedPassword(41);
    // After this the screen acts for the administrator rather than for user 41.
    openAdmin(AdministratorPassword);

    ui::Screen* screen = change(AdministratorPassword, "Second#Admin2", "Second#Admin2");
    // The screen still shows the user's ID but names the account "Administrator".
    EXPECT_EQ(Child<QLineEdit>(screen, "UserID")->text(), "41");
    EXPECT_EQ(Child<QLineEdit>(screen, "UserName")->text(), "Administrator");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, "Password changed successfully.");
    // The user's stored password is unchanged, so only the administrator password was written.
    EXPECT_EQ(storedPassword(41), bilal);
    EXPECT_TRUE(admin::AdministratorLogin(session()).check("Second#Admin2"));
    EXPECT_FALSE(admin::AdministratorLogin(session()).check(AdministratorPassword));

    // A user login ends the administrator's turn: the next change is the user's own again.
    window->LogOff();
    login("41", "Bilal Khan", "bilal-plain");
    change("bilal-plain", "bilal-new1", "bilal-new1");
    EXPECT_TRUE(CheckPassword(storedPassword(41), "bilal-new1", LegacyForm::PlainText).matches);
    // The user's change did not touch the administrator password set earlier.
    EXPECT_TRUE(admin::AdministratorLogin(session()).check("Second#Admin2"));
}

MEDVALE_ON_BOTH_BACKENDS(ChangePasswordTest);

} // namespace
} // namespace medvale::test
