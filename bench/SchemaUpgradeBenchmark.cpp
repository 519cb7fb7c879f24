/*
 * Fills an embedded database with 100,000 visits and upgrades it once, so it starts up to date.
 * Then it registers one Google Benchmark case that repeatedly calls UpgradeSchema on that same
 * session, timed in milliseconds.
 */
#include "VolumeData.h"
#include "database/SchemaUpgrade.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <iostream>

// The upgrade that runs at every login, on an up-to-date embedded database with 100,000 visits.
// The target is well under 50 ms per run.

namespace {

constexpr int Visits = 100000;

void UpgradeUpToDateDatabase(benchmark::State& state, medvale::Session* session) {
    for (auto _ : state) {
        // The same session is reused, so every iteration meets the already upgraded database.
        const auto outcome = medvale::schema::UpgradeSchema(*session, true);
        // An incomplete upgrade ends the case, with its failures joined by "; " as the error text.
        if (!outcome.complete()) {
            state.SkipWithError(outcome.failures.join("; ").toStdString().c_str());
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    medvale::Session session("BENCH", medvale::BaseFolder(folder.path()));
    medvale::bench::OpenNewDatabase(session, medvale::bench::EmbeddedTarget(folder.path()));
    medvale::bench::GenerateVisits(session, Visits);
    // Its outcome is not checked here; this run only brings the database to the state the timed
    // runs start from.
    medvale::schema::UpgradeSchema(session, true);
    std::cout << "SQLite database with " << Visits << " visits ready" << std::endl;

    benchmark::RegisterBenchmark("UpgradeSchema/SQLite/100000 visits", UpgradeUpToDateDatabase, &session)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
