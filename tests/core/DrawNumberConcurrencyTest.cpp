/*
 * Four worker processes draw numbers and insert 200 rows each into ScratchDocs at once. The UNIQUE
 * DocNo column rejects any shared number. The totals then require 800 rows with 800 distinct
 * numbers, running from 1 to 800 without a gap, and exactly 200 rows per workstation tag "WS-1" to
 * "WS-4".
 */
#include "core/QueryHelpers.h"
#include "support/DatabaseTest.h"
#include "support/WorkerRun.h"

namespace medvale::test {
namespace {

class DrawNumberConcurrency : public DatabaseTest {};

// Four workstation processes draw and insert 200 documents each at the same moment.
TEST_P(DrawNumberConcurrency, FourWorkstationsNeverShareANumberNorLoseARow) {
    constexpr int Workstations = 4;
    constexpr int Documents = 200;
    session().Execute("CREATE TABLE ScratchDocs (DocNo INTEGER NOT NULL UNIQUE, Ws VARCHAR(20) NOT NULL)");

    RunWorkers(DRAW_NUMBER_WORKER, databaseSpec(), Workstations, Documents, 120000);

    QSqlQuery totals =
        session().Execute("SELECT count(*), count(DISTINCT DocNo), min(DocNo), max(DocNo) FROM ScratchDocs");
    ASSERT_TRUE(totals.next());
    EXPECT_EQ(totals.value(0).toInt(), Workstations * Documents);
    EXPECT_EQ(totals.value(1).toInt(), Workstations * Documents);
    // A minimum of 1 and a maximum equal to the row count, with all numbers distinct, means no
    // number was skipped.
    EXPECT_EQ(totals.value(2).toInt(), 1);
    EXPECT_EQ(totals.value(3).toInt(), Workstations * Documents);
    for (int i = 1; i <= Workstations; ++i)
        EXPECT_EQ(CountRecords(session(), "ScratchDocs", "Ws = ?", {QString("WS-%1").arg(i)}), Documents);
}

MEDVALE_ON_BOTH_BACKENDS(DrawNumberConcurrency);

} // namespace
} // namespace medvale::test
