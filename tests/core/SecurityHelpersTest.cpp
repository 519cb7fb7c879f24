/*
 * Checks the helpers that need no database: Base64 over UTF-16 text, libsodium Argon2id password
 * hashes with legacy stored forms, random record tokens and temporary files. Password checks
 * report both whether the typed text matches and whether the stored value should be rehashed.
 */
#include "core/Base64Text.h"
#include "core/Passwords.h"
#include "core/RecordTokens.h"
#include "core/TempFileName.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sodium.h>

namespace medvale {
namespace {

TEST(Base64Text, EncodesUtf16LittleEndian) {
    // Each character is encoded as two little-endian UTF-16 bytes, so "Tiber" is 10 bytes and 16
    // Base64 characters with padding.
    EXPECT_EQ(EncodeBase64("Tiber"), "VABpAGIAZQByAA==");
    // Spaces and newlines inside the encoded text are ignored on decoding.
    EXPECT_EQ(DecodeBase64("VABp AGIA\nZQByAA=="), "Tiber");
    for (const QString& text : {QString(), QString("pa'ss \"word\""), QString("محمد ñ 患者")})
        EXPECT_EQ(DecodeBase64(EncodeBase64(text)), text);
}

TEST(Passwords, HashVerifiesAndLegacyValuesAreRecognised) {
    // A random salt makes two hashes of the same password differ. The prefix fixes Argon2id
    // version 19 with 19456 KiB of memory, 2 passes and 1 lane.
    const QString hash = HashPassword("Clinic'Desk 1");
    EXPECT_TRUE(IsPasswordHash(hash));
    EXPECT_NE(hash, HashPassword("Clinic'Desk 1"));
    EXPECT_TRUE(hash.startsWith("$argon2id$v=19$m=19456,t=2,p=1$")) << hash.toStdString();
    // A hash an earlier version stored with other limits still matches and is replaced.
    char earlier[crypto_pwhash_STRBYTES];
    // 13 is the byte length of the password. Libsodium's interactive limits differ from those in
    // the prefix above.
    ASSERT_EQ(crypto_pwhash_str(earlier, "Clinic'Desk 1", 13, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                crypto_pwhash_MEMLIMIT_INTERACTIVE),
              0);

    struct Case {
        QVariant stored;
        QString typed;
        LegacyForm legacy;
        bool matches;
        bool needsUpgrade;
    };
    // Current hash: matches, with no upgrade. Matching is case-sensitive, and an empty typed text
    // fails. Plain or Base64 legacy values match only the decoded password, typing the encoded
    // form fails, and a match asks for an upgrade. A null stored value never matches.
    for (const Case& c :
         {Case{hash, "Clinic'Desk 1", LegacyForm::PlainText, true, false},
          Case{QString::fromLatin1(earlier), "Clinic'Desk 1", LegacyForm::PlainText, true, true},
          Case{QString::fromLatin1(earlier), "Clinic'Desk", LegacyForm::PlainText, false, false},
          Case{hash, "clinic'desk 1", LegacyForm::PlainText, false, false},
          Case{hash, "", LegacyForm::Base64, false, false},
          Case{"secret", "secret", LegacyForm::PlainText, true, true},
          Case{"secret", "Secret", LegacyForm::PlainText, false, false},
          Case{EncodeBase64("Tiber"), "Tiber", LegacyForm::Base64, true, true},
          Case{EncodeBase64("Tiber"), EncodeBase64("Tiber"), LegacyForm::Base64, false, false},
          Case{QVariant(), "x", LegacyForm::PlainText, false, false}}) {
        const PasswordCheck check = CheckPassword(c.stored, c.typed, c.legacy);
        EXPECT_EQ(check.matches, c.matches)
            << c.stored.toString().toStdString() << " / " << c.typed.toStdString();
        EXPECT_EQ(check.needsUpgrade, c.needsUpgrade) << c.stored.toString().toStdString();
    }
}

TEST(RecordTokens, BeginWithACapitalAndHoldOnlyCapitalsAndDigits) {
    const QRegularExpression format("^[A-Z][A-Z0-9]{19}$");
    QSet<QString> seen;
    int digits = 0;
    for (int i = 0; i < 500; ++i) {
        // Each token is 20 characters: a capital first, then capitals or digits.
        const QString token = RandomToken(20);
        EXPECT_TRUE(format.match(token).hasMatch()) << token.toStdString();
        // Digits are counted over all 20 places. The first is never a digit, so the ratio below
        // divides by 19 places per token.
        digits +=
            static_cast<int>(std::count_if(token.begin(), token.end(), [](QChar c) { return c.isDigit(); }));
        seen.insert(token);
    }
    // All 500 tokens must be distinct.
    EXPECT_EQ(seen.size(), 500);
    // Later places are digits half of the time.
    EXPECT_NEAR(digits / (500.0 * 19), 0.5, 0.05);
}

TEST(TempFileNameTest, MakesANewEmptyFileWithThePrefix) {
    // Each call creates the file on disk, not only a name, and two calls never share a path.
    const QString first = TempFileName();
    const QString second = TempFileName();
    EXPECT_NE(first, second);
    for (const QString& path : {first, second}) {
        const QFileInfo info(path);
        EXPECT_TRUE(info.exists());
        EXPECT_EQ(info.size(), 0);
        EXPECT_TRUE(info.fileName().startsWith("per"));
        QFile::remove(path);
    }
}

} // namespace
} // namespace medvale
