#pragma once

#include <QString>

namespace medvale {

// The full path of a new, empty, uniquely named file with the prefix "per" in the user's temporary
// folder; the caller removes it. Empty when no file could be created.
QString TempFileName();

} // namespace medvale
