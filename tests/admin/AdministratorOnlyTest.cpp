/*
 * Checks that saving, checking or deleting users, setting the user list filter, saving rights and
 * changing the administrator password are all refused with the same administrator notice while the
 * session has no administrator sign-in. The refusal holds even when the session holds every right,
 * and the Users, UsrRight and Info rows must stay unchanged. After signing in with the
 * administrator password, deleting a user and changing the password both succeed.
 */
#include "admin/AdministratorLogin.h"
#include "admin/AdministratorPassword.h"
#include "admin/RightsEditor.h"
#include "admin/UserAccounts.h"
#include "core/Passwords.h"
#include "core/Settings.h"
#include "support/DatabaseTest.h"
#include "support/TestPasswords.h"

#include <functional>

namespace medvale::test {
namespace {

class AdministratorOnlyTest : public DatabaseTest {};

// Users, rights and the administrator password change only after the management section was entered
// with the administrator password: without it each service refuses and writes nothing, whatever
// rights the signed-in user has.
TEST_P(AdministratorOnlyTest, UsersRightsAndTheAdministratorPasswordNeedTheAdministratorSignIn) {
    admin::SetAdministratorPassword(session(), AdministratorPassword);
    // A plain user row with UID 41 and a hashed password, for the user calls to act on.
    session().Execute("INSERT INTO Users (UID, Name, PW, Act) VALUES (41, 'Nurse', ?, 1)",
                      {HashPassword("n")});
    // Reads Users, UsrRight and Info in a fixed order, so two equal snapshots mean none of the
    // calls wrote to those tables.
    const auto snapshot = [this] {
        std::vector<std::string> all;
        for (const char* sql : {"SELECT UID, Name, Act, SeePat FROM Users ORDER BY UID",
                                "SELECT UID, Sect, Rvw FROM UsrRight ORDER BY UID, Sect",
                                "SELECT SNO, Valu1, Valu FROM Info ORDER BY SNO"})
            for (const std::string& row : rows(sql))
                all.push_back(row);
        return all;
    };
    admin::UserAccounts users(session());
    admin::RightsEditor rights(session());
    admin::AdministratorLogin administrator(session());
    struct Case {
        const char* call;
        std::function<Notice()> run;
    };
    // Each case wraps one service call and keeps only its notice, so every kind of call can be
    // checked against the same refusal.
    const std::vector<Case> cases{
        {"save a new user",
         [&] {
             return users.save({std::nullopt, "Intruder", "", "", "x", true}).notice;
         }},
        {"change a user",
         [&] {
             return users.save({41, "Renamed", "", "", "", true}).notice;
         }},
        {"check a delete",
         [&] {
             return users.checkDeletable(41).notice;
         }},
        {"delete a user",
         [&] {
             return users.remove(41).notice;
         }},
        {"choose the list filter",
         [&] {
             return users.setFilter(admin::UserFilter::ShowAll).notice;
         }},
        {"save rights",
         [&] {
             return rights.save(41, {RightsMatrix::all(), "0      All"}).notice;
         }},
        {"change the administrator password",
         [&] {
             return administrator.change(AdministratorPassword, "New#Admin99", "New#Admin99").notice;
         }},
    };
    // All rights but no administrator sign-in, so the refusal can only come from the missing
    // sign-in.
    session().values().currentRights = RightsMatrix::all();
    session().values().administratorLogin = false;
    const auto before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const Notice refusal = c.run();
        EXPECT_EQ(refusal.title, "Administrator");
        EXPECT_EQ(refusal.text, "Enter the management section with the administrator password first.");
        // Compared after each call, so any single call that writes is caught on its own trace.
        EXPECT_EQ(snapshot(), before);
    }

    // After signing in, the same delete and password change go through, showing that the refusals
    // came from the missing sign-in alone.
    ASSERT_TRUE(administrator.login(AdministratorPassword));
    EXPECT_TRUE(users.remove(41).done());
    EXPECT_TRUE(administrator.change(AdministratorPassword, "New#Admin99", "New#Admin99").done());
}

MEDVALE_ON_BOTH_BACKENDS(AdministratorOnlyTest);

} // namespace
} // namespace medvale::test
