#pragma once

#include "core/Outcome.h"
#include "core/Session.h"

namespace medvale::admin {

// The rules of "Change Password": the logged-in user changes their own password, checked against the
// stored hash. After a management login it is the administrator password that changes.
class PasswordChange {
public:
    // The field of the screen that gets the focus after a refusal.
    enum class Field { PreviousPassword, NewPassword, ConfirmPassword };

    explicit PasswordChange(Session& session)
        : session_(session) {}

    // Refused when the previous password is wrong or the new one is not confirmed.
    Outcome<Field> change(const QString& previous, const QString& newPassword, const QString& confirm);

private:
    Outcome<Field> changeAdministratorPassword(const QString& previous, const QString& newPassword,
                                               const QString& confirm);

    Session& session_;
};

} // namespace medvale::admin
