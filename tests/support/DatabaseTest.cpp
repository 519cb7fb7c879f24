/*
 * Gives each database test its own database and session, and points this workstation's files at
 * them. SetUp first decides whether a PostgreSQL case can run at all. It then copies a fresh
 * database from the shared template into the test's temporary folder and opens the "WS-1" session
 * on it. Every session opened here shares the fixture's fake clock and base folder. TearDown
 * closes the session before the database is removed.
 */
#include "support/DatabaseTest.h"

#include "core/PostgresLogin.h"
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace medvale::test {

void DatabaseTest::SetUp() {
    // The database file and the base folder both live in this temporary folder.
    ASSERT_TRUE(folder_.isValid());
    if (backend() == Backend::Postgres) {
        // Without a server named, the case is skipped; when CI is also set it fails instead, so
        // that PostgreSQL coverage is not lost without notice.
        switch (CheckPostgresFromEnvironment()) {
        case PostgresAvailability::Run:
            break;
        case PostgresAvailability::Skip:
            GTEST_SKIP() << "MEDVALE_TEST_PG names no PostgreSQL server";
        case PostgresAvailability::Fail:
            FAIL()
                << "CI is set but MEDVALE_TEST_PG names no PostgreSQL server: the PostgreSQL cases must run";
        }
    }
    database_ = std::make_unique<TestDatabase>(backend(), folder_.path());
    session_ = openWorkstation("WS-1");
}

void DatabaseTest::TearDown() {
    // The session is closed first, so its connection is gone before the TestDatabase destructor
    // drops a PostgreSQL database.
    session_.reset();
    database_.reset();
}

std::unique_ptr<Session> DatabaseTest::openWorkstation(const QString& name) {
    // Every workstation gets the same clock, so moving it moves the time for all of them.
    auto session = std::make_unique<Session>(name, baseFolder_, clock_);
    session->open(database_->connectionSpec());
    return session;
}

std::unique_ptr<LocalFiles> DatabaseTest::workstationFiles() {
    QString dataServer = "LOCAL";
    QString mode = "Server";
    if (backend() == Backend::Postgres) {
        const ConnectionSpec& connectionSpec = databaseSpec();
        // The PostgreSQL login is saved into the base folder, where a client-mode workstation
        // reads its credentials.
        PostgresLogin{connectionSpec.user, connectionSpec.password, connectionSpec.database}.save(
            baseFolder());
        dataServer = QString("%1:%2").arg(connectionSpec.host).arg(connectionSpec.port);
        mode = "Client";
    }
    auto files = std::make_unique<LocalFiles>(baseFolder(), "WS-1");
    files->saveWorkstationMode(mode);
    files->saveDataServer(dataServer);
    return files;
}

std::vector<std::string> DatabaseTest::rows(const QString& sql, const QVariantList& values) {
    std::vector<std::string> result;
    QSqlQuery query = session().Execute(sql, values);
    // Each column value goes through QVariant::toString, so numbers and dates are compared as
    // their text.
    while (query.next()) {
        QStringList columns;
        for (int i = 0; i < query.record().count(); ++i)
            columns << query.value(i).toString();
        result.push_back(columns.join(" | ").toStdString());
    }
    return result;
}

// Names each instantiated case after its backend's name.
std::string BackendTestName(const ::testing::TestParamInfo<Backend>& info) {
    return BackendName(info.param).toStdString();
}

} // namespace medvale::test
