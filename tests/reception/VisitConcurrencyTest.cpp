#include "ReceptionTest.h"

#include <QProcess>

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

    const ConnectionSpec& spec = databaseSpec();
    std::vector<std::unique_ptr<QProcess>> desks;
    for (int i = 1; i <= Desks; ++i) {
        auto desk = std::make_unique<QProcess>();
        desk->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args;
        if (spec.backend == Backend::Sqlite) {
            args << "sqlite" << spec.sqlitePath;
        } else {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("MEDVALE_WORKER_PASSWORD", spec.password);
            desk->setProcessEnvironment(env);
            args << "postgres" << spec.host << QString::number(spec.port) << spec.database << spec.user;
        }
        desk->start(VISIT_WORKER, args << QString("WS-%1").arg(i) << QString::number(Visits));
        desks.push_back(std::move(desk));
    }
    for (auto& desk : desks) {
        ASSERT_TRUE(desk->waitForFinished(300000));
        EXPECT_EQ(desk->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(desk->exitCode(), 0);
    }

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
    EXPECT_EQ(CountRecords(session(), "(SELECT DISTINCT RgDate, DSNo FROM PHistory) tokens", {}), Total);
    EXPECT_EQ(CountRecords(session(), "Patients", {}), Total);
    EXPECT_EQ(CountRecords(session(), "PHistory INNER JOIN Patients ON PHistory.PID = Patients.PID",
                           "Patients.PName = PHistory.Remarks"),
              Total)
        << "each visit still belongs to the patient its desk wrote";
    for (int i = 1; i <= Desks; ++i)
        EXPECT_EQ(CountRecords(session(), "Patients", "PName LIKE ?", {QString("WS-%1 PATIENT %").arg(i)}),
                  Visits);
}

MEDVALE_ON_BOTH_BACKENDS(VisitConcurrencyTest);

} // namespace
} // namespace medvale::test
