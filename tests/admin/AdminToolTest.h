/*
 * Lets admin tool tests run the tool as a process and read its exit code and output. Each run is
 * pointed at a base folder under the test's scratch directory. On PostgreSQL it also gets the test
 * server and a named database, with the server login saved into that folder first. Names from
 * newDatabaseName are recorded and dropped in TearDown, while target builds the connection a
 * direct session needs to reach the database the tool used.
 */
#pragma once

#include "core/PostgresLogin.h"
#include "support/DatabaseTest.h"

#include <QDir>
#include <QProcess>

namespace medvale::test {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs medvale-admin against this test's server, in a base folder of its own.
class AdminToolTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (backend() == Backend::Postgres) {
            const ConnectionSpec& connectionSpec = databaseSpec();
            // Kept as host:port, the form passed to --server; it stays empty on SQLite, so no
            // --server is given there.
            server = QString("%1:%2").arg(connectionSpec.host).arg(connectionSpec.port);
        }
    }
    void TearDown() override {
        // Names are dropped from the server's maintenance database, since PostgreSQL cannot drop
        // the database a session is connected to. IF EXISTS covers names handed out but never
        // created, and FORCE closes connections still open on them.
        if (backend() == Backend::Postgres && !createdDatabases.isEmpty()) {
            ConnectionSpec maintenance = databaseSpec();
            maintenance.database = "postgres";
            Session admin("CLEANUP", BaseFolder(QDir::tempPath()));
            admin.open(maintenance);
            for (const QString& name : createdDatabases)
                admin.Execute("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        }
        DatabaseTest::TearDown();
    }

    BaseFolder toolFolder(const QString& name = "site") const {
        return BaseFolder(scratch.path() + "/" + name);
    }

    // A database name on the test server that no other test uses.
    QString newDatabaseName() {
        // The number follows the count handed out so far: the first call gives the test database's
        // name with _1 appended, the second with _2.
        const QString name = databaseSpec().database + "_" + QString::number(createdDatabases.size() + 1);
        createdDatabases << name;
        return name;
    }

    ToolRun run(QStringList arguments, const QString& input = {}, const QString& folder = "site",
                const QString& database = {}) {
        if (backend() == Backend::Postgres)
            PostgresLogin{databaseSpec().user, databaseSpec().password}.save(toolFolder(folder));
        arguments << "--base-folder" << toolFolder(folder).path();
        if (!server.isEmpty())
            arguments << "--server" << server;
        if (!database.isEmpty())
            arguments << "--database" << database;
        QProcess tool;
        tool.start(MEDVALE_ADMIN_TOOL, arguments);
        // Closing the write channel after the input ends standard input, so a tool reading it does
        // not wait for more.
        tool.write(input.toUtf8());
        tool.closeWriteChannel();
        // Waits up to two minutes.
        tool.waitForFinished(120000);
        return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
                QString::fromUtf8(tool.readAllStandardError())};
    }

    ConnectionSpec target(const QString& folder, const QString& database) const {
        // SQLite needs only the path of the database file inside the base folder; PostgreSQL keeps
        // the test server's connection and changes only the database.
        if (backend() == Backend::Sqlite) {
            ConnectionSpec connectionSpec;
            connectionSpec.sqlitePath = toolFolder(folder).embeddedDatabase();
            return connectionSpec;
        }
        ConnectionSpec connectionSpec = databaseSpec();
        connectionSpec.database = database;
        return connectionSpec;
    }

    // Removed with the fixture, together with every base folder and backup made inside it.
    QTemporaryDir scratch;
    QString server;
    QStringList createdDatabases;
};

} // namespace medvale::test
