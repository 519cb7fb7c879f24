/*
 * Extends Google Benchmark's console reporter: runs print as usual, each run's time is also added
 * to a total keyed by its name up to the first slash, and Finalize prints each configured
 * operation's mean time beside its floor's, with their ratio.
 */
#include "FloorRatios.h"

#include <cstdio>

namespace medvale::bench {

FloorRatios::FloorRatios(std::vector<std::pair<std::string, std::string>> pairs)
    : pairs_(std::move(pairs)) {}

void FloorRatios::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) {
            failed_ = true;
            continue;
        }
        const std::string name = run.benchmark_name();
        // "SaveVisit/SQLite/round 2" counts under "SaveVisit"; a name with no slash keeps its
        // whole text, since find then gives npos.
        Total& total = totals_[name.substr(0, name.find('/'))];
        total.milliseconds +=
            run.GetAdjustedRealTime() * 1000.0 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ++total.rounds;
    }
}

void FloorRatios::Finalize() {
    ConsoleReporter::Finalize();
    for (const auto& [operation, floor] : pairs_) {
        const Total& measured = totals_[operation];
        const Total& base = totals_[floor];
        // A pair is skipped when either side has no successful run, which also keeps the divisions
        // below off zero.
        if (measured.rounds == 0 || base.rounds == 0)
            continue;
        const double ms = measured.milliseconds / measured.rounds;
        const double floorMs = base.milliseconds / base.rounds;
        std::printf("%-12s %8.3f ms   floor %8.3f ms   ratio %5.2fx\n", operation.c_str(), ms, floorMs,
                    ms / floorMs);
    }
}

} // namespace medvale::bench
