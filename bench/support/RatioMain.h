// A main() for benchmarks that compare an operation with the floor beneath it (the unavoidable
// data work of the step: most often the data server's calls the step makes, or the bare SQLite
// work beneath them).
//
// Name each pair "<Case>/Floor" and "<Case>/Server" (or any "<Case>/<Label>" against
// "<Case>/Floor"); after the usual report, one line per case prints the ratio of its real time
// per iteration to the floor's, and the goal it is held to. A case may stand on a second floor
// too, named "<Case>/Floor<What>", and on a yardstick, "<Case>/Yardstick<What>": work the step
// does not do (or does only part of) that gives its size a scale; each has its own goal keyed by
// that full name. The times compared are the medians of the repetitions (5 unless
// --benchmark_repetitions says otherwise), run interleaved, so that a change in the machine's
// load falls on a case and its floor alike. A case may also be held to a time limit in
// milliseconds (a step the user waits for at a click), printed beside its ratio, or alone when
// nothing stands beneath the case.
#pragma once

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;  // a case that failed has no time to compare
            const std::string name = run.run_name.str();
            repetitions_ = std::max(repetitions_, run.repetitions);
            unitsPerMs_[name] = 1e-3 * static_cast<double>(benchmark::GetTimeUnitMultiplier(run.time_unit));
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times_[name].push_back(run.GetAdjustedRealTime());  // per iteration, in the run's unit
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[name] = run.GetAdjustedRealTime();  // all that is reported with aggregates only
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios(const std::map<std::string, double>& goals, std::ostream& out = std::cout,
                     const std::map<std::string, double>& limitsMs = {}) const {
        const std::map<std::string, double> times = medianTimes();
        out << "\nRatios to the floor beneath each case (lower is better)";
        if (repetitions_ > 1) out << ", medians of " << repetitions_ << " repetitions";
        out << ":\n";
        for (const auto& [name, time] : times) {
            const size_t slash = name.find('/');
            if (slash == std::string::npos || isBase(name.substr(slash + 1))) continue;
            const std::string caseName = name.substr(0, slash);
            bool based = false;
            for (const auto& [floorName, floorTime] : times) {
                if (floorName.rfind(caseName + "/", 0) != 0 || !isBase(floorName.substr(slash + 1)) ||
                    floorTime <= 0)
                    continue;
                based = true;
                const std::string floorLabel = floorName.substr(slash + 1);
                const double ratio = time / floorTime;
                out << "  " << name << ": " << ratio << " x " << (floorLabel == "Floor" ? "floor" : floorLabel);
                const auto goal = goals.find(floorLabel == "Floor" ? caseName : floorName);
                if (goal != goals.end())
                    out << " (goal " << goal->second << ": " << (ratio <= goal->second ? "met" : "NOT met") << ")";
                printLimit(out, name, time, limitsMs, "; ");
                out << "\n";
            }
            // A step with a time limit and nothing beneath it: its time alone.
            if (!based && limitsMs.count(name)) {
                out << "  " << name;
                printLimit(out, name, time, limitsMs, ": ");
                out << "\n";
            }
        }
    }

private:
    void printLimit(std::ostream& out, const std::string& name, double time,
                    const std::map<std::string, double>& limitsMs, const char* before) const {
        const auto limit = limitsMs.find(name);
        if (limit == limitsMs.end()) return;
        const double ms = time / unitsPerMs_.at(name);
        out << before << ms << " ms (limit " << limit->second << " ms: " << (ms <= limit->second ? "met" : "NOT met")
            << ")";
    }

    // "Floor", a second floor of the same case such as "FloorPdfEngine", or a yardstick.
    static bool isBase(const std::string& label) {
        return label.rfind("Floor", 0) == 0 || label.rfind("Yardstick", 0) == 0;
    }

    static double median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const size_t middle = values.size() / 2;
        return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    }

    // Each benchmark's median time over its repetitions (its one time without repetitions).
    std::map<std::string, double> medianTimes() const {
        std::map<std::string, double> times = medians_;
        for (const auto& [name, runs] : times_) times.try_emplace(name, median(runs));
        return times;
    }

    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, double> medians_;
    std::map<std::string, double> unitsPerMs_;  // of each benchmark's time unit
    int64_t repetitions_ = 1;                  // the most any benchmark ran
};

// Puts the benchmark's files in /dev/shm, when there is one and TMPDIR does not say otherwise, so
// that the disk's sync time does not hide the program's own cost.
inline void filesInMemory() {
    if (!getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm")) setenv("TMPDIR", "/dev/shm", 1);
}

// Runs the registered benchmarks and prints the ratios against the given goals, and the times of
// the cases in `limitsMs` ("<Case>/<Label>") against their limits.
// The repetitions run interleaved, in a random order, and there are 5 of them unless the command
// line says how many (a flag given there still wins).
inline int runWithRatios(int argc, char** argv, const std::map<std::string, double>& goals,
                         const std::map<std::string, double>& limitsMs = {}) {
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    static char repetitions[] = "--benchmark_repetitions=5";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + 1, {interleaved, repetitions});
    args.push_back(nullptr);
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(goals, std::cout, limitsMs);
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchsupport
