// A main() for benchmarks that compare an operation with its bare SQLite floor.
//
// Name each pair "<Case>/Floor" and "<Case>/Server" (or any "<Case>/<Label>" against
// "<Case>/Floor"); after the usual report, one line per case prints the ratio of its real time
// to the floor's (the medians when the cases were repeated, --benchmark_repetitions=N), the goal
// it is held to, and, for a case with a time limit, its time against that limit.
#pragma once

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace benchsupport {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Per iteration, in milliseconds; a median replaces the single runs it sums up.
            const double ms = run.GetAdjustedRealTime() * msPer(run.time_unit);
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !medians_.count(run.run_name.str()))
                seconds_[run.run_name.str()] = ms;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                seconds_[run.run_name.str()] = ms;
                medians_.insert(run.run_name.str());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios(const std::map<std::string, double>& goals,
                     const std::map<std::string, double>& limitsMs = {}) const {
        std::cout << "\nRatios to the floor (lower is better):\n";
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
            const auto limit = limitsMs.find(name);
            if (limit != limitsMs.end())
                std::cout << "; " << time << " ms (limit " << limit->second << " ms: "
                          << (time <= limit->second ? "met" : "NOT met") << ")";
            std::cout << "\n";
        }
    }

private:
    static double msPer(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond: return 1e-6;
            case benchmark::kMicrosecond: return 1e-3;
            case benchmark::kMillisecond: return 1.0;
            case benchmark::kSecond: return 1e3;
        }
        return 1.0;
    }

    std::map<std::string, double> seconds_;  // milliseconds
    std::set<std::string> medians_;
};

// Runs the registered benchmarks and prints the ratios against the given goals.
// `limitsMs`: the longest time in milliseconds that a case ("<Case>/<Label>") may take.
inline int runWithRatios(int argc, char** argv, const std::map<std::string, double>& goals,
                         const std::map<std::string, double>& limitsMs = {}) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(goals, limitsMs);
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchsupport
