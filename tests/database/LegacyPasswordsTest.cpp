#include "SampleRecords.h"
#include "core/Base64Text.h"
#include "core/Passwords.h"
#include "database/SchemaUpgrade.h"
#include "support/DatabaseTest.h"
#include "support/OlderDatabase.h"

#include <QFile>

namespace medvale::test {
namespace {

class LegacyPasswordsTest : public DatabaseTest {};

// An older program kept users' passwords as plain text and the administrator's as Base64. After the
// upgrade none of them is readable, in the tables or in the database file, and each still logs in.
TEST_P(LegacyPasswordsTest, UpgradeHashesEveryReadablePassword) {
    const std::map<qint64, QString> users{{41, "Plain#Nurse41"}, {42, "Clerk's-42"}, {43, ""}};
    const QString administrator = "Old#Admin77";
    for (const auto& [uid, password] : users)
        session().Execute("INSERT INTO Users (UID, Name, PW, Act) VALUES (?, ?, ?, 1)",
                          {uid, QString("User %1").arg(uid), password});
    session().Execute("INSERT INTO Users (UID, Name, PW, Act) VALUES (44, 'No password', NULL, 1)");
    MakeOlderDatabase(session(), 3);
    session().Execute("UPDATE Info SET Valu1 = ? WHERE SNO = 1", {EncodeBase64(administrator)});

    schema::UpgradeSchema(session(), true);

    for (const auto& [uid, password] : users) {
        const QVariant stored = ValueOf(session(), "SELECT PW FROM Users WHERE UID = ?", {uid});
        EXPECT_TRUE(IsPasswordHash(stored.toString())) << uid;
        EXPECT_TRUE(CheckPassword(stored, password, LegacyForm::PlainText).matches) << uid;
        EXPECT_FALSE(CheckPassword(stored, password + "x", LegacyForm::PlainText).matches) << uid;
    }
    EXPECT_TRUE(ValueOf(session(), "SELECT PW FROM Users WHERE UID = 44").isNull());
    const QVariant cell = ValueOf(session(), "SELECT Valu1 FROM Info WHERE SNO = 1");
    EXPECT_TRUE(IsPasswordHash(cell.toString()));
    EXPECT_TRUE(CheckPassword(cell, administrator, LegacyForm::Base64).matches);

    if (backend() == Backend::Sqlite) {
        session().close();
        QFile file(databaseSpec().sqlitePath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        for (const QString& readable :
             {QString("Plain#Nurse41"), QString("Clerk's-42"), EncodeBase64(administrator)})
            EXPECT_FALSE(bytes.contains(readable.toUtf8())) << readable.toStdString();
        session().RecoverConnection();
    }
}

MEDVALE_ON_BOTH_BACKENDS(LegacyPasswordsTest);

} // namespace
} // namespace medvale::test
