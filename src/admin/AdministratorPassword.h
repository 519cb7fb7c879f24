#pragma once

#include "core/Session.h"

#include <QString>

namespace medvale::admin {

inline constexpr int MinimumAdministratorPasswordLength = 8;

// Whether a typed administrator password is long enough; the reason when it is not.
QString AdministratorPasswordProblem(const QString& password);

// Hashes the password into both places that hold the administrator's password: the admin user
// (UID 0) and the administrator cell of Info row 1, in one transaction.
void SetAdministratorPassword(Session& session, const QString& password);

// A database this program created whose administrator has no password yet: the next start asks for one.
bool NeedsFirstAdministratorPassword(Session& session);

} // namespace medvale::admin
