#include "SampleRecords.h"
#include "database/Migrations.h"
#include "database/SchemaCatalog.h"
#include "database/SchemaChanges.h"
#include "database/Views.h"
#include "support/DatabaseTest.h"

#include <gmock/gmock.h>

namespace medvale::test {
namespace {

using namespace medvale::schema;
using Rows = std::vector<std::string>;

class PharmacyViewsTest : public DatabaseTest {
protected:
    void applyMigration(int version) {
        for (const Migration& migration : SchemaMigrations())
            if (migration.version == version)
                migration.apply(session());
    }
};

TEST_P(PharmacyViewsTest, ViewsReadBatchesSalesPurchasesAndPrintedHeaders) {
    InsertSampleDay(session());
    session().Execute("INSERT INTO Users (UID, Name) VALUES (?, ?)", {9, "Nadia O'Neil"});
    session().Execute(
        "UPDATE InvM SET UID = 9, Total = 40, DiscAmount = 5, Net = 35, Rec = 50, Returned = 15");
    session().Execute("UPDATE InvR SET Total = 20, DiscAmount = 0, Net = 20");
    session().Execute("UPDATE BatchExpiry SET Units = 3");
    Insert(session(), "PRetM", {{"CRD", 1}, {"RNDT", "PR1"}, {"Dat", QDate(2026, 12, 14)}, {"SID", 0}});
    Insert(session(), "PReturn",
           {{"CRD", 1},
            {"SNO", 1},
            {"Code", "P001"},
            {"Batch", "B1"},
            {"Qty", 2},
            {"Bon", 0},
            {"Net", "32.00"}});

    EXPECT_EQ(rows("SELECT Code, Batch, Pack, Qty, Units, TUnits, Qty*Pack+Units FROM QBatchExpiry"),
              Rows({"P001 | B1 | 10 | 5 | 3 | 53 | 53"}));
    session().Execute("UPDATE Stock SET Qty = 4");
    EXPECT_EQ(rows("SELECT Code, NetQty FROM QryNetQty"), Rows({"P001 | 4"}));
    EXPECT_EQ(
        rows(
            "SELECT SType, Qty, CAST(Profit AS INTEGER) FROM SaleAndReturn WHERE Dat = ? ORDER BY SType DESC",
            {QDate(2026, 12, 13)}),
        Rows({"S | 2 | 8", "R | -1 | -4"}));
    EXPECT_EQ(rows("SELECT Categ, Crd, Code, Qty, Bon, CAST(Net AS INTEGER), CMP, SID FROM StockPurchase "
                   "ORDER BY Categ"),
              Rows({"1 | 1 | P001 | 6 | 1 | 96 | 1 | 0", "2 | 1 | P001 | -2 | 0 | -32 | 1 | 0"}));
    EXPECT_EQ(rows("SELECT SType, InvNo, PName, CAST(GTotal AS INTEGER), CAST(DiscAmt AS INTEGER),"
                   " CAST(NetTotal AS INTEGER) FROM QStokcSaleSummary ORDER BY TM"),
              Rows({"S | 1 | Ali Khan | 40 | 5 | 35", "R | 1 | Ali Khan | -20 | 0 | -20"}));
    EXPECT_EQ(ValueOf(session(), "SELECT TM FROM QStokcSaleSummary WHERE SType = 'S'").toDateTime(),
              QDateTime(QDate(2026, 12, 13), QTime(10, 15)));
    EXPECT_EQ(rows("SELECT Invno, PName, Address, PRNo, CAST(Rec AS INTEGER), UserName FROM Invlog"),
              Rows({"1 | Ali Khan | Street 4 | 202612-00001 | 50 | Nadia O'Neil"}));
    for (const char* returns : {"InvRlog", "InvLogR"})
        EXPECT_EQ(rows(QString("SELECT Invno, PName, InvTime FROM %1").arg(returns)),
                  Rows({"1 | Ali Khan | 11:00:00"}))
            << returns;
}

// A database laid out before the printed headers were views kept them as tables: an empty one gives
// way to the view, one holding rows is kept under another name.
TEST_P(PharmacyViewsTest, ViewsReplaceTheOlderHeaderTablesWithoutLosingRows) {
    for (const char* log : {"Invlog", "InvRlog", "InvLogR"})
        session().Execute(session().dialect().dropView(log));
    session().Execute("CREATE TABLE Invlog (Invno INTEGER, PName TEXT)");
    session().Execute("CREATE TABLE InvRlog (Invno INTEGER, PName TEXT)");
    session().Execute("INSERT INTO InvRlog (Invno, PName) VALUES (?, ?)", {4, "Kept O'Hara"});

    applyMigration(12);
    applyMigration(12);
    for (const char* log : {"Invlog", "InvRlog", "InvLogR"}) {
        EXPECT_TRUE(ViewExists(session(), log)) << log;
        EXPECT_FALSE(TableExists(session(), log)) << log;
    }
    EXPECT_FALSE(TableExists(session(), "InvlogKept"));
    EXPECT_EQ(rows("SELECT Invno, PName FROM InvRlogKept"), Rows({"4 | Kept O'Hara"}));
}

// A table without its key gets one, once; codes that repeat stop the change until one is removed. On
// a database of this layout the masters' keys are there already.
TEST_P(PharmacyViewsTest, CodesBecomeUniqueOnceTheirRepeatsAreGone) {
    session().Execute("CREATE TABLE Keyless (SID INTEGER, Name TEXT)");
    session().Execute("INSERT INTO Keyless (SID, Name) VALUES (?, ?), (?, ?)", {3, "First", 3, "Second"});
    try {
        EnsureUniqueKey(session(), "Keyless", {"SID"});
        ADD_FAILURE() << "repeated codes were accepted";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.description().contains("Keyless holds more than one row of SID = 3"))
            << error.description().toStdString();
    }
    session().Execute("DELETE FROM Keyless WHERE Name = ?", {"Second"});
    EnsureUniqueKey(session(), "Keyless", {"SID"});
    EnsureUniqueKey(session(), "Keyless", {"sid"});
    const auto keyLines = [this] {
        std::vector<std::string> lines;
        for (const std::string& line : ReadCatalog(session()))
            if (line.starts_with("unique ") || line.starts_with("primary key "))
                lines.push_back(line);
        return lines;
    };
    EXPECT_THAT(keyLines(), ::testing::Contains("unique keyless (sid)"));
    EXPECT_THROW(session().Execute("INSERT INTO Keyless (SID, Name) VALUES (?, ?)", {3, "Again"}),
                 DatabaseError);

    const std::vector<std::string> before = keyLines();
    applyMigration(13);
    applyMigration(13);
    EXPECT_EQ(keyLines(), before);
}

MEDVALE_ON_BOTH_BACKENDS(PharmacyViewsTest);

} // namespace
} // namespace medvale::test
