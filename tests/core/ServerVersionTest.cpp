/*
 * Checks the backup file name layout and the backend tag read from the live server on each
 * backend.
 */
#include "core/ServerVersion.h"
#include "support/DatabaseTest.h"

#include <QRegularExpression>

namespace medvale::test {
namespace {

TEST(BackupFileNameTest, CarriesTagDateHourAndMinute) {
    // Day is zero-padded with an English month abbreviation. Hour and minute are unpadded, so
    // 14:07 gives "14_7" and midnight "0_0".
    EXPECT_EQ(BackupFileName("SQL19", QDateTime(QDate(2026, 3, 5), QTime(14, 7))),
              "MDV_Backup_SQL19(05_Mar_2026)14_7.bak");
    EXPECT_EQ(BackupFileName("PG15", QDateTime(QDate(2026, 12, 31), QTime(0, 0))),
              "MDV_Backup_PG15(31_Dec_2026)0_0.bak");
}

class ServerVersionTest : public DatabaseTest {};

TEST_P(ServerVersionTest, TagsTheRealBackendAndVersion) {
    const QString tag = DetectServerVersion(session());
    // SQLite tags are "SQLite3" plus digits. PostgreSQL tags are "PG1" plus one digit, covering
    // major versions 10 to 19.
    const QString pattern = backend() == Backend::Sqlite ? "^SQLite3\\d+$" : "^PG1\\d$";
    EXPECT_TRUE(QRegularExpression(pattern).match(tag).hasMatch()) << tag.toStdString();
}

MEDVALE_ON_BOTH_BACKENDS(ServerVersionTest);

} // namespace
} // namespace medvale::test
