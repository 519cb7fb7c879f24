/*
 * Runs the query helpers against a scratch table, once per database backend. The fixture creates
 * ScratchNumbers after the base set-up opens the session, and rows() fills it with group, number
 * and amount triples. The tests cover numbering, single-value lookups, counts, exact sums,
 * renumbering, and drawing a number inside a save.
 */
#include "core/QueryHelpers.h"

#include "core/Transaction.h"
#include "support/DatabaseTest.h"

#include <functional>

namespace medvale::test {
namespace {

class QueryHelpersTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // Returns before any statement when the base set-up skipped the test or failed fatally.
        if (IsSkipped() || HasFatalFailure())
            return;
        // UNIQUE (Grp, N) makes any duplicate number within a group fail, which the renumber and
        // draw checks rely on.
        session().Execute("CREATE TABLE ScratchNumbers (Grp INTEGER NOT NULL, N INTEGER, Amt NUMERIC(18, 2), "
                          "Txt VARCHAR(20), UNIQUE (Grp, N))");
    }
    // Each tuple is group, number, amount; an empty QVariant binds as NULL.
    void rows(std::initializer_list<std::tuple<int, QVariant, QVariant>> values) {
        for (const auto& [group, number, amount] : values)
            session().Execute("INSERT INTO ScratchNumbers (Grp, N, Amt) VALUES (?, ?, ?)",
                              {group, number, amount});
    }
};

TEST_P(QueryHelpersTest, NumberingHelpers) {
    // On an empty table the next number is 1, and the first free number is simply the start given.
    EXPECT_EQ(NextNumber(session(), "ScratchNumbers", "N"), 1);
    EXPECT_EQ(NextNumberWhere(session(), "ScratchNumbers", "N", "Grp = ?", {1}), 1);
    EXPECT_EQ(FirstFreeNumber(session(), "ScratchNumbers", "N", 3), 3);
    rows({{1, 1, {}}, {1, 2, {}}, {1, 7, {}}, {2, 3, {}}, {2, 5, {}}});
    // Highest N is 7, so the next is 8. Group 2 holds 3 and 5, giving 6. Group 9 has no rows and
    // starts again at 1.
    EXPECT_EQ(NextNumber(session(), "ScratchNumbers", "N"), 8);
    EXPECT_EQ(NextNumberWhere(session(), "ScratchNumbers", "N", "Grp = ?", {2}), 6);
    EXPECT_EQ(NextNumberWhere(session(), "ScratchNumbers", "N", "Grp = ?", {9}), 1);

    struct FreeCase {
        qint64 start;
        QString condition;
        QVariantList values;
        qint64 expected;
    };
    // Smallest unused number at or above start. All rows use {1,2,3,5,7}: start 1 gives 4, start 5
    // gives 6. Group 1 uses {1,2,7}, so start 1 gives 3. Group 2 uses {3,5}, so start 3 gives 4.
    for (const FreeCase& c :
         {FreeCase{1, {}, {}, 4}, FreeCase{4, {}, {}, 4}, FreeCase{5, {}, {}, 6}, FreeCase{7, {}, {}, 8},
          FreeCase{1, "Grp = ?", {1}, 3}, FreeCase{3, "Grp = ?", {2}, 4}, FreeCase{5, "Grp = ?", {2}, 6}})
        EXPECT_EQ(FirstFreeNumber(session(), "ScratchNumbers", "N", c.start, c.condition, c.values),
                  c.expected)
            << "start " << c.start << " " << c.condition.toStdString();
}

TEST_P(QueryHelpersTest, LookupHelpers) {
    rows({{1, 4, "10.50"}, {1, 9, {}}, {2, 6, "3"}});
    // The amount is matched against the text "10.50", so the NUMERIC column compares equal to
    // bound text on both backends.
    EXPECT_EQ(LookupValue(session(), "ScratchNumbers", "N", "Grp = ? AND Amt = ?", {1, "10.50"}).toInt(), 4);
    // No matching row throws NoCurrentRecord. A failing statement instead yields an invalid
    // QVariant without throwing.
    EXPECT_THROW(LookupValue(session(), "ScratchNumbers", "N", "Grp = ?", {7}), NoCurrentRecord);
    EXPECT_FALSE(LookupValue(session(), "ScratchNumbers", "NoSuchColumn", "Grp = ?", {1}).isValid());

    // The value comes from the last row in the given order: ascending N in group 1 ends at 9,
    // descending ends at 4.
    EXPECT_EQ(LookupLastValue(session(), "ScratchNumbers", "N", "Grp = ?", "N", {1}).toInt(), 9);
    EXPECT_EQ(LookupLastValue(session(), "ScratchNumbers", "N", "Grp = ?", "N DESC", {1}).toInt(), 4);
    // A placeholder left without a value gives a result that converts to 0 instead of throwing.
    EXPECT_EQ(LookupLastValue(session(), "ScratchNumbers", "N", "Grp = ?", "Grp, N", {}).toInt(), 0);
    // Ordered by Grp then N over groups above 0, the last row is (2, 6).
    EXPECT_EQ(LookupLastValue(session(), "ScratchNumbers", "N", "Grp > ?", "Grp, N", {0}).toInt(), 6);

    EXPECT_EQ(CountRecords(session(), "ScratchNumbers", "Grp = ?", {1}), 2);
    // Like LookupValue, a failing condition gives a count of 0 rather than an exception.
    EXPECT_EQ(CountRecords(session(), "ScratchNumbers", "NoSuchColumn = ?", {1}), 0);
    EXPECT_TRUE(RecordExists(session(), "ScratchNumbers", "N", "Grp = ?", {2}));
    EXPECT_FALSE(RecordExists(session(), "ScratchNumbers", "N", "Grp = ?", {3}));
    EXPECT_TRUE(QueryHasRows(session(), "SELECT N FROM ScratchNumbers WHERE Amt IS NULL"));
    // Invalid SQL gives an inactive query instead of throwing.
    EXPECT_FALSE(OpenQuery(session(), "SELECT nonsense FROM nowhere").isActive());

    // Asks for 2 values from a three-column select. The NULL amount and the slot past the count
    // both come back as a single space, although Grp is 1.
    const RowValues row =
        LoadRowValues(session(), "SELECT N, Amt, Grp FROM ScratchNumbers WHERE N = ?", 2, {9});
    EXPECT_EQ(row[0].toInt(), 9);
    EXPECT_EQ(row[1].toString(), " ");
    EXPECT_EQ(row[2].toString(), " ");
    // With no matching row, every requested slot holds a single space.
    EXPECT_EQ(LoadRowValues(session(), "SELECT N FROM ScratchNumbers WHERE N < 0", 1)[0].toString(), " ");
}

