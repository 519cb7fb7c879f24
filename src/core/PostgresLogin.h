#pragma once

#include "core/BaseFolder.h"

#include <QString>

namespace medvale {

// The database role and password a workstation in client mode uses on the shared server. They live in
// the workstation's own file "MDV/PgLogin.sys" (role on line 1, password on line 2), readable by its
// owner only; a missing file is written with the defaults.
struct PostgresLogin {
    QString role;
    QString password;

    static constexpr const char* DefaultRole = "sa";
    static constexpr const char* DefaultPassword = "plank";
    static constexpr const char* FileName = "MDV/PgLogin.sys";

    static PostgresLogin load(const BaseFolder& folder);
    // Writes the file with owner-only permissions; returns false when it cannot be written.
    bool save(const BaseFolder& folder) const;
};

} // namespace medvale
