#pragma once

#include "core/Session.h"

#include <QString>

namespace medvale::admin {

// What a restore does with a file written before backups carried a checked header.
enum class LegacyBackups {
    Refuse,           // refuse it, naming the option that restores it
    RestoreUnchecked, // restore it with the checks such a file allows
};

// Restores a backup file into a new database. The file is checked before anything is created; the
// restore then either completes with the rows its manifest records, or removes what it created, so
// the target's name is free again. A target that exists is never overwritten. Throws BackupError.
void RestoreBackup(const QString& file, const ConnectionSpec& target, LegacyBackups legacy);

} // namespace medvale::admin
