#include "VolumeData.h"
#include "accounts/AccountsReports.h"
#include "core/Transaction.h"
#include "ui/report/ReportPreview.h"

#include <QApplication>
#include <QMdiArea>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <iostream>

// The time from "Supplier Balances" to its first preview page on screen: the query, the whole
// report laid out on pages and the first page drawn. The target is under 300 ms at 1,000 rows.

namespace {

void AddSuppliers(medvale::Session& session, int count) {
    session.Execute("DELETE FROM Supplier WHERE SID > 0");
    medvale::Transaction transaction(session);
    for (int sid = 1; sid <= count; ++sid)
        session.Execute("INSERT INTO Supplier (SID, Name, Address, Contact, Balance) VALUES (?, ?, ?, ?, ?)",
                        {sid, QString("Supplier %1").arg(sid), QString("%1 Market Street").arg(sid % 97),
                         QString("555-%1").arg(sid, 4, 10, QChar('0')),
                         QString("%1.%2").arg(sid * 37).arg(sid % 100)});
    transaction.commit();
}

void FirstPreviewPage(benchmark::State& state, medvale::Session* session) {
    AddSuppliers(*session, static_cast<int>(state.range(0)));
    QMdiArea workArea;
    for (auto _ : state) {
        medvale::ui::report::ReportPreview* preview =
            medvale::accounts::ShowSupplierBalances(*session, workArea);
        benchmark::DoNotOptimize(preview->pageImage().width());
        state.PauseTiming();
        // The preview this one replaced goes now, as it would between two clicks.
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    medvale::Session session("BENCH", medvale::BaseFolder(folder.path()));
    medvale::bench::OpenNewDatabase(session, medvale::bench::EmbeddedTarget(folder.path()));
    std::cout << "SQLite database ready" << std::endl;

    benchmark::RegisterBenchmark("SupplierBalances/FirstPreviewPage/SQLite", FirstPreviewPage, &session)
        ->Arg(1000)
        ->Arg(20000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
