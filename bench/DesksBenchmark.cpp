#include "FloorRows.h"
#include "VolumeData.h"
#include "reception/VisitRegistration.h"
#include "support/FakeClock.h"
#include "support/WorkerProcess.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

// Four reception desks (processes) registering visits at once, on a database holding ten years of a
// clinic's visits, beside the floor: four processes writing the same rows by plain prepared INSERTs,
// one transaction per visit. Prints both rates and the MR numbers and Doctor #s given twice.
// MEDVALE_BENCH_VISITS sets the volume (200,000 by default), MEDVALE_BENCH_DESK_VISITS the visits of
// each desk (200), MEDVALE_BENCH_PG a PostgreSQL server to run on instead of the embedded database.
// The program starts itself once per desk, with MEDVALE_DESK_MODE set to "desk" or "floor".

namespace {

using medvale::Session;

constexpr int DefaultVisits = 200000;
constexpr int DefaultDeskVisits = 200;
constexpr int Desks = 4;
constexpr int TimeoutMs = 30 * 60 * 1000;

// One desk: Clear, the consultant's fee, Save, `count` times.
void RegisterVisits(Session& session, int count) {
    session.values().currentUserId = 0;
    session.values().currentRights = medvale::RightsMatrix::all();
    medvale::reception::VisitRegistration registration(session);
    for (int i = 0; i < count; ++i) {
        medvale::reception::VisitRecord record = registration.clear();
        record.name = "DESK PATIENT";
        record.departmentId = 1;
        record.consultantId = 1;
        registration.charges().applyFee(medvale::Money::fromWhole(500));
        const auto outcome = registration.save(record, [](const QString&, const QString&) { return true; });
        if (!outcome.done())
            throw medvale::DatabaseError(medvale::DatabaseError::Kind::Statement, outcome.notice.text);
    }
}

int RunDesk(int argc, char** argv, const QString& mode) {
    auto clock =
        std::make_shared<medvale::test::FakeClock>(QDateTime(medvale::bench::BenchToday, QTime(9, 0)));
    return medvale::test::RunWorker(
        argc, argv,
        [&mode](Session& session, const QString& workstation, int count) {
            if (mode == "floor") {
                medvale::bench::FloorRows floor(session, workstation + "-");
                for (int i = 0; i < count; ++i)
                    floor.save(true);
            } else {
                RegisterVisits(session, count);
            }
        },
        clock);
}

// Starts the desks at once and returns their visits per second.
double DesksRate(const QString& mode, const medvale::ConnectionSpec& target, int deskVisits) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("MEDVALE_WORKER_PASSWORD", target.password);
    environment.insert("MEDVALE_DESK_MODE", mode);
    std::vector<std::unique_ptr<QProcess>> desks;
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= Desks; ++i) {
        auto desk = std::make_unique<QProcess>();
        desk->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        desk->setProcessEnvironment(environment);
        desk->start(QCoreApplication::applicationFilePath(),
                    medvale::test::WorkerDatabaseArguments(target)
                        << QString("%1%2").arg(mode.left(1).toUpper()).arg(i) << QString::number(deskVisits));
        desks.push_back(std::move(desk));
    }
    bool failed = false;
    for (auto& desk : desks)
        failed |= !desk->waitForFinished(TimeoutMs) || desk->exitStatus() != QProcess::NormalExit ||
                  desk->exitCode() != 0;
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    if (failed)
        throw medvale::DatabaseError(medvale::DatabaseError::Kind::Statement,
                                     "A " + mode + " process failed.");
    return Desks * deskVisits / seconds;
}

// Numbers the desks' visits of BenchToday hold more than once.
qint64 GivenTwice(Session& session, const QString& column) {
    medvale::Rows rows =
        session.Run("SELECT count(*) - count(DISTINCT " + column + ") FROM PHistory WHERE RgDate = ?",
                    {medvale::bench::BenchToday});
    return rows.next() ? rows.value(0).toLongLong() : -1;
}

} // namespace

int main(int argc, char** argv) {
    const QString mode = qEnvironmentVariable("MEDVALE_DESK_MODE");
    if (!mode.isEmpty())
        return RunDesk(argc, argv, mode);

    QCoreApplication app(argc, argv);
    const int visits = medvale::bench::BenchVisits(DefaultVisits);
    bool ok = false;
    const int deskVisits = qEnvironmentVariableIntValue("MEDVALE_BENCH_DESK_VISITS", &ok);
    QTemporaryDir folder;
    medvale::ConnectionSpec target = medvale::bench::BenchTarget(folder.path());
    {
        Session session("BENCH", medvale::BaseFolder(folder.path()));
        medvale::bench::OpenNewDatabase(session, target);
        medvale::bench::GenerateVisits(session, visits);
        session.Execute("INSERT INTO SubAccounts (ACCTID, SNO, ExpName, Amount, LDef)"
                        " VALUES (3, 1, 'File charges', 50, 1)");
    }
    target.createIfMissing = false;
    const int each = ok && deskVisits > 0 ? deskVisits : DefaultDeskVisits;
    const double floorRate = DesksRate("floor", target, each);
    const double deskRate = DesksRate("desk", target, each);
    Session session("BENCH", medvale::BaseFolder(folder.path()));
    session.open(target);
    std::printf("%s, %d visits, %d desks x %d visits\n", qPrintable(medvale::BackendName(target.backend)),
                visits, Desks, each);
    std::printf("desks %8.1f visits/s   floor %8.1f visits/s   ratio %5.2fx\n", deskRate, floorRate,
                deskRate / floorRate);
    std::printf("MR numbers given twice: %lld, Doctor #s given twice: %lld\n", GivenTwice(session, "PRNo"),
                GivenTwice(session, "DSNo"));
    session.close();
    medvale::bench::DropBenchDatabase(target);
    return 0;
}
