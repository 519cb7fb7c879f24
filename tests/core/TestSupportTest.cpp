#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace medvale::test {
namespace {

TEST(PostgresAvailabilityRule, SkipsOnlyOutsideCi) {
    const QString server = "postgresql://medvale:secret@127.0.0.1:45432";
    EXPECT_EQ(CheckPostgres(server, false), PostgresAvailability::Run);
    EXPECT_EQ(CheckPostgres(server, true), PostgresAvailability::Run);
    EXPECT_EQ(CheckPostgres("", false), PostgresAvailability::Skip);
    EXPECT_EQ(CheckPostgres("", true), PostgresAvailability::Fail);
    EXPECT_EQ(CheckPostgres("not a server", true), PostgresAvailability::Fail);
}

TEST(PostgresAvailabilityRule, ReadsRolePasswordHostAndPort) {
    const auto connectionSpec = ParseTestServer("postgresql://medvale:s3cr%40t@127.0.0.1:45432");
    ASSERT_TRUE(connectionSpec);
    EXPECT_EQ(connectionSpec->host, "127.0.0.1");
    EXPECT_EQ(connectionSpec->port, 45432);
    EXPECT_EQ(connectionSpec->user, "medvale");
    EXPECT_EQ(connectionSpec->password, "s3cr@t");
}

} // namespace
} // namespace medvale::test
