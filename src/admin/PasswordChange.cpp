/*
 * Changes the signed-in user's password, or the administrator's when the session is an
 * administrator login. Both paths check the previous password before the confirmation, so a wrong
 * previous password is reported first. Each failure returns a Stop outcome with the "Password"
 * title, naming the field to correct.
 */
#include "admin/PasswordChange.h"

#include "admin/AdministratorLogin.h"
#include "admin/AdministratorPassword.h"
#include "core/Passwords.h"

namespace medvale::admin {

namespace {

using Result = Outcome<PasswordChange::Field>;

const QString Title = "Password";

Result WrongPrevious() {
    return Result::Stop(Title, "Previous Password Invalid. Retype it again please.",
                        PasswordChange::Field::PreviousPassword);
}

Result NotConfirmed() {
    return Result::Stop(Title, "New password did not confirme. Correct it please.",
                        PasswordChange::Field::ConfirmPassword);
}

} // namespace

Result PasswordChange::change(const QString& previous, const QString& newPassword, const QString& confirm) {
    if (session_.values().administratorLogin)
        return changeAdministratorPassword(previous, newPassword, confirm);
    const qint64 userId = session_.values().currentUserId;
    // If no row exists for this user, next() fails and the result is the same wrong-previous
    // answer.
    QSqlQuery stored = session_.Execute("SELECT PW FROM Users WHERE UID = ?", {userId});
    const bool matches =
        stored.next() && CheckPassword(stored.value(0), previous, LegacyForm::PlainText).matches;
    // Releases the SELECT's result before the UPDATE runs on the same session.
    stored = QSqlQuery();
    if (!matches)
        return WrongPrevious();
    if (confirm != newPassword)
        return NotConfirmed();
    // The new password is hashed before storing. On this path no strength rule is checked.
    session_.Execute("UPDATE Users SET PW = ? WHERE UID = ?", {HashPassword(newPassword), userId});
    return Result::Done();
}

Result PasswordChange::changeAdministratorPassword(const QString& previous, const QString& newPassword,
                                                   const QString& confirm) {
    AdministratorLogin administrator(session_);
    if (!administrator.check(previous))
        return WrongPrevious();
    if (confirm != newPassword)
        return NotConfirmed();
    // Only the administrator password goes through the strength check, and that check sees the
    // text without surrounding spaces.
    const QString problem = AdministratorPasswordProblem(newPassword.trimmed());
    if (!problem.isEmpty())
        return Result::Stop(Title, problem, Field::NewPassword);
    administrator.store(newPassword);
    return Result::Done();
}

} // namespace medvale::admin
