/*
 * Tests the administrator sign-in and password change in AdministratorLogin against the stored
 * password cell. The sign-in check covers new and older databases, an empty, blank or Base64 cell,
 * and an older default that can come from a settings file. It also checks that any accepted
 * password is rewritten as a hash, while a refused one leaves the cell as it was. The fixture
 * helpers make a database look older by deleting the version-0 marker row, write the password
 * cell, and write the old default file. All cases share one database, so each case first resets
 * the marker, the default file and the cell.
 */
#include "admin/AdministratorLogin.h"
#include "core/Base64Text.h"
#include "core/Passwords.h"
#include "core/Settings.h"
#include "database/Migrations.h"
#include "database/Tables.h"
#include "support/DatabaseTest.h"

#include <QFile>

namespace medvale::test {
namespace {

using admin::AdministratorLogin;

class AdministratorLoginTest : public DatabaseTest {
protected:
    // An older database: one without the marker that this program created it.
    void makeOld() { session().Execute("DELETE FROM " + schema::SchemaVersionTable + " WHERE Version = 0"); }
    // Takes any QVariant, so a case can store a null value for an empty cell, an empty string for
    // a blank one, a hash or Base64 text.
    void setCell(const QVariant& value) { Settings(session()).write(cells::AdminPassword, value); }
    QString cell() { return Settings(session()).text(cells::AdminPassword); }
    // Writes the password and a newline into the old default file, creating the "MDV" folder
    // first; the ASSERT_TRUE only leaves this helper, not the test.
    void setOldDefault(const QString& password) {
        baseFolder().ensureFolder("MDV");
        QFile file(baseFolder().file(admin::OldDatabaseDefaultFile));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
        file.write((password + "\n").toUtf8());
    }
};

TEST_P(AdministratorLoginTest, AcceptsTheStoredPasswordAndTheOldDefaultOnlyWhereItApplies) {
    struct Case {
        const char* what;
        bool oldDatabase;
        QVariant cell;
        QString oldDefaultSetting; // empty: no setting file
        QString typed;
        bool accepted;
    };
    // Hashed once and shared by the first four cases, which differ only in what is typed.
    const QString hash = HashPassword("Clinic#Admin1");
    const QList<Case> cases = {
        {"stored hash", false, hash, {}, "Clinic#Admin1", true},
        {"surrounding blanks", false, hash, {}, "  Clinic#Admin1 ", true},
        {"wrong password", false, hash, {}, "Clinic#Admin2", false},
        {"new database, empty cell", false, QVariant(), {}, "Tiber", false},
        {"old database, empty cell", true, QVariant(), {}, "Tiber", true},
        {"old database, blank cell", true, QString(""), {}, "Tiber", true},
        {"old default compares case", true, QVariant(), {}, "tiber", false},
        {"old database, its own default", true, QVariant(), "Quirinal", "Quirinal", true},
        {"old database, changed default", true, QVariant(), "Quirinal", "Tiber", false},
        {"old database, Base64 cell", true, EncodeBase64("Legacy#Pass"), {}, "Legacy#Pass", true},
        {"old database, set cell", true, EncodeBase64("Legacy#Pass"), {}, "Tiber", false},
    };
    // The cases run in order on one database, so every piece of state a case depends on is set
    // again here rather than assumed from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // makeOld deletes the Version 0 row and MarkCreatedByProgram restores it; each runs only
        // when the marker is in the wrong state for this case.
        if (c.oldDatabase && schema::IsCreatedByProgram(session()))
            makeOld();
        if (!c.oldDatabase && !schema::IsCreatedByProgram(session()))
            schema::MarkCreatedByProgram(session());
        // Removed every time so that a default such as "Quirinal" from one case cannot make
        // "Tiber" fail in a later case.
        QFile::remove(baseFolder().file(admin::OldDatabaseDefaultFile));
        if (!c.oldDefaultSetting.isEmpty())
            setOldDefault(c.oldDefaultSetting);
        setCell(c.cell);

        EXPECT_EQ(AdministratorLogin(session()).check(c.typed), c.accepted);
        // Whatever form was accepted, the cell is now a hash of the trimmed input: "
        // Clinic#Admin1 " leaves a hash that matches "Clinic#Admin1".
        if (c.accepted) {
            // Whatever was accepted is kept as a hash from now on.
            EXPECT_TRUE(IsPasswordHash(cell()));
            EXPECT_TRUE(CheckPassword(cell(), c.typed.trimmed(), LegacyForm::PlainText).matches);
        } else {
            // A refusal must not touch the cell; a null QVariant compares as the empty string
            // here.
            EXPECT_EQ(cell(), c.cell.toString());
        }
    }
}

TEST_P(AdministratorLoginTest, ChangingThePasswordChecksTheOldOneAndTheConfirmation) {
    using Field = AdministratorLogin::Field;
    struct Case {
        QString oldPassword;
        QString newPassword;
        QString confirm;
        QString message; // empty: changed
        Field field;
    };
    const QList<Case> cases = {
        {"wrong", "Second#Pass2", "Second#Pass2", "Administrator Password in incorrect. Re-try please.",
         Field::OldPassword},
        {"First#Pass1", "Second#Pass2", "Second#Pass3", "Confirm password does not match. Retry it please",
         Field::NewPassword},
        {"First#Pass1", "short", "short", "The administrator password must have at least 8 characters.",
         Field::NewPassword},
        {"First#Pass1", " Second#Pass2 ", " Second#Pass2 ", {}, Field::NewPassword},
    };
    // One object for all cases; the login is needed because change is refused without an
    // administrator sign-in.
    AdministratorLogin administrator(session());
    administrator.store("First#Pass1");
    ASSERT_TRUE(administrator.login("First#Pass1"));
    // Order matters: the three refused cases leave "First#Pass1" in place, so the last case still
    // has the right old password.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const Outcome<Field> outcome = administrator.change(c.oldPassword, c.newPassword, c.confirm);
        // done() must be true exactly when the case expects no message, and refused() gates the
        // notice and focus checks.
        EXPECT_EQ(outcome.done(), c.message.isEmpty());
        if (outcome.refused()) {
            EXPECT_EQ(outcome.notice.title, "Password");
            EXPECT_EQ(outcome.notice.text, c.message);
            EXPECT_EQ(outcome.focus, c.field);
        }
    }
    // The new password was typed as " Second#Pass2 " but is stored trimmed, so "Second#Pass2" is
    // accepted and the first password no longer is.
    EXPECT_TRUE(administrator.check("Second#Pass2"));
    EXPECT_FALSE(administrator.check("First#Pass1"));
    EXPECT_TRUE(CheckPassword(cell(), "Second#Pass2", LegacyForm::PlainText).matches);
}

// Registers the parameterised fixture so every test runs once on each backend.
MEDVALE_ON_BOTH_BACKENDS(AdministratorLoginTest);

} // namespace
} // namespace medvale::test
