#include "VolumeData.h"
#include "admin/AdministratorPassword.h"
#include "core/LocalFiles.h"
#include "core/Passwords.h"
#include "core/Settings.h"
#include "shell/LoginService.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <iostream>

// Logging in at a workstation on the embedded database of a clinic with ten years of visits: the
// whole login of the screen's service (the password check, the rights, the schema upgrade, the
// settings), the first login of a day (with the daily maintenance, on a database never analysed
// before), and the password check alone. The target is 500 ms for every login.
// MEDVALE_BENCH_VISITS sets the volume (200,000 by default).

namespace {

using medvale::Session;

constexpr int DefaultVisits = 200000;
const QString Password = "desk'pass 2026";

struct Desk {
    Session* session;
    medvale::LocalFiles* files;
};

medvale::shell::LoginForm Form() {
    return {.modeLabel = "Server",
            .dataServer = "LOCAL",
            .userNumber = "5",
            .userName = "Reception Desk",
            .password = Password,
            .clinicLabel = "CLINIC"};
}

void Login(benchmark::State& state, Desk desk, bool firstOfTheDay) {
    for (auto _ : state) {
        if (firstOfTheDay) {
            state.PauseTiming();
            const medvale::Settings settings(*desk.session);
            settings.write(medvale::cells::LastMaintenanceDate, QString("2000-01-01"));
            state.ResumeTiming();
        }
        medvale::shell::LoginService service(*desk.session, *desk.files, false);
        const auto result = service.login(Form());
        if (result.outcome != medvale::shell::LoginOutcome::LoggedIn) {
            state.SkipWithError("The login was refused.");
            break;
        }
    }
}

void CheckPassword(benchmark::State& state, const QString* hash) {
    for (auto _ : state)
        benchmark::DoNotOptimize(medvale::CheckPassword(*hash, Password, medvale::LegacyForm::PlainText));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const int visits = medvale::bench::BenchVisits(DefaultVisits);
    QTemporaryDir folder;
    const medvale::BaseFolder base(folder.path());
    Session session("BENCH", base);
    medvale::bench::OpenNewDatabase(session, medvale::bench::EmbeddedTarget(folder.path()));
    medvale::bench::GenerateVisits(session, visits);
    medvale::admin::SetAdministratorPassword(session, "bench-admin");
    const QString hash = medvale::HashPassword(Password);
    session.Execute("INSERT INTO Users (UID, Name, PW, Act) VALUES (5, 'Reception Desk', ?, 1)", {hash});
    medvale::LocalFiles files(base, "BENCH");
    std::cout << "SQLite database with " << visits << " visits ready" << std::endl;

    const Desk desk{&session, &files};
    benchmark::RegisterBenchmark("Login/first of the day", Login, desk, true)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("Login", Login, desk, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CheckPassword", CheckPassword, &hash)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
