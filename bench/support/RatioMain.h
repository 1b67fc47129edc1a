// A main() for benchmarks that compare an operation with its bare SQLite floor.
//
// Name each pair "<Case>/Floor" and "<Case>/Server" (or any "<Case>/<Label>" against
// "<Case>/Floor"); after the usual report, one line per case prints the ratio of its mean real
// time to the floor's, and the goal it is held to.
#pragma once

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds_[run.benchmark_name()] =
                    run.GetAdjustedRealTime();  // per iteration, in the run's unit
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios(const std::map<std::string, double>& goals) const {
        std::cout << "\nRatios to the bare SQLite floor (lower is better):\n";
        for (const auto& [name, time] : seconds_) {
            const size_t slash = name.find('/');
            if (slash == std::string::npos || name.substr(slash + 1) == "Floor") continue;
            const std::string caseName = name.substr(0, slash);
            const auto floor = seconds_.find(caseName + "/Floor");
            if (floor == seconds_.end() || floor->second <= 0) continue;
            const double ratio = time / floor->second;
            std::cout << "  " << name << ": " << ratio << " x floor";
            const auto goal = goals.find(caseName);
            if (goal != goals.end())
                std::cout << " (goal " << goal->second << ": "
                          << (ratio <= goal->second ? "met" : "NOT met") << ")";
            std::cout << "\n";
        }
    }

private:
    std::map<std::string, double> seconds_;
};

// Runs the registered benchmarks and prints the ratios against the given goals.
inline int runWithRatios(int argc, char** argv, const std::map<std::string, double>& goals) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(goals);
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchsupport
