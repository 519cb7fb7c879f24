#pragma once

#include "core/Outcome.h"
#include "core/Session.h"

#include <QString>

namespace medvale::admin {

inline constexpr int MinimumAdministratorPasswordLength = 8;

// Whether a typed administrator password is long enough; the reason when it is not.
QString AdministratorPasswordProblem(const QString& password);

// Hashes the password into both places that hold the administrator's password: the admin user
// (UID 0) and the administrator cell of Info row 1, in one transaction.
void SetAdministratorPassword(Session& session, const QString& password);

// Users, rights and the administrator password change only in the management section entered with
// the administrator password (medvale-admin acts as the installation's administrator without it).
bool SignedInAsAdministrator(const Session& session);
template <typename Field = NoField, typename Value = std::monostate>
Outcome<Field, Value> AdministratorOnly() {
    return Outcome<Field, Value>::Stop("Administrator",
                                       "Enter the management section with the administrator password first.");
}

// A database this program created whose administrator has no password yet: the next start asks for one.
bool NeedsFirstAdministratorPassword(Session& session);

} // namespace medvale::admin
