// A main() for benchmarks that compare an operation with the floor beneath it (the unavoidable
// data work of the step: most often the bare SQLite work beneath the data server's calls it makes).
//
// Name each pair "<Case>/Floor" and "<Case>/Server" (or any "<Case>/<Label>" against
// "<Case>/Floor"); after the usual report, one line per case prints the ratio of its real time
// per iteration to the floor's, and the goal it is held to. A case may stand on a second floor
// too, named "<Case>/Floor<What>", and on a yardstick, "<Case>/Yardstick<What>": work the step
// does not do (or does only part of) that gives its size a scale; each has its own goal keyed by
// that full name. The repetitions (5 unless --benchmark_repetitions says otherwise) are paired in
// time: in each repetition the benchmarks of one case ("<Case>/...") run back to back, in their
// order on even repetitions and in the reverse order on odd ones, so that a change in the
// machine's load falls on a case and its floor alike and neither always runs first. Each
// repetition of a case is paired with the same repetition of its floor; the ratio shown is the
// median of those paired ratios, with the middle half of them (from the first to the third
// quartile) on the line below. A case may also be held to a time limit in milliseconds (a step the user
// waits for at a click), its median time printed beside its ratio, or alone when nothing stands
// beneath the case. A case that failed, or whose floor failed, has no ratio: it is printed as not
// met, and the program exits with 1 when any goal or limit is not met.
#pragma once

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// The library's own flags, set by benchmark::Initialize from the command line (its header does
// not declare them).
namespace benchmark {
extern bool FLAGS_benchmark_list_tests;
extern int32_t FLAGS_benchmark_repetitions;
extern bool FLAGS_benchmark_enable_random_interleaving;
}  // namespace benchmark

namespace benchsupport {

// The order in which the benchmarks `names` run, `repetitions` times each: repetition by
// repetition, the benchmarks of each case ("<Case>/...", in the order of `names`) back to back,
// in that order on even repetitions and reversed on odd ones.
inline std::vector<std::string> pairedSchedule(const std::vector<std::string>& names, int repetitions) {
    std::vector<std::vector<std::string>> cases;
    std::map<std::string, size_t> caseOf;
    for (const std::string& name : names) {
        const auto [where, added] = caseOf.emplace(name.substr(0, name.find('/')), cases.size());
        if (added) cases.emplace_back();
        cases[where->second].push_back(name);
    }
    std::vector<std::string> order;
    for (int repetition = 0; repetition < repetitions; ++repetition)
        for (const std::vector<std::string>& members : cases) {
            if (repetition % 2 == 0)
                order.insert(order.end(), members.begin(), members.end());
            else
                order.insert(order.end(), members.rbegin(), members.rend());
        }
    return order;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The machine's description is printed before the first run only, and the names' column is
    // as wide as the longest of `names`, the benchmarks about to run one at a time.
    void willRun(const std::vector<std::string>& names) {
        for (const std::string& name : names) nameWidth_ = std::max(nameWidth_, name.size());
    }

    bool ReportContext(const Context& context) override {
        if (!contextShown_) contextShown_ = ConsoleReporter::ReportContext(context);
        name_field_width_ = std::max(name_field_width_, nameWidth_);
        return contextShown_;
    }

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
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                measured.times.push_back(run.GetAdjustedRealTime());  // per iteration, in the run's unit
                repetitions_ = std::max(repetitions_, static_cast<int64_t>(measured.times.size()));
            }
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
        const std::vector<double> ratios = pairedRatios(measured, base);
        const std::optional<double> ratio = ratios.empty() ? ratioOfMedians(measured, base) : median(ratios);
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
        if (ratios.size() > 1)
            out << "    middle half of the ratios: " << quantile(ratios, 0.25) << " to " << quantile(ratios, 0.75) << "\n";
        return met;
    }

    // The ratios of the case's repetitions to its base's, the first with the first and so on.
    static std::vector<double> pairedRatios(const Measured& measured, const Measured& base) {
        std::vector<double> ratios;
        for (size_t i = 0; i < std::min(measured.times.size(), base.times.size()); ++i)
            if (base.times[i] > 0) ratios.push_back(measured.times[i] / base.times[i]);
        return ratios;
    }

    // The ratio of their medians, when only the aggregates were reported.
    static std::optional<double> ratioOfMedians(const Measured& measured, const Measured& base) {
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

    static double median(const std::vector<double>& values) { return quantile(values, 0.5); }

    // The value a fraction `q` of the way through the sorted values, between two neighbours when
    // it falls between them.
    static double quantile(std::vector<double> values, double q) {
        std::sort(values.begin(), values.end());
        const double at = q * static_cast<double>(values.size() - 1);
        const auto below = static_cast<size_t>(at);
        if (below + 1 >= values.size()) return values.back();
        const double fraction = at - static_cast<double>(below);
        return values[below] + fraction * (values[below + 1] - values[below]);
    }

    std::map<std::string, Measured> measured_;
    int64_t repetitions_ = 1;  // the most any benchmark ran
    size_t nameWidth_ = 0;
    bool contextShown_ = false;
};

// Puts the benchmark's files in /dev/shm, when there is one and TMPDIR does not say otherwise, so
// that the disk's sync time does not hide the program's own cost.
inline void filesInMemory() {
    if (!getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm")) setenv("TMPDIR", "/dev/shm", 1);
}

// The registered benchmarks that the command line's filter selects, by name, in their order.
inline std::vector<std::string> selectedBenchmarks() {
    std::ostringstream listed;
    benchmark::ConsoleReporter lister;
    lister.SetOutputStream(&listed);
    lister.SetErrorStream(&listed);
    benchmark::FLAGS_benchmark_list_tests = true;
    benchmark::RunSpecifiedBenchmarks(&lister);
    benchmark::FLAGS_benchmark_list_tests = false;
    std::vector<std::string> names;
    std::istringstream lines(listed.str());
    for (std::string name; std::getline(lines, name);)
        if (!name.empty()) names.push_back(name);
    return names;
}

// A filter that selects the benchmark `name` alone.
inline std::string exactly(const std::string& name) {
    std::string pattern = "^";
    for (const char c : name) {
        if (std::string_view(".[]{}()*+?^$|\\").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

// Runs the registered benchmarks and prints the ratios against the given goals, and the times of
// the cases in `limitsMs` ("<Case>/<Label>") against their limits; 1 when one is not met.
// The repetitions run paired in time (pairedSchedule), one benchmark at a time, and there are 5
// of them unless the command line says how many.
inline int runWithRatios(int argc, char** argv, const std::map<std::string, double>& goals,
                         const std::map<std::string, double>& limitsMs = {}) {
    static char repetitions[] = "--benchmark_repetitions=5";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + 1, repetitions);
    args.push_back(nullptr);
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    if (benchmark::FLAGS_benchmark_list_tests) {
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        return 0;
    }
    const int times = std::max(1, static_cast<int>(benchmark::FLAGS_benchmark_repetitions));
    benchmark::FLAGS_benchmark_repetitions = 1;
    benchmark::FLAGS_benchmark_enable_random_interleaving = false;
    const std::vector<std::string> names = selectedBenchmarks();
    reporter.willRun(names);
    for (const std::string& name : pairedSchedule(names, times)) benchmark::RunSpecifiedBenchmarks(&reporter, exactly(name));
    const bool allMet = reporter.printRatios(goals, std::cout, limitsMs);
    benchmark::Shutdown();
    return allMet ? 0 : 1;
}

}  // namespace benchsupport
