/*
 * Holds the rules around the administrator password: the minimum length, writing its hash to both
 * the admin user row and the settings cell, reading the session's administrator flag, and deciding
 * whether a program-created database still needs a first password.
 */
#include "admin/AdministratorPassword.h"

#include "core/Passwords.h"
#include "core/Settings.h"
#include "core/Transaction.h"
#include "database/Migrations.h"

namespace medvale::admin {

QString AdministratorPasswordProblem(const QString& password) {
    if (password.size() < MinimumAdministratorPasswordLength)
        return QString("The administrator password must have at least %1 characters.")
            .arg(MinimumAdministratorPasswordLength);
    return {};
}

void SetAdministratorPassword(Session& session, const QString& password) {
    const QString problem = AdministratorPasswordProblem(password);
    // A password that is too short is refused by throwing, before anything is written.
    if (!problem.isEmpty())
        throw DatabaseError(DatabaseError::Kind::Statement, problem);
    const QString hash = HashPassword(password);
    // Both writes share one RunSave, so the admin user's PW and the settings cell get the same
    // hash together.
    RunSave(session, [&] {
        session.Execute("UPDATE Users SET PW = ? WHERE UID = 0", {hash});
        Settings(session).write(cells::AdminPassword, hash);
    });
}

bool SignedInAsAdministrator(const Session& session) {
    return session.values().administratorLogin;
}

bool NeedsFirstAdministratorPassword(Session& session) {
    // Older databases never ask for a first password; they rely on the default that
    // AdministratorLogin reads from a file.
    if (!schema::IsCreatedByProgram(session))
        return false;
    const QString stored = Settings(session).text(cells::AdminPassword);
    return stored.isEmpty();
}

} // namespace medvale::admin
