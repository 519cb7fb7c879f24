#include "FloorRatios.h"
#include "FloorRows.h"
#include "VolumeData.h"
#include "reception/VisitRegistration.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <iostream>

// Saving a new visit at the reception with its OPD charges (the fee and a default charge posted to the
// patient accounts), on a database holding ten years of a clinic's visits: save() alone, and the whole
// desk cycle (Clear, choosing the consultant's fee, Save). Each runs beside its floor, the same rows
// written by plain prepared INSERTs in one transaction, in interleaved rounds; the ratio is printed at
// the end. MEDVALE_BENCH_VISITS sets the volume (200,000 by default), MEDVALE_BENCH_PG a PostgreSQL
// server to run on instead of the embedded database.

namespace {

using medvale::Session;

constexpr int DefaultVisits = 200000;
constexpr int Rounds = 3;
// A busy day; the next saves fall on the next day, so the Doctor # stays within a day's numbers.
constexpr int VisitsPerDay = 300;

// The reception's clock, one day further every VisitsPerDay saves.
class ReceptionDays : public medvale::Clock {
public:
    QDateTime now() const override {
        return QDateTime(medvale::bench::BenchToday.addDays(saves_ / VisitsPerDay), QTime(9, 0));
    }
    void saved() { ++saves_; }

private:
    int saves_ = 0;
};

medvale::reception::VisitRecord Typed(medvale::reception::VisitRecord record) {
    record.name = "BENCH PATIENT";
    record.departmentId = 1;
    record.consultantId = 1;
    return record;
}

bool Saved(benchmark::State& state, medvale::reception::VisitRegistration& registration,
           medvale::reception::VisitRecord& record) {
    const auto outcome = registration.save(record, [](const QString&, const QString&) { return true; });
    if (!outcome.done())
        state.SkipWithError(outcome.notice.text.toStdString().c_str());
    return outcome.done();
}

void SaveVisit(benchmark::State& state, Session* session, ReceptionDays* days) {
    medvale::reception::VisitRegistration registration(*session);
    for (auto _ : state) {
        state.PauseTiming();
        medvale::reception::VisitRecord record = Typed(registration.clear());
        registration.charges().applyFee(medvale::Money::fromWhole(500));
        state.ResumeTiming();
        if (!Saved(state, registration, record))
            break;
        days->saved();
    }
}

void DeskCycle(benchmark::State& state, Session* session, ReceptionDays* days) {
    medvale::reception::VisitRegistration registration(*session);
    for (auto _ : state) {
        medvale::reception::VisitRecord record = Typed(registration.clear());
        registration.charges().applyFee(medvale::Money::fromWhole(500));
        if (!Saved(state, registration, record))
            break;
        days->saved();
    }
}

void SaveFloor(benchmark::State& state, medvale::bench::FloorRows* floor, bool withWorkLines) {
    for (auto _ : state)
        floor->save(withWorkLines);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const int visits = medvale::bench::BenchVisits(DefaultVisits);
    QTemporaryDir folder;
    const medvale::ConnectionSpec target = medvale::bench::BenchTarget(folder.path());
    auto days = std::make_shared<ReceptionDays>();
    int status = 0;
    {
        Session session("BENCH", medvale::BaseFolder(folder.path()), days);
        medvale::bench::OpenNewDatabase(session, target);
        medvale::bench::GenerateVisits(session, visits);
        session.Execute("INSERT INTO SubAccounts (ACCTID, SNO, ExpName, Amount, LDef)"
                        " VALUES (3, 1, 'File charges', 50, 1)");
        session.values().currentUserId = 0;
        session.values().currentRights = medvale::RightsMatrix::all();
        const std::string backend = medvale::BackendName(target.backend).toStdString();
        std::cout << backend << " database with " << visits << " visits ready" << std::endl;

        medvale::bench::FloorRows floor(session, "F");
        for (int round = 1; round <= Rounds; ++round) {
            const std::string suffix = "/" + backend + "/round " + std::to_string(round);
            benchmark::RegisterBenchmark(("SaveFloor" + suffix).c_str(), SaveFloor, &floor, false)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("SaveVisit" + suffix).c_str(), SaveVisit, &session, days.get())
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("DeskCycleFloor" + suffix).c_str(), SaveFloor, &floor, true)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("DeskCycle" + suffix).c_str(), DeskCycle, &session, days.get())
                ->Unit(benchmark::kMillisecond);
        }
        medvale::bench::FloorRatios ratios({{"SaveVisit", "SaveFloor"}, {"DeskCycle", "DeskCycleFloor"}});
        benchmark::RunSpecifiedBenchmarks(&ratios);
        benchmark::Shutdown();
        status = ratios.failed() ? 1 : 0;
    }
    medvale::bench::DropBenchDatabase(target);
    return status;
}
