#pragma once

#include "core/Rights.h"

#include <QSet>
#include <QString>

namespace medvale::shell {

// Which main-window menus a user may open after login. "Mian" and "Database" always; the others by
// the user's section flags.
bool MenuEnabled(const RightsMatrix& rights, const QString& menu);

// Which menu entries the rights enable beyond the menus themselves.
bool EntryEnabled(const RightsMatrix& rights, const QString& entry);

// The toolbar positions (counting separators, 1 to 17) shown after login; 1 and 17 always.
QSet<int> VisibleToolbarPositions(const RightsMatrix& rights);

} // namespace medvale::shell
