#pragma once

#include "core/Outcome.h"
#include "core/Session.h"

namespace medvale::admin {

// The password an older database (one this program did not create) accepted for the management
// section while its administrator cell was empty. A workstation setting: line 1 of the file
// OldDatabaseDefaultFile in the base folder, OldDatabaseDefault when the file or the line is missing.
// The program never writes that file.
inline constexpr const char* OldDatabaseDefaultFile = "MDV/AdmDefault.sys";
inline constexpr const char* OldDatabaseDefault = "Tiber";
QString OldDatabaseAdministratorPassword(const BaseFolder& folder);

// The administrator password of the management section, kept hashed in Info row 1 Valu1.
class AdministratorLogin {
public:
    // The field of the administrator tab that gets the focus after a refusal.
    enum class Field { OldPassword, NewPassword };

    explicit AdministratorLogin(Session& session)
        : session_(session) {}

    // Whether the typed text is the administrator password; surrounding blanks do not count. Once it
    // matched, a legacy Base64 value in the cell, or the old-database default, is replaced by the hash.
    bool check(const QString& typed);
    // "Login" of the management section: on success the session's user name becomes "Administrator"
    // and the session is marked as the administrator's.
    bool login(const QString& typed);
    // "Save" of the administrator tab: the old password must match, the new one be confirmed and long
    // enough; a refusal names the field to fix.
    Outcome<Field> change(const QString& oldPassword, const QString& newPassword, const QString& confirm);
    // Hashes a new administrator password (without surrounding blanks) into the cell.
    void store(const QString& password);

private:
    Session& session_;
};

} // namespace medvale::admin
