#pragma once

#include "core/BaseFolder.h"

#include <QString>

namespace medvale {

// How a workstation reaches its database on the shared server: the role and password of client mode
// and the database's name. They live in the workstation's own file "MDV/PgLogin.sys" (role, password
// and database on lines 1 to 3), readable by its owner only; a missing file is written with the
// defaults, a missing line takes its default.
struct PostgresLogin {
    QString role;
    QString password;
    QString database = DefaultDatabase;

    static constexpr const char* DefaultRole = "sa";
    static constexpr const char* DefaultPassword = "plank";
    static constexpr const char* DefaultDatabase = "medvaledata";
    static constexpr const char* FileName = "MDV/PgLogin.sys";

    static PostgresLogin load(const BaseFolder& folder);
    // Writes the file with owner-only permissions; returns false when it cannot be written.
    bool save(const BaseFolder& folder) const;
};

} // namespace medvale
