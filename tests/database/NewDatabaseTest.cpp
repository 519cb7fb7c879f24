#include "database/NewDatabase.h"
#include "SampleRecords.h"
#include "core/Transaction.h"
#include "database/Migrations.h"
#include "database/SchemaCatalog.h"
#include "database/Tables.h"
#include "database/Views.h"
#include "support/DatabaseTest.h"

#include <QSqlRecord>
#include <QTemporaryDir>

namespace medvale::test {
namespace {

using namespace medvale::schema;

TEST(NewDatabaseLayout, BothBackendsBuildTheSameCatalogue) {
    switch (CheckPostgresFromEnvironment()) {
    case PostgresAvailability::Run:
        break;
    case PostgresAvailability::Skip:
        GTEST_SKIP() << "MEDVALE_TEST_PG names no PostgreSQL server";
    case PostgresAvailability::Fail:
        FAIL() << "CI is set but MEDVALE_TEST_PG names no PostgreSQL server";
    }
    QTemporaryDir folder;
    std::vector<std::string> catalogues[2];
    int i = 0;
    for (Backend backend : {Backend::Sqlite, Backend::Postgres}) {
        TestDatabase database(backend, folder.path());
        Session session("WS-1", BaseFolder(folder.path()));
        session.open(database.connectionSpec());
        catalogues[i++] = ReadCatalog(session);
    }
    EXPECT_EQ(catalogues[0], catalogues[1]);

    // Every table and view of the definition is there, with keys and indexes.
    std::vector<std::string> expected;
    for (const Table& table : SchemaTables())
        expected.push_back(("table " + table.name).toLower().toStdString());
    std::vector<std::string> tables;
    for (const std::string& line : catalogues[0])
        if (line.starts_with("table "))
            tables.push_back(line);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(tables, expected);
    const auto count = [&](const char* prefix) {
        return std::count_if(catalogues[0].begin(), catalogues[0].end(),
                             [&](const std::string& line) { return line.starts_with(prefix); });
    };
    EXPECT_EQ(count("view "), static_cast<long>(SchemaViews().size()));
    EXPECT_GT(count("unique "), 0);
    EXPECT_GT(count("foreign key "), 0);
    EXPECT_GT(count("index "), 0);
}

class NewDatabaseTest : public DatabaseTest {};

TEST_P(NewDatabaseTest, StartsWithSettingsSessionSupplierAndAnAdministratorWithEveryRight) {
    EXPECT_EQ(ValueOf(session(), "SELECT Valu2 FROM Info WHERE SNO = 26").toString(), "3");
    EXPECT_EQ(ValueOf(session(), "SELECT SNID FROM AccSessions WHERE SecID = 1 AND Act = 1").toInt(), 1);
    EXPECT_EQ(ValueOf(session(), "SELECT Name FROM Supplier WHERE SID = 0").toString(), "General");

    QSqlQuery admin = session().Execute("SELECT Name, Act, PW FROM Users WHERE UID = 0");
    ASSERT_TRUE(admin.next());
    EXPECT_EQ(admin.value(0).toString(), "admin");
    EXPECT_EQ(admin.value(1).toInt(), 1);
    EXPECT_TRUE(admin.value(2).isNull())
        << "the administrator password is set by whoever creates the database";

    QSqlQuery rights = session().Execute("SELECT * FROM UsrRight WHERE UID = 0 ORDER BY Sect");
    int sections = 0;
    while (rights.next()) {
        ++sections;
        ASSERT_EQ(rights.record().count(), 21);
        EXPECT_EQ(rights.value(1).toInt(), sections);
        for (int flag = 2; flag < 21; ++flag)
            EXPECT_EQ(rights.value(flag).toInt(), 1) << "section " << sections << " flag " << flag;
    }
    EXPECT_EQ(sections, 12);

    EXPECT_TRUE(IsCreatedByProgram(session()));
    EXPECT_EQ(ValueOf(session(), "SELECT max(Version) FROM SchemaVersion").toInt(),
              SchemaMigrations().back().version);
    // A user added later gets the next number after the administrator's 0.
    EXPECT_EQ(
        ValueOf(session(), "INSERT INTO Users (Name, Act) VALUES (?, 1) RETURNING UID", {"clerk"}).toInt(),
        1);
}

TEST_P(NewDatabaseTest, IsNeverCreatedOverAnExistingDatabase) {
    EXPECT_THROW(CreateNewDatabase(session()), DatabaseError);
    EXPECT_EQ(ValueOf(session(), "SELECT count(*) FROM Users").toInt(), 1);
}

TEST_P(NewDatabaseTest, TextComparesWithoutRegardToCase) {
    InsertSampleDay(session());
    EXPECT_EQ(ValueOf(session(), "SELECT PID FROM Patients WHERE PName = ?", {"ALI KHAN"}).toInt(), 1);
    EXPECT_EQ(ValueOf(session(), "SELECT PID FROM Patients WHERE PName LIKE ?", {"ali%"}).toInt(), 1);
    EXPECT_EQ(ValueOf(session(), "SELECT count(*) FROM QPatientRecord WHERE PRNo = ? AND DName = ?",
                      {SampleVisit, "dr sara malik"})
                  .toInt(),
              1);
    Insert(session(), "TMain", {{"Code", "alp"}, {"Name", "alkaline phosphatase"}, {"POP", "C"}});
    EXPECT_EQ(ValueOf(session(), "SELECT Code FROM TMain ORDER BY Name").toString(), "alp");
    try {
        Insert(session(), "Stock", {{"Code", "p001"}, {"Name", "Duplicate"}});
        FAIL() << "an item code that differs only in case must be refused";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.conflict()) << error.description().toStdString();
    }
}

TEST_P(NewDatabaseTest, LinesGoWithTheirDocumentButBookedTestsKeepTheirCatalogueEntry) {
    InsertSampleDay(session());
    {
        // Keys are checked at commit: a save may write a line before its header.
        Transaction save(session());
        Insert(session(), "Invoice", {{"InvNo", 2}, {"SNO", 1}, {"Code", "P001"}, {"Qty", 1}});
        Insert(session(), "InvM", {{"InvNo", 2}, {"RNDT", "S2"}, {"PID", 1}});
        EXPECT_NO_THROW(save.commit());
    }
    session().Execute("DELETE FROM Lab WHERE InvNo = ?", {100});
    EXPECT_EQ(ValueOf(session(), "SELECT count(*) FROM LabTest WHERE InvNo = 100").toInt(), 0);
    EXPECT_EQ(ValueOf(session(), "SELECT count(*) FROM TestSpecimen WHERE InvNo = 100").toInt(), 0);

    Insert(session(), "Lab", {{"InvNo", 101}, {"PRNo", SampleVisit}});
    Insert(session(), "TestSpecimen", {{"InvNo", 101}, {"Code", "CBC"}, {"Specimen", "Blood"}});
    EXPECT_THROW(session().Execute("DELETE FROM TMain WHERE Code = ?", {"CBC"}), DatabaseError);
    EXPECT_EQ(ValueOf(session(), "SELECT count(*) FROM TDes WHERE CODE = 'CBC'").toInt(), 1);

    EXPECT_THROW(Insert(session(), "LabTest", {{"RnSNO", 1}, {"InvNo", 555}, {"Code", "CBC"}}),
                 DatabaseError);
}

MEDVALE_ON_BOTH_BACKENDS(NewDatabaseTest);

} // namespace
} // namespace medvale::test
