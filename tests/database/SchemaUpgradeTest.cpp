#include "database/SchemaUpgrade.h"
#include "SampleRecords.h"
#include "database/Migrations.h"
#include "database/SchemaCatalog.h"
#include "support/DatabaseTest.h"
#include "support/OlderDatabase.h"

#include <QTemporaryDir>

namespace medvale::test {
namespace {

using namespace medvale::schema;

class SchemaUpgradeTest : public DatabaseTest {};

// The version mark as stored, "Null" when the cell is Null.
QString MarkOf(Session& session) {
    const QVariant mark = ValueOf(session, "SELECT Valu2 FROM Info WHERE SNO = 26");
    return mark.isNull() ? "Null" : mark.toString();
}

void ExpectObjects(Session& session, const QStringList& objects, bool present) {
    for (const QString& object : objects)
        EXPECT_EQ(ObjectExists(session, object), present) << object.toStdString();
}

TEST_P(SchemaUpgradeTest, OlderDatabasesEndAsTheirVersionMarkSaysAndASecondRunChangesNothing) {
    struct Case {
        const char* name;
        QVariant mark;
        bool stepsAB, stepC;
        QString finalMark;
    };
    const Case cases[] = {
        {"mark 1", 1, true, true, "3"},
        {"mark 2", 2, false, true, "3"},
        {"mark 3", 3, false, false, "3"},
        {"mark 25", 25, false, true, "3"},
        {"no mark", QVariant(), false, false, "Null"},
        {"unreadable mark", "x", false, false, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        TestDatabase database(backend(), folder.path());
        Session db("WS-1", BaseFolder(folder.path()));
        db.open(database.connectionSpec());
        const std::vector<std::string> fresh = ReadCatalog(db);
        InsertSampleDay(db);
        db.Execute("UPDATE PHistory SET MSNO = 9");
        MakeOlderDatabase(db, c.mark);

        const UpgradeOutcome outcome = UpgradeSchema(db, true);
        ExpectObjects(db, StepAObjects, c.stepsAB);
        ExpectObjects(db, StepBObjects, c.stepsAB);
        ExpectObjects(db, StepCObjects, c.stepC);
        EXPECT_EQ(MarkOf(db), c.finalMark);
        EXPECT_EQ(ValueOf(db, "SELECT MSNO FROM PHistory").toInt(), 1) << "visit serial aligned once";
        EXPECT_FALSE(IsCreatedByProgram(db));
        if (c.stepsAB) {
            EXPECT_TRUE(outcome.complete()) << outcome.failures.join("\n").toStdString();
            EXPECT_EQ(ReadCatalog(db), fresh);
            EXPECT_EQ(ValueOf(db, "SELECT Specimen FROM TestSpecimen WHERE InvNo = 100 AND Code = 'CBC'")
                          .toString(),
                      "Blood");
            EXPECT_EQ(ValueOf(db, "SELECT count(*) FROM PAccount WHERE Qty = 1").toInt(), 2);
            EXPECT_EQ(ValueOf(db, "SELECT STime FROM Lab WHERE InvNo = 100").toString(), "00:00:00");
        }

        const std::vector<std::string> afterFirst = ReadCatalog(db);
        const UpgradeOutcome again = UpgradeSchema(db, true);
        EXPECT_EQ(ReadCatalog(db), afterFirst);
        EXPECT_EQ(MarkOf(db), c.finalMark);
        EXPECT_EQ(again.complete(), outcome.complete());
    }
}

// Every login runs the upgrade: on an up-to-date database it writes nothing, so it passes on a
// connection that refuses every write.
TEST_P(SchemaUpgradeTest, AnUpToDateDatabaseIsUpgradedWithoutAWrite) {
    InsertSampleDay(session());
    ASSERT_TRUE(UpgradeSchema(session(), true).complete());
    session().Execute(session().dialect().isSqlite() ? "PRAGMA query_only = ON"
                                                     : "SET default_transaction_read_only = on");
    const UpgradeOutcome outcome = UpgradeSchema(session(), true);
    EXPECT_TRUE(outcome.complete()) << outcome.failures.join("\n").toStdString();
}

TEST_P(SchemaUpgradeTest, AFailedStepIsRolledBackAndTheMarkNeverPassesIt) {
    InsertSampleDay(session());
    MakeOlderDatabase(session(), 1);
    session().Execute("CREATE VIEW TestRepMn AS SELECT 1 AS TSNO");

    const UpgradeOutcome outcome = UpgradeSchema(session(), true);
    ASSERT_FALSE(outcome.complete());
    EXPECT_TRUE(outcome.failures.first().startsWith("Step B")) << outcome.failures.join("\n").toStdString();
    EXPECT_TRUE(ObjectExists(session(), "TestSpecimen"));
    EXPECT_FALSE(ObjectExists(session(), "TestRepDet"));
    EXPECT_FALSE(ObjectExists(session(), "PHistory.History"));
    EXPECT_EQ(MarkOf(session()), "1");

    session().Execute(session().dialect().dropView("TestRepMn"));
    EXPECT_TRUE(UpgradeSchema(session(), true).complete());
    EXPECT_EQ(MarkOf(session()), "3");
}

TEST_P(SchemaUpgradeTest, RepairsKeepEveryTestThatWasBookedOrHasLines) {
    InsertSampleDay(session());
    struct Case {
        const char* code;
        const char* kind;
        const char* bookedIn;
        bool kept;
    };
    const Case cases[] = {
        {"ALONE", "A", "", false},         {"BLOWER", "b", "", false},
        {"HEADONLY", "A", "", false},      {"CKIND", "C", "", true},
        {"INLAB", "A", "LabTest", true},   {"INSPEC", "B", "TestSpecimen", true},
        {"INACCT", "B", "PAccount", true}, {"CBC", "A", "", true},
    };
    for (const Case& c : cases) {
        if (QString(c.code) != "CBC")
            Insert(session(), "TMain", {{"Code", c.code}, {"Name", c.code}, {"POP", c.kind}});
        const QString booked = c.bookedIn;
        if (booked == "LabTest")
            Insert(session(), "LabTest", {{"RnSNO", 2}, {"InvNo", 100}, {"Code", c.code}});
        else if (booked == "TestSpecimen")
            Insert(session(), "TestSpecimen", {{"InvNo", 100}, {"Code", c.code}});
        else if (booked == "PAccount")
            Insert(session(), "PAccount", {{"PRNo", SampleVisit}, {"ActNo", 120}, {"Code", c.code}});
    }
    Insert(session(), "THeading", {{"Code", "HEADONLY"}, {"HSNO", 1}, {"Heading", "Serum"}});

    EXPECT_TRUE(UpgradeSchema(session(), true).complete());
    for (const Case& c : cases)
        EXPECT_EQ(ValueOf(session(), "SELECT count(*) FROM TMain WHERE Code = ?", {c.code}).toInt(),
                  c.kept ? 1 : 0)
            << c.code;
    EXPECT_EQ(ValueOf(session(), "SELECT count(*) FROM THeading WHERE Code = 'HEADONLY'").toInt(), 0);
    EXPECT_EQ(ValueOf(session(), "SELECT count(*) FROM LabTest").toInt(), 2);
    EXPECT_EQ(ValueOf(session(), "SELECT count(*) FROM TestSpecimen").toInt(), 2);
}

TEST_P(SchemaUpgradeTest, OnlyAServerModeWorkstationCreatesMissingViews) {
    session().Execute(session().dialect().dropView("QLabMain"));
    UpgradeSchema(session(), false);
    EXPECT_FALSE(ViewExists(session(), "QLabMain"));
    UpgradeSchema(session(), true);
    EXPECT_TRUE(ViewExists(session(), "QLabMain"));
}

TEST_P(SchemaUpgradeTest, SaleViewReplacesTheObsoleteOne) {
    InsertSampleDay(session());
    session().Execute(session().dialect().dropView("StockSale2"));
    session().Execute("CREATE VIEW StockSale AS SELECT InvNo FROM InvM");
    RebuildSaleView(session());
    EXPECT_FALSE(ViewExists(session(), "StockSale"));
    EXPECT_EQ(ValueOf(session(), "SELECT count(*) FROM StockSale2").toInt(), 2);
    RebuildSaleView(session());
    EXPECT_EQ(ValueOf(session(), "SELECT count(*) FROM StockSale2").toInt(), 2);
}

TEST_P(SchemaUpgradeTest, MigrationsApplyOnceInOrderAndAFailedOneLeavesNoTrace) {
    auto option = [](int sno) {
        return [sno](Session& s) {
            Insert(s, "DefOptions", {{"SNO", sno}});
        };
    };
    const auto failing = [](Session& s) {
        Insert(s, "DefOptions", {{"SNO", 91}});
        s.Execute("SELECT * FROM NoSuchTable");
    };
    const std::vector<Migration> broken{
        {101, "first", option(90)}, {102, "second", failing}, {103, "third", option(92)}};
    EXPECT_THROW(ApplyMigrations(session(), broken), DatabaseError);
    EXPECT_EQ(ValueOf(session(), "SELECT count(*) FROM DefOptions WHERE SNO >= 90").toInt(), 1);
    EXPECT_EQ(ValueOf(session(), "SELECT max(Version) FROM SchemaVersion").toInt(), 101);

    const std::vector<Migration> mended{
        {101, "first", option(90)}, {102, "second", option(91)}, {103, "third", option(92)}};
    ApplyMigrations(session(), mended);
    ApplyMigrations(session(), mended);
    EXPECT_EQ(ValueOf(session(), "SELECT count(*) FROM DefOptions WHERE SNO >= 90").toInt(), 3);
    EXPECT_EQ(ValueOf(session(), "SELECT count(*) FROM SchemaVersion WHERE Version > 100").toInt(), 3);
}

// A catalogue keyed by the item number alone keeps its items and, after the migration, numbers
// items within their title.
TEST_P(SchemaUpgradeTest, SubAccountItemsAreKeyedByTitleAndNumber) {
    session().Execute("DROP TABLE SubAccounts");
    session().Execute("CREATE TABLE SubAccounts (SNO INTEGER NOT NULL PRIMARY KEY, ACCTID INTEGER,"
                      " ExpName VARCHAR(100), Amount NUMERIC(18, 2), LDef INTEGER)");
    session().Execute("INSERT INTO SubAccounts VALUES (1, 1, 'CHEST', 900.50, 0), (2, 3, 'CARD', 100, 1),"
                      " (3, NULL, 'LOST', 5, NULL)");
    session().Execute("DELETE FROM SchemaVersion WHERE Version = 5");
    ApplyMigrations(session());

    EXPECT_EQ(
        rows(
            "SELECT ACCTID, SNO, ExpName, CAST(Amount * 100 AS INTEGER), LDef FROM SubAccounts ORDER BY SNO"),
        (std::vector<std::string>{"1 | 1 | CHEST | 90050 | 0", "3 | 2 | CARD | 10000 | 1",
                                  "0 | 3 | LOST | 500 | 0"}));
    session().Execute("INSERT INTO SubAccounts (ACCTID, SNO, ExpName, Amount) VALUES (3, 1, 'FILE', 50)");
    EXPECT_THROW(
        session().Execute("INSERT INTO SubAccounts (ACCTID, SNO, ExpName, Amount) VALUES (3, 1, 'X', 1)"),
        DatabaseError);
}

// Descriptions an older program wrote twice for one charge become one, with the first date and the
// longer text; after that a charge takes only one.
TEST_P(SchemaUpgradeTest, ChargeDescriptionsAreKeyedByVisitAndToken) {
    session().Execute("DROP TABLE SPlDetails");
    session().Execute(
        "CREATE TABLE SPlDetails (PRNO VARCHAR(50), TmpRNDT VARCHAR(50), Dat DATE, Details TEXT)");
    session().Execute(
        "INSERT INTO SPlDetails VALUES ('202612-00001', 'T1', '2026-12-02', 'Short'),"
        " ('202612-00001', 'T1', '2026-12-01', NULL), ('202612-00001', 'T1', '2026-12-03', 'Longer text'),"
        " ('202612-00001', 'T2', '2026-12-04', 'Other')");
    session().Execute("DELETE FROM SchemaVersion WHERE Version = 11");
    ApplyMigrations(session());

    EXPECT_EQ(rows("SELECT TmpRNDT, Dat, Details FROM SPlDetails ORDER BY TmpRNDT"),
              (std::vector<std::string>{"T1 | 2026-12-01 | Longer text", "T2 | 2026-12-04 | Other"}));
    EXPECT_THROW(session().Execute("INSERT INTO SPlDetails (PRNO, TmpRNDT) VALUES ('202612-00001', 'T2')"),
                 DatabaseError);
}

// Pictures an older layout numbered across all visits keep their bytes, take their visit's patient
// when they had none, and after the migration every visit numbers its own from 1.
TEST_P(SchemaUpgradeTest, TestImagesAreKeyedByPatientVisitAndNumber) {
    session().Execute("INSERT INTO Patients (PID, PName) VALUES (7, 'ZARA')");
    session().Execute("INSERT INTO PHistory (PID, PRNo) VALUES (7, '202612-00001'), (7, '202612-00002')");
    session().Execute("DROP TABLE TestImages");
    session().Execute(
        "CREATE TABLE TestImages (SNO INTEGER NOT NULL PRIMARY KEY, PID INTEGER, PRNo VARCHAR(50),"
        " Description VARCHAR(100), FileLength INTEGER, TImage " +
        session().dialect().blobType() + ")");
    const QByteArray bytes("\xFF\xD8\xFF\x00\x01", 5);
    session().Execute("INSERT INTO TestImages VALUES (1, 7, '202612-00001', 'A', 5, ?)", {bytes});
    session().Execute("INSERT INTO TestImages VALUES (2, NULL, '202612-00002', 'B', 5, ?)", {bytes});
    session().Execute("DELETE FROM SchemaVersion WHERE Version = 23");
    ApplyMigrations(session());

    EXPECT_EQ(rows("SELECT PID, PRNo, SNO, Description FROM TestImages ORDER BY SNO"),
              (std::vector<std::string>{"7 | 202612-00001 | 1 | A", "7 | 202612-00002 | 2 | B"}));
    EXPECT_EQ(ValueOf(session(), "SELECT TImage FROM TestImages WHERE SNO = 2").toByteArray(), bytes);
    session().Execute("INSERT INTO TestImages (PID, PRNo, SNO) VALUES (7, '202612-00002', 1)");
    EXPECT_THROW(session().Execute("INSERT INTO TestImages (PID, PRNo, SNO) VALUES (7, '202612-00002', 1)"),
                 DatabaseError);
}

MEDVALE_ON_BOTH_BACKENDS(SchemaUpgradeTest);

} // namespace
} // namespace medvale::test
