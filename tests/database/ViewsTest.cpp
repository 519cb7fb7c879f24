/*
 * Checks the schema's views against one day of sample records. Every view must answer a SELECT,
 * and chosen views must return the patient, doctor, department, lab, stock and account values
 * expected for that day. The fixture inserts the sample day after the base database setup. Each
 * test only reads views, except the sale test, which rewrites one invoice time to see how the sale
 * view treats it.
 */
#include "database/Views.h"
#include "SampleRecords.h"
#include "support/DatabaseTest.h"

#include <QSqlRecord>

namespace medvale::test {
namespace {

using namespace medvale::schema;

class ViewsTest : public DatabaseTest {
protected:
    // The sample day goes in only when the base setup neither skipped the test nor failed fatally;
    // every test below reads those rows.
    void SetUp() override {
        DatabaseTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            InsertSampleDay(session());
    }
};

TEST_P(ViewsTest, EveryViewAnswersASelect) {
    for (const View& view : SchemaViews()) {
        QSqlQuery query = session().Execute("SELECT * FROM " + view.name);
        // Each view must expose at least one column. On the sample day every view has rows except
        // QPatBedInfo, which must come back empty.
        EXPECT_GT(query.record().count(), 0) << view.name.toStdString();
        const bool hasRows = query.next();
        EXPECT_EQ(hasRows, view.name != "QPatBedInfo") << view.name.toStdString();
    }
}

TEST_P(ViewsTest, VisitAndLabBillCarryPatientDoctorAndDepartment) {
    QSqlQuery visit = session().Execute(
        "SELECT PName, CNIC, DepName, DName, Fee, RgDate, Age FROM QPatientRecord WHERE PRNo = ?",
        {SampleVisit});
    // ASSERT rather than EXPECT, because reading values with no current row would make every check
    // below meaningless.
    ASSERT_TRUE(visit.next());
    EXPECT_EQ(visit.value(0).toString(), "Ali Khan");
    EXPECT_EQ(visit.value(1).toString(), "35202-1234567-1");
    EXPECT_EQ(visit.value(2).toString(), "Medicine");
    EXPECT_EQ(visit.value(3).toString(), "Dr Sara Malik");
    EXPECT_DOUBLE_EQ(visit.value(4).toDouble(), 500.0);
    EXPECT_EQ(visit.value(5).toDate(), QDate(2026, 12, 13));
    EXPECT_EQ(visit.value(6).toString(), "30");

    QSqlQuery bill =
        session().Execute("SELECT PName, DName, Specimen, STime, BillT FROM QLabMain WHERE InvNo = ?", {100});
    ASSERT_TRUE(bill.next());
    EXPECT_EQ(bill.value(0).toString(), "Ali Khan");
    EXPECT_EQ(bill.value(1).toString(), "Dr Sara Malik");
    EXPECT_EQ(bill.value(2).toString(), "Blood");
    EXPECT_EQ(bill.value(3).toString(), "00:00:00");
    EXPECT_DOUBLE_EQ(bill.value(4).toDouble(), 300.0);
    // Invoice 100 must give exactly one bill row, so the joins behind the view must not duplicate
    // it.
    EXPECT_FALSE(bill.next());
}

TEST_P(ViewsTest, CombinedReportLinesJoinTheCatalogueTexts) {
    QSqlQuery line = session().Execute(
        "SELECT HeadName, NAME, HEADING, DES, Result, UNIT, Range, POP FROM QJointRep WHERE Invno = ?",
        {100});
    ASSERT_TRUE(line.next());
    const QStringList expected{"Haematology", "Blood count", "Blood", "Haemoglobin",
                               "13.5",        "g/dl",        "12-16", "A"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(line.value(i).toString(), expected[i]);
    // Only one report line is expected, so the catalogue joins must not multiply the single sample
    // result.
    EXPECT_FALSE(line.next());
}

TEST_P(ViewsTest, SaleViewNegatesReturnsAndJoinsDateAndTime) {
    QSqlQuery lines =
        session().Execute("SELECT SType, Typ, Qty1, Net1, Prof1, TM, PName, CMP FROM StockSale2 ORDER BY TM");
    ASSERT_TRUE(lines.next());
    EXPECT_EQ(lines.value(0).toString(), "S");
    EXPECT_EQ(lines.value(1).toInt(), 1);
    EXPECT_EQ(lines.value(2).toInt(), 2);
    EXPECT_DOUBLE_EQ(lines.value(3).toDouble(), 40.0);
    EXPECT_EQ(lines.value(5).toDateTime(), QDateTime(QDate(2026, 12, 13), QTime(10, 15)));
    EXPECT_EQ(lines.value(6).toString(), "Ali Khan");
    EXPECT_EQ(lines.value(7).toInt(), 1);
    ASSERT_TRUE(lines.next());
    // The return row comes back negated: one piece back is -1, its net -20.00 and its profit
    // -4.00, so sums over the view net sales against returns.
    EXPECT_EQ(lines.value(0).toString(), "R");
    EXPECT_EQ(lines.value(1).toInt(), 2);
    EXPECT_EQ(lines.value(2).toInt(), -1);
    EXPECT_DOUBLE_EQ(lines.value(3).toDouble(), -20.0);
    EXPECT_DOUBLE_EQ(lines.value(4).toDouble(), -4.0);
    EXPECT_EQ(lines.value(5).toDateTime(), QDateTime(QDate(2026, 12, 13), QTime(11, 0)));
    EXPECT_FALSE(lines.next());

    // A time that is not a time of day leaves the date alone rather than failing the report.
    session().Execute("UPDATE InvM SET InvTime = ? WHERE InvNo = 1", {"later"});
    QSqlQuery odd = session().Execute("SELECT TM FROM StockSale2 WHERE SType = 'S'");
    ASSERT_TRUE(odd.next());
    EXPECT_EQ(odd.value(0).toDateTime(), QDateTime(QDate(2026, 12, 13), QTime(0, 0)));
}

TEST_P(ViewsTest, MonthlyChartExpiryAndAccountViews) {
    QSqlQuery chart = session().Execute("SELECT MNT, Details, NMBR FROM ChrtSplD");
    ASSERT_TRUE(chart.next());
    // MNT is the month name and year, so the sample day falls in the single month row Dec-2026.
    EXPECT_EQ(chart.value(0).toString(), "Dec-2026");
    EXPECT_EQ(chart.value(1).toString(), "X-Ray chest");
    EXPECT_EQ(chart.value(2).toInt(), 1);
    EXPECT_FALSE(chart.next());

    QSqlQuery expiring =
        session().Execute("SELECT CmpName, Name, Batch FROM QExpiryM WHERE ExpDate <= ? AND Qty + Units > 0",
                          {QDate(2027, 2, 1)});
    ASSERT_TRUE(expiring.next());
    EXPECT_EQ(expiring.value(0).toString(), "Acme Pharma");
    EXPECT_EQ(expiring.value(1).toString(), "Paracetamol");
    EXPECT_EQ(expiring.value(2).toString(), "B1");
    // The sample batch expires after 30 Jan 2027 and no later than 1 Feb 2027: the first cut-off
    // finds it and this one finds nothing.
    EXPECT_EQ(
        ValueOf(session(), "SELECT count(*) FROM QExpiryM WHERE ExpDate <= ?", {QDate(2027, 1, 30)}).toInt(),
        0);

    // The patient account view holds 2 units in all for the sample visit.
    EXPECT_EQ(ValueOf(session(), "SELECT sum(Qty) FROM QDocPatAcc WHERE PRNO = ?", {SampleVisit}).toInt(), 2);
}

MEDVALE_ON_BOTH_BACKENDS(ViewsTest);

} // namespace
} // namespace medvale::test
