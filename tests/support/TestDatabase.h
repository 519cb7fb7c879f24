#pragma once

#include "core/Session.h"

#include <functional>
#include <optional>

#include <QString>

namespace medvale::test {

// Whether the PostgreSQL cases run: they need a server named by MEDVALE_TEST_PG
// ("postgresql://role:password@host:port"); without one they are skipped on a developer machine and
// fail when CI is set, so CI can never pass on SQLite alone.
enum class PostgresAvailability { Run, Skip, Fail };
PostgresAvailability CheckPostgres(const QString& testServerUrl, bool ciSet);
PostgresAvailability CheckPostgresFromEnvironment();

// The server of MEDVALE_TEST_PG as a connection to its maintenance database.
std::optional<ConnectionSpec> ParseTestServer(const QString& url);

// What every fresh test database starts from. The key names the content: a template built under one
// key is reused by every later test process until the key changes.
struct DatabaseTemplate {
    QString key = "empty";
    std::function<void(Session&)> prepare;
};
void SetDatabaseTemplate(DatabaseTemplate databaseTemplate);

// A fresh database for one test, copied from the template, removed again at the end.
class TestDatabase {
public:
    TestDatabase(Backend backend, const QString& folder);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const ConnectionSpec& connectionSpec() const { return spec_; }

private:
    ConnectionSpec spec_;
};

} // namespace medvale::test
