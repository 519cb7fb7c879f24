#pragma once

#include <QString>

namespace medvale::test {

// The administrator password the tests set.
inline const QString AdministratorPassword = "Admin#Pass1";

} // namespace medvale::test
