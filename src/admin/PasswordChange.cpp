#include "admin/PasswordChange.h"

#include "admin/AdministratorLogin.h"
#include "admin/AdministratorPassword.h"
#include "core/Passwords.h"

namespace medvale::admin {

namespace {

using Refusal = RuleRefusal<PasswordChange::Field>;

const QString Title = "Password";

Refusal WrongPrevious() {
    return Refusal(Title, "Previous Password Invalid. Retype it again please.",
                   PasswordChange::Field::PreviousPassword);
}

Refusal NotConfirmed() {
    return Refusal(Title, "New password did not confirme. Correct it please.",
                   PasswordChange::Field::ConfirmPassword);
}

} // namespace

void PasswordChange::change(const QString& previous, const QString& newPassword, const QString& confirm) {
    if (session_.values().administratorLogin) {
        changeAdministratorPassword(previous, newPassword, confirm);
        return;
    }
    const qint64 userId = session_.values().currentUserId;
    QSqlQuery stored = session_.Execute("SELECT PW FROM Users WHERE UID = ?", {userId});
    const bool matches =
        stored.next() && CheckPassword(stored.value(0), previous, LegacyForm::PlainText).matches;
    stored = QSqlQuery();
    if (!matches)
        throw WrongPrevious();
    if (confirm != newPassword)
        throw NotConfirmed();
    session_.Execute("UPDATE Users SET PW = ? WHERE UID = ?", {HashPassword(newPassword), userId});
}

void PasswordChange::changeAdministratorPassword(const QString& previous, const QString& newPassword,
                                                 const QString& confirm) {
    AdministratorLogin administrator(session_);
    if (!administrator.check(previous))
        throw WrongPrevious();
    if (confirm != newPassword)
        throw NotConfirmed();
    const QString problem = AdministratorPasswordProblem(newPassword.trimmed());
    if (!problem.isEmpty())
        throw Refusal(Title, problem, Field::NewPassword);
    administrator.store(newPassword);
}

} // namespace medvale::admin
