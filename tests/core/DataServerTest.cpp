/*
 * Table-driven checks of ResolveDataServer with the workstation "Reception-PC". An empty or blank
 * text, "local" in any case, or the workstation's own name (ignoring case and surrounding spaces)
 * selects SQLite. Any other text selects Postgres, with port 5432 unless a ":port" suffix is
 * given. A bracketed IPv6 address may carry a port, while a bare one such as fe80::1 keeps the
 * default port.
 */
#include "core/DataServer.h"

#include "core/DatabaseError.h"

#include <gtest/gtest.h>

namespace medvale {
namespace {

struct DataServerCase {
    const char* text;
    Backend backend;
    const char* host;
    int port;
};

class DataServerRule : public ::testing::TestWithParam<DataServerCase> {};

TEST_P(DataServerRule, ChoosesTheBackendFromTheDataServerText) {
    const DataServerCase& c = GetParam();
    const DataServer server = ResolveDataServer(c.text, "Reception-PC");
    EXPECT_EQ(server.backend, c.backend);
    // Host and port are only compared for Postgres; the SQLite cases leave them blank and zero.
    if (c.backend == Backend::Postgres) {
        EXPECT_EQ(server.host, QString(c.host));
        EXPECT_EQ(server.port, c.port);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DataServerRule,
    ::testing::Values(DataServerCase{"", Backend::Sqlite, "", 0},
                      DataServerCase{"   ", Backend::Sqlite, "", 0},
                      DataServerCase{"LOCAL", Backend::Sqlite, "", 0},
                      DataServerCase{"local", Backend::Sqlite, "", 0},
                      DataServerCase{"Reception-PC", Backend::Sqlite, "", 0},
                      DataServerCase{"RECEPTION-PC", Backend::Sqlite, "", 0},
                      DataServerCase{" reception-pc ", Backend::Sqlite, "", 0},
                      DataServerCase{"localhost", Backend::Postgres, "localhost", 5432},
                      DataServerCase{"SERVER", Backend::Postgres, "SERVER", 5432},
                      DataServerCase{"Reception-PC2", Backend::Postgres, "Reception-PC2", 5432},
                      DataServerCase{"db.clinic.lan:6543", Backend::Postgres, "db.clinic.lan", 6543},
                      DataServerCase{"192.168.1.20", Backend::Postgres, "192.168.1.20", 5432},
                      DataServerCase{"[::1]:5433", Backend::Postgres, "::1", 5433},
                      DataServerCase{"fe80::1", Backend::Postgres, "fe80::1", 5432}));

TEST(DataServerRuleErrors, RefusesAPortThatIsNotANumberInRange) {
    // A port that is not a number, is 0, exceeds 65535 or is empty throws DatabaseError, bracketed
    // form included.
    for (const char* text : {"db:abc", "db:0", "db:70000", "db:", "[::1]:x"})
        EXPECT_THROW(ResolveDataServer(text, "Reception-PC"), DatabaseError) << text;
}

} // namespace
} // namespace medvale
