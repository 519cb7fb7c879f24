/*
 * Runs the admin tool as a separate process and checks its commands end to end: set up, demo data,
 * layout check, backup, restore, upgrade of an older database, and usage errors. Each test works
 * in its own base folder and, on PostgreSQL, a fresh database name. On SQLite the name stays empty
 * and the tool uses the database file inside the base folder. Direct sessions that change the
 * database between tool runs live inside braces, so they are destroyed before the next run.
 */
#include "AdminToolTest.h"

#include "admin/DatabaseBackup.h"
#include "support/OlderDatabase.h"

namespace medvale::test {
namespace {

TEST_P(AdminToolTest, InitCheckBackupAndRestoreRoundTrip) {
    // An empty name leaves --database off, which on SQLite points the tool at the folder's own
    // database file.
    const QString source = backend() == Backend::Postgres ? newDatabaseName() : QString();
    // The administrator password goes in on standard input; a second init or demo on the same
    // database fails with exit code 1.
    ToolRun init = run({"init"}, "Clinic#Admin1\n", "site", source);
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    EXPECT_EQ(run({"init"}, "Clinic#Admin1\n", "site", source).exitCode, 1);
    const ToolRun demo = run({"demo"}, {}, "site", source);
    ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    EXPECT_EQ(run({"demo"}, {}, "site", source).exitCode, 1);

    {
        Session clinic("WS-1", toolFolder());
        clinic.open(target("site", source));
        // A row added outside the tool must survive the backup and restore below.
        clinic.Execute("INSERT INTO Departments (DepID, DepName) VALUES (?, ?)", {77, "Children's Ward"});
    }
    ToolRun check = run({"check"}, {}, "site", source);
    EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
    EXPECT_TRUE(check.out.contains("The database is sound.")) << check.out.toStdString();

    const QString folder = scratch.path() + "/backups";
    QDir().mkpath(folder);
    ToolRun backup = run({"backup", folder}, {}, "site", source);
    ASSERT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    // Exactly one file matching the backup name pattern must appear in the folder.
    const QStringList files = QDir(folder).entryList({"MDV_Backup_*.bak"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString file = folder + "/" + files.first();

    const QString copy = backend() == Backend::Postgres ? newDatabaseName() : QString();
    // Restoring goes to a second base folder and, on PostgreSQL, a second database; restoring the
    // same file there again is refused because the target exists.
    ToolRun restore = run({"restore", file}, {}, "restored", copy);
    ASSERT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    ToolRun again = run({"restore", file}, {}, "restored", copy);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("exists already")) << again.err.toStdString();

    Session original("WS-1", toolFolder());
    original.open(target("site", source));
    Session restored("WS-1", toolFolder("restored"));
    restored.open(target("restored", copy));
    // Both databases must hold the same row counts, and the added department row must come back
    // unchanged.
    EXPECT_EQ(admin::DatabaseBackup::CountRows(restored), admin::DatabaseBackup::CountRows(original));
    QSqlQuery ward = restored.Execute("SELECT DepName FROM Departments WHERE DepID = ?", {77});
    ASSERT_TRUE(ward.next());
    EXPECT_EQ(ward.value(0).toString(), "Children's Ward");
}

TEST_P(AdminToolTest, CheckFindsALayoutThatDiffers) {
    const QString name = backend() == Backend::Postgres ? newDatabaseName() : QString();
    ASSERT_EQ(run({"init"}, "Clinic#Admin1\n", "site", name).exitCode, 0);
    {
        Session clinic("WS-1", toolFolder());
        clinic.open(target("site", name));
        // Dropping one table is enough for check to fail with exit code 1 and name the table in
        // lower case.
        clinic.Execute("DROP TABLE TestImages");
    }
    ToolRun check = run({"check"}, {}, "site", name);
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_TRUE(check.err.contains("testimages")) << check.err.toStdString();
}

// An older program's database has its added columns last and none of the lookup indexes; after the
// upgrade it holds the same layout as a new one.
TEST_P(AdminToolTest, AnUpgradedOlderDatabasePassesTheCheck) {
    const QString name = backend() == Backend::Postgres ? newDatabaseName() : QString();
    ASSERT_EQ(run({"init"}, "Clinic#Admin1\n", "site", name).exitCode, 0);
    {
        Session clinic("WS-1", toolFolder());
        clinic.open(target("site", name));
        MakeOlderDatabase(clinic, 1);
    }
    // Before the upgrade, check fails and names a missing lookup index; after it, the check passes
    // as it would for a new database.
    ToolRun before = run({"check"}, {}, "site", name);
    EXPECT_EQ(before.exitCode, 1);
    EXPECT_TRUE(before.err.contains("index phistory (pid)")) << before.err.toStdString();

    ToolRun upgrade = run({"upgrade"}, {}, "site", name);
    ASSERT_EQ(upgrade.exitCode, 0) << upgrade.err.toStdString();
    ToolRun check = run({"check"}, {}, "site", name);
    EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
    EXPECT_TRUE(check.out.contains("The database is sound.")) << check.out.toStdString();
}

TEST_P(AdminToolTest, BadInputGetsAClearMessageAndExitCode) {
    const QString name = backend() == Backend::Postgres ? newDatabaseName() : QString();
    // Each case gives the arguments, text for standard input, the expected exit code and a piece
    // of the expected error text.
    struct Case {
        QStringList arguments;
        QString input;
        int exitCode;
        QString message;
    };
    // Exit code 1 marks input or surroundings the tool cannot use, such as a short password, an
    // unreadable file, or a missing folder or backup; exit code 2 marks a command line it does not
    // accept.
    const QList<Case> cases = {
        {{"init"}, "short\n", 1, "at least 8 characters"},
        {{"init", "--password-file", scratch.path() + "/missing.txt"}, {}, 1, "cannot be read"},
        {{"check"}, {}, 1, backend() == Backend::Sqlite ? "does not exist" : "medvale-admin:"},
        {{"backup", scratch.path() + "/no-such-folder"}, {}, 1, "does not exist"},
        {{"restore", scratch.path() + "/no-such.bak"}, {}, 1, "does not exist"},
        {{"frobnicate"}, {}, 2, "Unknown command"},
        {{"backup"}, {}, 2, "exactly one argument"},
        {{"check", "--mode", "Guest"}, {}, 2, "Client or Server"},
        {{"check", "--unverified"}, {}, 2, "applies to restore only"},
    };
    for (const Case& c : cases) {
        // Every case runs against a site never set up, so check finds no database: on SQLite the
        // error says it does not exist, while on PostgreSQL only the tool's error prefix is
        // checked.
        const ToolRun result = run(c.arguments, c.input, "site", name);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.message))
            << c.arguments.join(' ').toStdString() << ": " << result.err.toStdString();
    }
    // A database name holding a semicolon is refused with exit code 1.
    if (backend() == Backend::Postgres) {
        const ToolRun badName = run({"check"}, {}, "site", "x;drop");
        EXPECT_EQ(badName.exitCode, 1);
        EXPECT_TRUE(badName.err.contains("not a usable database name"));
    }
}

TEST(AdminToolServer, UnreachableServerIsReported) {
    QTemporaryDir folder;
    QProcess tool;
    // Loopback port 1 is expected to refuse the connection; the tool gets up to a minute and must
    // end with exit code 1 and its prefixed error.
    tool.start(MEDVALE_ADMIN_TOOL, {"check", "--server", "127.0.0.1:1", "--base-folder", folder.path()});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(tool.readAllStandardError().startsWith("medvale-admin: "));
}

TEST(AdminToolHelp, ListsEveryCommand) {
    QProcess tool;
    tool.start(MEDVALE_ADMIN_TOOL, {"--help"});
    ASSERT_TRUE(tool.waitForFinished(10000));
    EXPECT_EQ(tool.exitCode(), 0);
    const QString usage = QString::fromUtf8(tool.readAllStandardOutput());
    // The backup and restore lines are matched together with their argument names.
    for (const char* command : {"init", "upgrade", "check", "demo", "backup FOLDER", "restore FILE"})
        EXPECT_TRUE(usage.contains(command)) << command;
}

MEDVALE_ON_BOTH_BACKENDS(AdminToolTest);

} // namespace
} // namespace medvale::test
