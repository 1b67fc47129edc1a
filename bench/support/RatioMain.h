// A main() for benchmarks that compare an operation with the floor beneath it (the unavoidable
// data work of the step: most often the data server's calls the step makes, or the bare SQLite
// work beneath them).
//
// Name each pair "<Case>/Floor" and "<Case>/Server" (or any "<Case>/<Label>" against
// "<Case>/Floor"); after the usual report, one line per case prints the ratio of its real time
// per iteration to the floor's, and the goal it is held to. A case may stand on a second floor
// too, named "<Case>/Floor<What>", and on a yardstick, "<Case>/Yardstick<What>": work the step
// does not do (or does only part of) that gives its size a scale; each has its own goal keyed by
// that full name. The repetitions (5 unless --benchmark_repetitions says otherwise) run
// interleaved, so that a change in the machine's load falls on a case and its floor alike; each
// repetition of a case is paired with the same repetition of its floor, and the ratio shown is
// the median of those paired ratios. A case may also be held to a time limit in milliseconds (a
// step the user waits for at a click), its median time printed beside its ratio, or alone when
// nothing stands beneath the case. A case that failed, or whose floor failed, has no ratio: it is
// printed as not met, and the program exits with 1 when any goal or limit is not met.
#pragma once

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace benchsupport {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            Measured& measured = measured_[name];
            if (run.error_occurred) {  // a case that failed has no time to compare
                if (measured.failure.empty()) measured.failure = run.error_message.empty() ? "an error" : run.error_message;
                continue;
            }
            repetitions_ = std::max(repetitions_, run.repetitions);
            measured.unitsPerMs = 1e-3 * static_cast<double>(benchmark::GetTimeUnitMultiplier(run.time_unit));
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                measured.times.push_back(run.GetAdjustedRealTime());  // per iteration, in the run's unit
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                measured.median = run.GetAdjustedRealTime();  // all that is reported with aggregates only
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints the ratios, and the times held to a limit; false when a goal or a limit is not met or
    // a case or what it stands on failed.
    bool printRatios(const std::map<std::string, double>& goals, std::ostream& out = std::cout,
                     const std::map<std::string, double>& limitsMs = {}) const {
        out << "\nRatios to the floor beneath each case (lower is better)";
        if (repetitions_ > 1) out << ", medians of the ratios of " << repetitions_ << " paired repetitions";
        out << ":\n";
        bool allMet = true;
        for (const auto& [name, measured] : measured_) {
            const size_t slash = name.find('/');
            if (slash == std::string::npos || isBase(name.substr(slash + 1))) continue;
            if (!measured.failure.empty()) {
                out << "  " << name << ": failed (" << measured.failure << "): NOT met\n";
                allMet = false;
                continue;
            }
            bool based = false;
            for (const auto& [baseName, base] : measured_) {
                if (baseName.rfind(name.substr(0, slash + 1), 0) != 0 || !isBase(baseName.substr(slash + 1))) continue;
                based = true;
                allMet = printRatio(out, name, measured, baseName, base, goals, limitsMs) && allMet;
            }
            // A step with a time limit and nothing beneath it: its time alone.
            if (!based && limitsMs.count(name)) {
                out << "  " << name;
                allMet = printLimit(out, name, measured, limitsMs, ": ") && allMet;
                out << "\n";
            }
        }
        return allMet;
    }

private:
    // What was reported of one benchmark.
    struct Measured {
        std::vector<double> times;    // of each repetition in turn, per iteration
        std::optional<double> median;  // when only the aggregates were reported
        double unitsPerMs = 1;         // of its time unit
        std::string failure;           // the error of a repetition that failed
    };

    // One line: the case against one floor or yardstick, with its goal and the case's limit.
    static bool printRatio(std::ostream& out, const std::string& name, const Measured& measured,
                           const std::string& baseName, const Measured& base,
                           const std::map<std::string, double>& goals, const std::map<std::string, double>& limitsMs) {
        const std::string caseName = name.substr(0, name.find('/'));
        const std::string baseLabel = baseName.substr(caseName.size() + 1);
        const std::string shownLabel = baseLabel == "Floor" ? "floor" : baseLabel;
        out << "  " << name << ": ";
        const std::optional<double> ratio = pairedRatio(measured, base);
        const auto goal = goals.find(baseLabel == "Floor" ? caseName : baseName);
        bool met = true;
        if (!base.failure.empty()) {
            out << "no ratio, the " << shownLabel << " failed (" << base.failure << "): NOT met";
            met = false;
        } else if (!ratio) {
            out << "no ratio, the " << shownLabel << " has no time: NOT met";
            met = false;
        } else {
            out << *ratio << " x " << shownLabel;
            if (goal != goals.end()) {
                met = *ratio <= goal->second;
                out << " (goal " << goal->second << ": " << (met ? "met" : "NOT met") << ")";
            }
        }
        met = printLimit(out, name, measured, limitsMs, "; ") && met;
        out << "\n";
        return met;
    }

    // The median of the ratios of the case's repetitions to its base's, the first with the first
    // and so on; the ratio of their medians when only the aggregates were reported.
    static std::optional<double> pairedRatio(const Measured& measured, const Measured& base) {
        std::vector<double> ratios;
        for (size_t i = 0; i < std::min(measured.times.size(), base.times.size()); ++i)
            if (base.times[i] > 0) ratios.push_back(measured.times[i] / base.times[i]);
        if (!ratios.empty()) return median(ratios);
        if (measured.median && base.median && *base.median > 0) return *measured.median / *base.median;
        return std::nullopt;
    }

    // The case's median time against its limit in milliseconds, when it has one; false when missed.
    static bool printLimit(std::ostream& out, const std::string& name, const Measured& measured,
                           const std::map<std::string, double>& limitsMs, const char* before) {
        const auto limit = limitsMs.find(name);
        if (limit == limitsMs.end()) return true;
        const std::optional<double> time =
            measured.times.empty() ? measured.median : std::optional<double>(median(measured.times));
        if (!time) {
            out << before << "no time (limit " << limit->second << " ms: NOT met)";
            return false;
        }
        const double ms = *time / measured.unitsPerMs;
        const bool met = ms <= limit->second;
        out << before << ms << " ms (limit " << limit->second << " ms: " << (met ? "met" : "NOT met") << ")";
        return met;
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

    std::map<std::string, Measured> measured_;
    int64_t repetitions_ = 1;  // the most any benchmark ran
};

// Puts the benchmark's files in /dev/shm, when there is one and TMPDIR does not say otherwise, so
// that the disk's sync time does not hide the program's own cost.
inline void filesInMemory() {
    if (!getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm")) setenv("TMPDIR", "/dev/shm", 1);
}

// Runs the registered benchmarks and prints the ratios against the given goals, and the times of
// the cases in `limitsMs` ("<Case>/<Label>") against their limits; 1 when one is not met.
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
    const bool allMet = reporter.printRatios(goals, std::cout, limitsMs);
    benchmark::Shutdown();
    return allMet ? 0 : 1;
}

}  // namespace benchsupport