// SumOfQuery adds text values exactly and rounds the total to whole units. "2.5" + "1" = 3.5 gives
// "4", and "-2.5" gives "-3". "0.49" + "0.01" is exactly 0.50, giving "1". Null and non-numeric
// values add nothing, and no rows gives "0".
TEST_P(QueryHelpersTest, SumsAreExactAndRoundHalvesAwayFromZero) {
    session().Execute("CREATE TABLE ScratchTexts (V VARCHAR(10))");
    struct SumCase {
        QVariantList values;
        QString expected;
    };
    for (const SumCase& c :
         {SumCase{{QVariant()}, "0"}, SumCase{{"2.5", "1"}, "4"}, SumCase{{"abc", "5"}, "5"},
          SumCase{{}, "0"}, SumCase{{"-2.5"}, "-3"}, SumCase{{"0.49", "0.01"}, "1"}}) {
        session().Execute("DELETE FROM ScratchTexts");
        for (const QVariant& value : c.values)
            session().Execute("INSERT INTO ScratchTexts (V) VALUES (?)", {value});
        EXPECT_EQ(SumOfQuery(session(), "SELECT V FROM ScratchTexts"), c.expected);
    }

    // Ten thousand rows of 0.10 in group 3. Adding 0.1 that often as doubles drifts off 1000, so
    // an exact total shows the sum is kept in cents.
    session().Execute("INSERT INTO ScratchNumbers (Grp, N, Amt) WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL "
                      "SELECT i + 1 FROM s WHERE i < 10000) SELECT 3, i, 0.10 FROM s");
    EXPECT_EQ(SumOfQueryValue(session(), "SELECT Amt FROM ScratchNumbers WHERE Grp = ?", {3}),
              Money::fromWhole(1000));
    // The same exact total holds when the database does the summing and returns one value.
    EXPECT_EQ(SumOfQueryValue(session(), "SELECT sum(Amt) FROM ScratchNumbers WHERE Grp = ?", {3}),
              Money::fromWhole(1000));
}

TEST_P(QueryHelpersTest, RenumberKeepsOrderAndUniqueness) {
    rows({{1, 9, {}}, {1, 3, {}}, {1, 7, {}}, {2, 8, {}}});
    // Group 1 holds 9, 3 and 7 and must become 1, 2, 3 in that order. Group 2's 8 must stay as it
    // is.
    Renumber(session(), "ScratchNumbers", "N", "Grp = ?", {1});
    QSqlQuery query = session().Execute("SELECT Grp, N FROM ScratchNumbers ORDER BY Grp, N");
    QList<std::pair<int, int>> found;
    while (query.next())
        found.append({query.value(0).toInt(), query.value(1).toInt()});
    EXPECT_EQ(found, (QList<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}, {2, 8}}));
}

TEST_P(QueryHelpersTest, DrawNumberOnlyInsideASave) {
    // Drawing a number outside a save throws DatabaseError.
    EXPECT_THROW(DrawNumber(session(), "ScratchNumbers", "N"), DatabaseError);
    rows({{1, 4, {}}});
    RunSave(session(), [&] {
        // Group 1 holds 4, so the drawn number is 5. Inserting it and finding two rows afterwards
        // shows that RunSave committed.
        const qint64 number = DrawNumber(session(), "ScratchNumbers", "N", "Grp = ?", {1});
        EXPECT_EQ(number, 5);
        session().Execute("INSERT INTO ScratchNumbers (Grp, N) VALUES (?, ?)", {1, number});
    });
    EXPECT_EQ(CountRecords(session(), "ScratchNumbers", "Grp = ?", {1}), 2);
}

// Instantiates every TEST_P of the fixture for each backend.
MEDVALE_ON_BOTH_BACKENDS(QueryHelpersTest);

} // namespace
} // namespace medvale::test
