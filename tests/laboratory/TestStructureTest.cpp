#include "LaboratoryTest.h"

namespace medvale::test {
namespace {

using laboratory::TestHeading;
using laboratory::TestLine;

class TestStructureTest : public LaboratoryTest {
protected:
    void SetUp() override {
        LaboratoryTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addTest("A", "CBC", "Blood count");
    }
    Rows headingRows() {
        return rows("SELECT HSNO, Heading, HPNO FROM THeading WHERE Code = 'CBC' ORDER BY HPNO");
    }
    Rows lineRows(qint64 heading) {
        return rows("SELECT DSNO, DES, DPNO FROM TDes WHERE CODE = 'CBC' AND HSNO = ? ORDER BY DPNO",
                    {heading});
    }
};

// A new row without number and position gets the test's next number and prints after the last row,
// even when positions have gaps; a row given a position keeps it; a changed row keeps its number.
TEST_P(TestStructureTest, NewRowsAreNumberedAfterTheLast) {
    session().Execute("INSERT INTO THeading (Code, HSNO, Heading, HPNO) VALUES ('CBC', 1, 'Red cells', 1),"
                      " ('CBC', 4, 'White cells', 5)");
    const auto added = structure().saveHeading("CBC", {0, " Platelets ", 0});
    ASSERT_TRUE(added.done());
    EXPECT_EQ(added.value.number, 5);
    EXPECT_EQ(added.value.position, 6);
    ASSERT_TRUE(structure().saveHeading("CBC", {0, "Film", 3}).done());
    ASSERT_TRUE(structure().saveHeading("CBC", {1, "Red blood cells", 1}).done());
    EXPECT_EQ(headingRows(),
              (Rows{"1 | Red blood cells | 1", "6 | Film | 3", "4 | White cells | 5", "5 | Platelets | 6"}));

    const QString range = "Men: 4.5-5.5\nWomen: 4.0-5.0\n" + QString("x").repeated(5000);
    for (const char* line : {"RBC", "HCT", "MCV"})
        ASSERT_TRUE(structure().saveLine("CBC", {1, 0, line, "fl", "", range, 0}).done());
    const auto changed = structure().saveLine("CBC", {1, 2, "Haematocrit", "%", "40", range, 0});
    ASSERT_TRUE(changed.done());
    EXPECT_EQ(changed.value.position, 4) << "a changed row without a position moves last";
    EXPECT_EQ(lineRows(1), (Rows{"1 | RBC | 1", "3 | MCV | 3", "2 | Haematocrit | 4"}));
    EXPECT_EQ(structure().lines("CBC", 1).front().range, range);
    EXPECT_TRUE(structure().lines("CBC", 4).empty());

    EXPECT_TRUE(structure().saveLine("CBC", {9, 0, "Orphan", "", "", "", 0}).refused());
    EXPECT_TRUE(structure().saveHeading("NONE", {0, "Orphan", 0}).refused());
    EXPECT_EQ(rows("SELECT count(*) FROM THeading WHERE Code = 'NONE'"), Rows{"0"});
}

// Up and down swap a row with its neighbour in print order; the first row does not go up, the last
// not down. Positions that were equal come apart.
TEST_P(TestStructureTest, HeadingsAndLinesMoveOnePlace) {
    for (const char* heading : {"First", "Second", "Third"})
        addHeading("CBC", heading);
    struct Case {
        qint64 heading;
        int step;
        Rows expected;
    };
    const Case cases[] = {
        {1, -1, {"1 | First | 1", "2 | Second | 2", "3 | Third | 3"}},
        {3, 1, {"1 | First | 1", "2 | Second | 2", "3 | Third | 3"}},
        {3, -1, {"1 | First | 1", "3 | Third | 2", "2 | Second | 3"}},
        {1, 1, {"3 | Third | 1", "1 | First | 2", "2 | Second | 3"}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(structure().moveHeading("CBC", c.heading, c.step).done());
        EXPECT_EQ(headingRows(), c.expected) << c.heading << " by " << c.step;
    }

    session().Execute("INSERT INTO TDes (CODE, HSNO, DSNO, DES, DPNO) VALUES ('CBC', 1, 1, 'A', 1),"
                      " ('CBC', 1, 2, 'B', 1), ('CBC', 1, 3, 'C', 2)");
    ASSERT_TRUE(structure().moveLine("CBC", 1, 3, -1).done());
    EXPECT_EQ(lineRows(1), (Rows{"1 | A | 1", "3 | C | 2", "2 | B | 3"}));
}

MEDVALE_ON_BOTH_BACKENDS(TestStructureTest);

} // namespace
} // namespace medvale::test
