/*
 * Checks the version text the program reports. For an open database it names the backend, the
 * database and the layout version recorded in that database. The admin tool's --version prints the
 * same report without any database.
 */
#include "admin/VersionReport.h"
#include "database/Migrations.h"
#include "support/DatabaseTest.h"

#include <QDate>
#include <QProcess>

namespace medvale::test {
namespace {

class AboutVersionTest : public DatabaseTest {};

// The About box names the backend and database the session is open on and the layout version the
// database records, which is not necessarily the newest one this program knows.
TEST_P(AboutVersionTest, OpenDatabaseReportNamesBackendAndRecordedLayout) {
    // An SQLite report starts with the file path and a comma, a PostgreSQL one with the database
    // name followed by the server it is on.
    const QString expectedDatabase = backend() == Backend::Sqlite
                                         ? "SQLite database " + databaseSpec().sqlitePath + ","
                                         : "PostgreSQL database " + databaseSpec().database + " on ";
    const int newest = schema::NewestSchemaVersion();
    QString report = admin::OpenDatabaseReport(session());
    EXPECT_TRUE(report.startsWith(expectedDatabase)) << report.toStdString();
    EXPECT_TRUE(report.endsWith(QString("layout version %1").arg(newest))) << report.toStdString();

    // Recording a version one above the newest known makes the report follow the database's own
    // record rather than the program's.
    session().Execute("INSERT INTO SchemaVersion (Version, Description, AppliedOn) VALUES (?, ?, ?)",
                      {newest + 1, "Applied by a newer program", QDate(2026, 12, 1)});
    report = admin::OpenDatabaseReport(session());
    EXPECT_TRUE(report.endsWith(QString("layout version %1").arg(newest + 1))) << report.toStdString();
}

TEST(AboutVersion, AdminToolPrintsTheVersionReportWithoutADatabase) {
    QProcess tool;
    tool.start(MEDVALE_ADMIN_TOOL, {"--version"});
    // The tool gets ten seconds to finish, and its whole standard output must equal the report
    // built in-process for the same tool name.
    ASSERT_TRUE(tool.waitForFinished(10000));
    EXPECT_EQ(tool.exitCode(), 0);
    const QString printed = QString::fromUtf8(tool.readAllStandardOutput());
    EXPECT_EQ(printed, admin::VersionReport("medvale-admin"));
    EXPECT_TRUE(printed.startsWith("medvale-admin ")) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QString("layout version %1").arg(schema::NewestSchemaVersion())))
        << printed.toStdString();
}

MEDVALE_ON_BOTH_BACKENDS(AboutVersionTest);

} // namespace
} // namespace medvale::test
