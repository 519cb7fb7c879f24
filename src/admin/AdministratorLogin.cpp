/*
 * Checks and changes the administrator password kept hashed in the settings cell. When that cell
 * is empty on an older database, the default read from a file in the base folder is accepted once
 * and stored hashed. login marks the session as the administrator's. change requires that session,
 * the old password, a matching confirmation and the length rule.
 */
#include "admin/AdministratorLogin.h"

#include "admin/AdministratorPassword.h"
#include "core/Passwords.h"
#include "core/Settings.h"
#include "database/Migrations.h"

#include <QFile>

namespace medvale::admin {

// Only the first line of the file counts, trimmed. An unreadable file or a blank line gives
// OldDatabaseDefault.
QString OldDatabaseAdministratorPassword(const BaseFolder& folder) {
    QFile file(folder.file(OldDatabaseDefaultFile));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return OldDatabaseDefault;
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    return line.isEmpty() ? QString(OldDatabaseDefault) : line;
}

bool AdministratorLogin::check(const QString& typed) {
    const Settings settings(session_);
    const QString stored = settings.text(cells::AdminPassword);
    if (stored.isEmpty()) {
        // A database this program created has no default: its first start sets the password.
        if (schema::IsCreatedByProgram(session_))
            return false;
        const QString oldDefault = OldDatabaseAdministratorPassword(session_.baseFolder());
        if (!CheckPassword(oldDefault, typed.trimmed(), LegacyForm::PlainText).matches)
            return false;
        store(typed);
        return true;
    }
    // Passwords stored by this screen are trimmed; the first one of a new database is kept as typed.
    QStringList candidates{typed.trimmed()};
    if (typed != candidates.first())
        candidates << typed;
    for (const QString& candidate : candidates) {
        const PasswordCheck result = CheckPassword(stored, candidate, LegacyForm::Base64);
        if (!result.matches)
            continue;
        // A legacy match is rewritten as the hash of the candidate that matched, trimmed or not.
        if (result.needsUpgrade)
            settings.write(cells::AdminPassword, HashPassword(candidate));
        return true;
    }
    return false;
}

bool AdministratorLogin::login(const QString& typed) {
    if (!check(typed))
        return false;
    session_.values().currentUserName = "Administrator";
    session_.values().administratorLogin = true;
    return true;
}

Outcome<AdministratorLogin::Field>
AdministratorLogin::change(const QString& oldPassword, const QString& newPassword, const QString& confirm) {
    using Result = Outcome<Field>;
    // The session must already be the administrator's before the old password is even checked.
    if (!SignedInAsAdministrator(session_))
        return AdministratorOnly<Field>();
    if (!check(oldPassword))
        return Result::Stop("Password", "Administrator Password in incorrect. Re-try please.",
                            Field::OldPassword);
    // The confirmation is compared exactly as typed, blanks included, while the length rule below
    // sees the trimmed password.
    if (confirm != newPassword)
        return Result::Stop("Password", "Confirm password does not match. Retry it please",
                            Field::NewPassword);
    const QString problem = AdministratorPasswordProblem(newPassword.trimmed());
    if (!problem.isEmpty())
        return Result::Stop("Password", problem, Field::NewPassword);
    // store trims again before hashing, so the stored password never keeps surrounding blanks.
    store(newPassword);
    return Result::Done();
}

void AdministratorLogin::store(const QString& password) {
    Settings(session_).write(cells::AdminPassword, HashPassword(password.trimmed()));
}

} // namespace medvale::admin
