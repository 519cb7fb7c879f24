#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace medvale::bench {

// Prints the runs as the console does, then each operation's time as a multiple of its floor's. A run
// named "Operation/anything/round N" counts towards "Operation"; the rounds of one operation are
// averaged.
class FloorRatios : public benchmark::ConsoleReporter {
public:
    // Pairs of (operation, its floor).
    explicit FloorRatios(std::vector<std::pair<std::string, std::string>> pairs);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;
    // A run ended with an error.
    bool failed() const { return failed_; }

private:
    struct Total {
        double milliseconds = 0;
        int rounds = 0;
    };

    std::vector<std::pair<std::string, std::string>> pairs_;
    std::map<std::string, Total> totals_;
    bool failed_ = false;
};

} // namespace medvale::bench
