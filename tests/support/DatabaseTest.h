#pragma once

#include "core/LocalFiles.h"
#include "core/Session.h"
#include "support/FakeClock.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace medvale::test {

// Base of every database test: each test runs once per backend, on a fresh database of its own,
// with a fake clock and a session for the workstation "WS-1".
class DatabaseTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;

    Backend backend() const { return GetParam(); }
    Session& session() { return *session_; }
    FakeClock& clock() { return *clock_; }
    const BaseFolder& baseFolder() const { return baseFolder_; }
    // Where the test's database is, for processes that open it themselves.
    const ConnectionSpec& databaseSpec() const { return database_->connectionSpec(); }
    // Another workstation on the same database, with its own name and the shared clock.
    std::unique_ptr<Session> openWorkstation(const QString& name);
    // This workstation's local files pointed at the test database as a clinic's workstation names its
    // data server: the embedded database as "LOCAL" in Server mode, the PostgreSQL server as
    // host:port in Client mode with its login file saved.
    std::unique_ptr<LocalFiles> workstationFiles();
    // The rows of a query, columns joined by " | ".
    std::vector<std::string> rows(const QString& sql, const QVariantList& values = {});

private:
    QTemporaryDir folder_;
    BaseFolder baseFolder_{folder_.path()};
    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<Session> session_;
};

std::string BackendTestName(const ::testing::TestParamInfo<Backend>& info);

} // namespace medvale::test

// Runs every test of a DatabaseTest suite on both backends.
#define MEDVALE_ON_BOTH_BACKENDS(Suite)                                                                      \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                                \
                             ::testing::Values(::medvale::Backend::Sqlite, ::medvale::Backend::Postgres),    \
                             ::medvale::test::BackendTestName)
