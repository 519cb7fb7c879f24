#include "core/Passwords.h"

#include "core/Base64Text.h"
#include "core/SecureRandom.h"

#include <sodium.h>
#include <stdexcept>

namespace medvale {

namespace {

// argon2id at the published minimum for interactive logins (19 MiB, 2 passes): a login's check stays
// well under the time a login may take. Hashes stored with other limits are rehashed at the next login.
constexpr unsigned long long HashPasses = 2;
constexpr size_t HashMemoryBytes = 19 * 1024 * 1024;

// Compares without leaking through timing where the texts differ.
bool SameText(const QString& a, const QString& b) {
    const QByteArray left = a.toUtf8();
    const QByteArray right = b.toUtf8();
    return left.size() == right.size() &&
           sodium_memcmp(left.constData(), right.constData(), static_cast<size_t>(left.size())) == 0;
}

} // namespace

QString HashPassword(const QString& password) {
    EnsureSodium();
    const QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.constData(), static_cast<unsigned long long>(utf8.size()), HashPasses,
                          HashMemoryBytes) != 0)
        throw std::runtime_error("Not enough memory to hash the password.");
    return QString::fromLatin1(hash);
}

bool IsPasswordHash(const QString& stored) {
    return stored.startsWith("$argon2id$");
}

PasswordCheck CheckPassword(const QVariant& stored, const QString& typed, LegacyForm legacy) {
    const QString value = stored.isNull() ? QString() : stored.toString();
    if (IsPasswordHash(value)) {
        EnsureSodium();
        const QByteArray hash = value.toLatin1();
        const QByteArray utf8 = typed.toUtf8();
        const bool matches = crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                                      static_cast<unsigned long long>(utf8.size())) == 0;
        const bool weaker =
            matches && crypto_pwhash_str_needs_rehash(hash.constData(), HashPasses, HashMemoryBytes) != 0;
        return {matches, weaker};
    }
    const QString legacyText = legacy == LegacyForm::Base64 ? DecodeBase64(value) : value;
    const bool matches = SameText(legacyText, typed);
    return {matches, matches};
}

} // namespace medvale
