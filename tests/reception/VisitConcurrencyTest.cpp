/*
 * Starts four reception worker processes that each register 200 visits in one database at the same
 * time, then checks PHistory and Patients. The 800 visits must have distinct MR numbers counting
 * from 1 to 800, distinct doctor tokens per day, a new patient each, and each must still point to
 * the patient its own desk wrote.
 */
#include "ReceptionTest.h"

#include "support/WorkerRun.h"

namespace medvale::test {
namespace {

class VisitConcurrencyTest : public ReceptionTest {};

// Four reception desks (processes) register 200 visits each at the same moment.
TEST_P(VisitConcurrencyTest, FourDesksNeverShareAnMrNumberOrADoctorTokenNorOverwriteARow) {
    constexpr int Desks = 4;
    constexpr int Visits = 200;
    constexpr int Total = Desks * Visits;
    addDepartment(1, "GENERAL");
    addConsultant(1, "DR ONE", 1);

    RunWorkers(VISIT_WORKER, databaseSpec(), Desks, Visits, 300000);

    QSqlQuery visits =
        session().Execute("SELECT count(*), count(DISTINCT PRNo), min(PRNo), max(PRNo), count(DISTINCT PID),"
                          " sum(CASE WHEN MSNO = CAST(substr(PRNo, 8, 5) AS INTEGER) THEN 1 ELSE 0 END),"
                          " min(DSNo), max(DSNo) FROM PHistory");
    ASSERT_TRUE(visits.next());
    EXPECT_EQ(visits.value(0).toInt(), Total);
    EXPECT_EQ(visits.value(1).toInt(), Total) << "distinct MR numbers";
    EXPECT_EQ(visits.value(2).toString(), "202612-00001");
    EXPECT_EQ(visits.value(3).toString(), "202612-00800");
    EXPECT_EQ(visits.value(4).toInt(), Total) << "every visit has its own new patient";
    EXPECT_EQ(visits.value(5).toInt(), Total) << "MSNO is the counter of the MR number";
    EXPECT_EQ(visits.value(6).toInt(), 1);
    EXPECT_EQ(visits.value(7).toInt(), Total) << "no doctor token given twice on the day";
    // 800 distinct date and token pairs, with the tokens running from 1 to 800.
    EXPECT_EQ(CountRecords(session(), "(SELECT DISTINCT RgDate, DSNo FROM PHistory) tokens", {}), Total);
    EXPECT_EQ(CountRecords(session(), "Patients", {}), Total);
    // The patient name is compared with the visit's Remarks, so a visit linked to another desk's
    // patient lowers this count.
    EXPECT_EQ(CountRecords(session(), "PHistory INNER JOIN Patients ON PHistory.PID = Patients.PID",
                           "Patients.PName = PHistory.Remarks"),
              Total)
        << "each visit still belongs to the patient its desk wrote";
    // Patient names carry their desk's workstation number, so each desk must have written exactly
    // 200 patients.
    for (int i = 1; i <= Desks; ++i)
        EXPECT_EQ(CountRecords(session(), "Patients", "PName LIKE ?", {QString("WS-%1 PATIENT %").arg(i)}),
                  Visits);
}

MEDVALE_ON_BOTH_BACKENDS(VisitConcurrencyTest);

} // namespace
} // namespace medvale::test
