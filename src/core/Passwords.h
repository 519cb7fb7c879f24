#pragma once

#include <QString>
#include <QVariant>

namespace medvale {

// Passwords are stored as argon2id strings. Anything else in a password cell is a value an older
// database kept: plain text in Users.PW, Base64 of the UTF-16LE text in the administrator cell.
// Such a value is accepted once and the caller replaces it with a hash after the login succeeds.
enum class LegacyForm { PlainText, Base64 };

struct PasswordCheck {
    bool matches = false;
    // The stored value is a legacy form or a hash with other limits: store HashPassword(typed).
    bool needsUpgrade = false;
};

QString HashPassword(const QString& password);
bool IsPasswordHash(const QString& stored);
PasswordCheck CheckPassword(const QVariant& stored, const QString& typed, LegacyForm legacy);

} // namespace medvale
