// The ratio printer of the benchmarks compares medians of the repetitions, not their last one.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "support/RatioMain.h"

namespace {

using Run = benchmark::BenchmarkReporter::Run;

// One run of `name` that took `time` nanoseconds for its one iteration.
Run run(const std::string& name, double time, int64_t repetitions, Run::RunType type = Run::RT_Iteration) {
    Run r;
    r.run_name.function_name = name;
    r.run_type = type;
    r.aggregate_name = type == Run::RT_Aggregate ? "median" : "";
    r.iterations = 1;
    r.time_unit = benchmark::kNanosecond;
    r.real_accumulated_time = time * 1e-9;  // seconds
    r.repetitions = repetitions;
    return r;
}

std::string ratiosOf(const std::vector<std::vector<Run>>& reports, const std::map<std::string, double>& limitsMs = {},
                     const std::map<std::string, double>& goals = {{"Caso", 3.0}}) {
    benchsupport::RatioReporter reporter;
    std::ostringstream ignored;
    reporter.SetOutputStream(&ignored);
    reporter.SetErrorStream(&ignored);
    for (const auto& runs : reports) reporter.ReportRuns(runs);
    std::ostringstream out;
    reporter.printRatios(goals, out, limitsMs);
    return out.str();
}

TEST(RatioReporter, RepetitionsAreComparedByTheirMedians) {
    // The last repetition of the operation is an outlier; the medians are 12 and 24.
    const std::string ratios = ratiosOf({{run("Caso/Floor", 10, 3), run("Caso/Floor", 100, 3), run("Caso/Floor", 12, 3)},
                                         {run("Caso/Server", 24, 3), run("Caso/Server", 20, 3), run("Caso/Server", 2000, 3)}});
    EXPECT_NE(ratios.find("medians of 3 repetitions"), std::string::npos) << ratios;
    EXPECT_NE(ratios.find("Caso/Server: 2 x floor (goal 3: met)"), std::string::npos) << ratios;
}

TEST(RatioReporter, AnEvenNumberOfRepetitionsTakesTheMiddleTwo) {
    const std::string ratios = ratiosOf({{run("Caso/Floor", 10, 2), run("Caso/Floor", 30, 2)},
                                         {run("Caso/Server", 50, 2), run("Caso/Server", 150, 2)}});
    EXPECT_NE(ratios.find("Caso/Server: 5 x floor (goal 3: NOT met)"), std::string::npos) << ratios;
}

TEST(RatioReporter, WithAggregatesOnlyTheReportedMediansAreUsed) {
    const std::string ratios = ratiosOf({{run("Caso/Floor", 10, 5, Run::RT_Aggregate)},
                                         {run("Caso/Server", 25, 5, Run::RT_Aggregate)}});
    EXPECT_NE(ratios.find("medians of 5 repetitions"), std::string::npos) << ratios;
    EXPECT_NE(ratios.find("Caso/Server: 2.5 x floor"), std::string::npos) << ratios;
}

// A yardstick stands beside the floor, with its own goal keyed by its full name.
TEST(RatioReporter, AYardstickIsComparedWithItsOwnGoal) {
    const std::string ratios =
        ratiosOf({{run("Caso/Floor", 10, 1)}, {run("Caso/YardstickLectura", 40, 1)}, {run("Caso/Ventana", 20, 1)}}, {},
                 {{"Caso/YardstickLectura", 0.5}});
    EXPECT_NE(ratios.find("Caso/Ventana: 2 x floor\n"), std::string::npos) << ratios;
    EXPECT_NE(ratios.find("Caso/Ventana: 0.5 x YardstickLectura (goal 0.5: met)"), std::string::npos) << ratios;
    EXPECT_EQ(ratios.find("Caso/YardstickLectura:"), std::string::npos) << ratios;
}

// A step with a time limit and neither floor nor yardstick shows its time against the limit; one
// without a limit shows nothing.
TEST(RatioReporter, AStepWithALimitAndNothingBeneathItShowsItsTime) {
    const std::string ratios =
        ratiosOf({{run("Clic/Cambiar", 3e6, 1)}, {run("Figura/Sola", 5e6, 1)}}, {{"Clic/Cambiar", 100}});
    EXPECT_NE(ratios.find("  Clic/Cambiar: 3 ms (limit 100 ms: met)\n"), std::string::npos) << ratios;
    EXPECT_EQ(ratios.find("Figura/Sola"), std::string::npos) << ratios;
}

TEST(RatioReporter, OneRunEachIsComparedAsItIs) {
    const std::string ratios = ratiosOf({{run("Caso/Floor", 10, 1)}, {run("Caso/Server", 40, 1)}});
    EXPECT_EQ(ratios.find("medians"), std::string::npos) << ratios;
    EXPECT_NE(ratios.find("Caso/Server: 4 x floor (goal 3: NOT met)"), std::string::npos) << ratios;
}

}  // namespace

TEST(RatioReporter, ATimeLimitIsCheckedInMilliseconds) {
    const std::vector<std::vector<benchmark::BenchmarkReporter::Run>> runs{{run("Caso/Floor", 40e6, 1)}, {run("Caso/Server", 90e6, 1)}};
    EXPECT_NE(ratiosOf(runs, {{"Caso/Server", 100}}).find("90 ms (limit 100 ms: met)"), std::string::npos);
    EXPECT_NE(ratiosOf(runs, {{"Caso/Server", 50}}).find("90 ms (limit 50 ms: NOT met)"), std::string::npos);
    EXPECT_EQ(ratiosOf(runs).find("limit"), std::string::npos);
}
