#include "VolumeData.h"
#include "reception/VisitRegistration.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <iostream>

// Saving a new visit at the reception with its OPD charges (the fee and a default charge posted to
// the patient accounts, one transaction), on an embedded database that already holds 100,000 visits
// and their charges. The target is well under 50 ms per save.

namespace {

constexpr int Visits = 100000;
// A clinic's busy day; the next saves fall on the next day.
constexpr int VisitsPerDay = 300;

// The reception's clock, one day further every VisitsPerDay saves.
class ReceptionDays : public medvale::Clock {
public:
    QDateTime now() const override {
        return QDateTime(QDate(2026, 12, 1).addDays(saves_ / VisitsPerDay), QTime(9, 0));
    }
    void saved() { ++saves_; }

private:
    int saves_ = 0;
};

void SaveVisit(benchmark::State& state, medvale::Session* session, ReceptionDays* days) {
    medvale::reception::VisitRegistration registration(*session);
    for (auto _ : state) {
        medvale::reception::VisitRecord record = registration.clear();
        record.name = "BENCH PATIENT";
        record.departmentId = 1;
        record.consultantId = 1;
        registration.charges().applyFee(medvale::Money::fromWhole(500));
        const auto outcome = registration.save(record, [](const QString&, const QString&) { return true; });
        if (!outcome.done()) {
            state.SkipWithError(outcome.notice.text.toStdString().c_str());
            break;
        }
        days->saved();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    auto days = std::make_shared<ReceptionDays>();
    medvale::Session session("BENCH", medvale::BaseFolder(folder.path()), days);
    medvale::bench::OpenNewDatabase(session, folder.path());
    medvale::bench::GenerateVisits(session, Visits);
    session.Execute(
        "INSERT INTO SubAccounts (ACCTID, SNO, ExpName, Amount, LDef) VALUES (3, 1, 'File charges', 50, 1)");
    session.values().currentUserId = 0;
    session.values().currentRights = medvale::RightsMatrix::all();
    std::cout << "SQLite database with " << Visits << " visits ready" << std::endl;

    benchmark::RegisterBenchmark("SaveVisit/SQLite/100000 visits", SaveVisit, &session, days.get())
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
