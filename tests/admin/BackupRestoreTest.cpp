/*
 * Runs the medvale-admin tool end to end to back up a demo clinic and restore it. SetUp creates
 * and fills the clinic in the folder "site"; on Postgres it also takes fresh database names for
 * the source and the restore. The first test takes one good backup, damages it in many ways, and
 * expects each restore to fail with exit code 1 and a matching message, leaving no database
 * behind. The good file must then restore with the same row counts as the source. The second test
 * covers older backups without a header: they need --unverified, and a psql backslash command
 * inside a plain dump is refused.
 */
#include "AdminToolTest.h"

#include "admin/BackupFile.h"
#include "admin/DatabaseBackup.h"
#include "admin/PostgresTools.h"
#include "database/Migrations.h"
#include "support/FileBytes.h"

#include <QRandomGenerator>

namespace medvale::test {
namespace {

using admin::BackupManifest;

// A fixed seed gives the same bytes on every run, so a failing case can be repeated; bounded(256)
// yields values 0 to 255.
QByteArray RandomBytes(int size, quint32 seed) {
    QRandomGenerator generator(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// A demo clinic made by medvale-admin in the folder "site", and restores of its backups into the
// folder "restored" (the embedded database) or one database name on the test server.
class BackupRestoreTest : public AdminToolTest {
protected:
    void SetUp() override {
        AdminToolTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Only the Postgres server needs database names; on SQLite the folder alone decides where
        // the database lives, so both names stay empty.
        const bool shared = backend() == Backend::Postgres;
        source = shared ? newDatabaseName() : QString();
        restoredName = shared ? newDatabaseName() : QString();
        // init reads the administrator password from standard input, hence the trailing newline.
        ASSERT_EQ(run({"init"}, "Clinic#Admin1\n", "site", source).exitCode, 0);
        ASSERT_EQ(run({"demo"}, {}, "site", source).exitCode, 0);
    }

    // Expects exactly one file in a fresh backups folder and returns its path, or an empty string
    // so callers can ASSERT before going on.
    QString backUp() {
        const QString folder = scratch.path() + "/backups";
        QDir().mkpath(folder);
        const ToolRun backup = run({"backup", folder}, {}, "site", source);
        EXPECT_EQ(backup.exitCode, 0) << backup.err.toStdString();
        const QStringList files = QDir(folder).entryList(QDir::Files);
        EXPECT_EQ(files.size(), 1) << files.join(' ').toStdString();
        return files.isEmpty() ? QString() : folder + "/" + files.first();
    }

    // Every restore goes into the "restored" folder, or the database restoredName, with extra
    // options placed after the file.
    ToolRun restore(const QString& file, QStringList options = {}) {
        return run(QStringList{"restore", file} << options, {}, "restored", restoredName);
    }

    // Whether a restore left anything: the database, or a file beside where it would be.
    bool restoredExists() {
        // On SQLite any file matching MedvaleData* counts, so a partly written database is caught
        // too.
        if (backend() == Backend::Sqlite)
            return !QDir(toolFolder("restored").path()).entryList({"MedvaleData*"}, QDir::Files).isEmpty();
        // On Postgres the check connects to the "postgres" maintenance database and looks up
        // restoredName in pg_database.
        ConnectionSpec maintenance = databaseSpec();
        maintenance.database = "postgres";
        Session server("CHECK", BaseFolder(QDir::tempPath()));
        server.open(maintenance);
        return server.Execute("SELECT 1 FROM pg_database WHERE datname = ?", {restoredName}).next();
    }

    // Compares row counts per table between the restored and the original database.
    void expectRestoredEqualsSource() {
        Session original("WS-1", toolFolder());
        original.open(target("site", source));
        Session restored("WS-1", toolFolder("restored"));
        restored.open(target("restored", restoredName));
        EXPECT_EQ(admin::DatabaseBackup::CountRows(restored), admin::DatabaseBackup::CountRows(original));
    }

    QString source;
    QString restoredName;
};

TEST_P(BackupRestoreTest, DamagedBackupsAreRefusedAndLeaveNothingBehind) {
    const QString file = backUp();
    ASSERT_FALSE(file.isEmpty());
    // Checking the intact file yields its manifest and dataOffset, the first byte after the
    // header, which the damage cases build on.
    const admin::CheckedBackup good = admin::CheckBackupFile(file, backend());
    EXPECT_EQ(good.manifest.schemaVersion, schema::NewestSchemaVersion());
    const QByteArray bytes = ReadAll(file);
    const QByteArray data = bytes.mid(good.dataOffset);
    // Re-encodes a header with one manifest field changed and keeps the data, so the header is
    // consistent with itself and only the field's meaning can cause the refusal.
    const auto withManifest = [&](const std::function<void(BackupManifest&)>& change) {
        BackupManifest manifest = good.manifest;
        change(manifest);
        return admin::EncodeBackupHeader(manifest) + data;
    };
    // XOR with 0x20 changes exactly one byte, for example 'a' (0x61) into 'A' (0x41).
    const auto changedAt = [&](qsizetype at) {
        QByteArray changed = bytes;
        changed[at] = static_cast<char>(changed[at] ^ 0x20);
        return changed;
    };
    const Backend other = backend() == Backend::Sqlite ? Backend::Postgres : Backend::Sqlite;
    // If the shell-command case ever ran, this file would exist; it is checked after all cases.
    const QString pwned = scratch.path() + "/pwned";

    struct Case {
        const char* damage;
        QByteArray bytes;
        QString message;
    };
    // Each case pairs damaged bytes with a part of the expected error text. The manifest case
    // changes a byte 14 bytes after the start of "rowCounts", and the digest case changes one 10
    // bytes before the data.
    const QList<Case> cases = {
        {"a byte changed in the data", changedAt(good.dataOffset + data.size() / 2),
         "SHA-256 of its data differs"},
        {"a byte changed in the magic line", changedAt(2), "is not a backup of this program"},
        {"a byte changed in the manifest", changedAt(bytes.indexOf("rowCounts") + 14),
         "header does not match"},
        {"a byte changed in the header's digest", changedAt(good.dataOffset - 10), "header does not match"},
        {"truncated", bytes.left(bytes.size() - 4096), "it was cut short"},
        {"garbage appended", bytes + RandomBytes(5000, 1), "something was added to its end"},
        {"a shell command in front", "\\! touch " + pwned.toUtf8() + "\n" + bytes,
         "is not a backup of this program"},
        {"an empty file", {}, "is empty"},
        {"a random file", RandomBytes(4096, 2), "is not a backup of this program"},
        {"a backup of the other backend", withManifest([&](BackupManifest& m) { m.backend = other; }),
         "was made from a " + BackendName(other) + " database"},
        {"a newer database layout",
         withManifest([](BackupManifest& m) { m.schemaVersion = schema::NewestSchemaVersion() + 1; }),
         "made by a newer program"},
        {"a newer backup format",
         admin::EncodeBackupHeader(good.manifest, admin::BackupFormatVersion + 1) + data,
         "made by a newer program"},
        {"row counts the data does not hold",
         withManifest([](BackupManifest& m) { ++m.rowCounts["patients"]; }), "table patients should have"},
    };
    // One path is overwritten for every case, and restoredExists after each refusal shows that
    // nothing was left behind.
    const QString damaged = scratch.path() + "/damaged.bak";
    for (const Case& c : cases) {
        WriteAll(damaged, c.bytes);
        const ToolRun refused = restore(damaged);
        EXPECT_EQ(refused.exitCode, 1) << c.damage;
        EXPECT_TRUE(refused.err.contains(c.message)) << c.damage << ": " << refused.err.toStdString();
        EXPECT_FALSE(restoredExists()) << c.damage;
    }
    EXPECT_FALSE(QFile::exists(pwned));

    // The undamaged file still restores, so the refusals above came from the damage and not from
    // the setup.
    const ToolRun restored = restore(file);
    ASSERT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    expectRestoredEqualsSource();
}

TEST_P(BackupRestoreTest, OlderBackupsAreRestoredOnlyWhenAskedAndRunNoCommand) {
    const QString legacy = scratch.path() + "/legacy.bak";
    // A legacy backup is a plain copy of the embedded database file on SQLite and a plain pg_dump
    // on Postgres.
    if (backend() == Backend::Sqlite) {
        ASSERT_TRUE(QFile::copy(toolFolder().embeddedDatabase(), legacy));
    } else {
        admin::RunPostgresTool(
            "pg_dump", target("site", source),
            {"--format=plain", "--no-owner", "--no-privileges", "--file=" + legacy, "--dbname=" + source});
        // A psql command put among the dump's first lines.
        const QString pwned = scratch.path() + "/pwned";
        QList<QByteArray> lines = ReadAll(legacy).split('\n');
        // A backslash command placed as the fourth line, among the dump's header lines.
        lines.insert(3, "\\! touch " + pwned.toUtf8());
        const QString tampered = scratch.path() + "/tampered.sql";
        WriteAll(tampered, lines.join('\n'));
        // Even with --unverified, a dump holding a backslash command is refused before the command
        // can run.
        const ToolRun refused = restore(tampered, {"--unverified"});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains("backslash commands are restricted")) << refused.err.toStdString();
        EXPECT_FALSE(QFile::exists(pwned));
        EXPECT_FALSE(restoredExists());
    }

    // Without --unverified an older backup is refused, and the message names the option to use.
    const ToolRun refused = restore(legacy);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("--unverified")) << refused.err.toStdString();
    EXPECT_FALSE(restoredExists());

    const ToolRun restored = restore(legacy, {"--unverified"});
    ASSERT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    expectRestoredEqualsSource();
}

MEDVALE_ON_BOTH_BACKENDS(BackupRestoreTest);

} // namespace
} // namespace medvale::test
