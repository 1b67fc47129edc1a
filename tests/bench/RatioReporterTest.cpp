// The ratio printer of the benchmarks pairs each repetition of a case with the same repetition of
// its floor and shows the median of those ratios; a case that failed shows as not met.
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

// A run of `name` that failed with `message`.
Run failed(const std::string& name, const std::string& message, int64_t repetitions) {
    Run r = run(name, 0, repetitions);
    r.error_occurred = true;
    r.error_message = message;
    r.iterations = 0;
    return r;
}

// The reports' runs of each benchmark, as the library reports them.
using Reports = std::vector<std::vector<Run>>;

// The ratios printed, and whether every goal and limit was met.
struct Printed {
    std::string text;
    bool allMet;
};

Printed ratiosOf(const Reports& reports, const std::map<std::string, double>& limitsMs = {},
                 const std::map<std::string, double>& goals = {{"Caso", 3.0}}) {
    benchsupport::RatioReporter reporter;
    std::ostringstream ignored;
    reporter.SetOutputStream(&ignored);
    reporter.SetErrorStream(&ignored);
    for (const auto& runs : reports) reporter.ReportRuns(runs);
    std::ostringstream out;
    const bool allMet = reporter.printRatios(goals, out, limitsMs);
    return {out.str(), allMet};
}

bool shows(const Printed& printed, const std::string& line) { return printed.text.find(line) != std::string::npos; }

// Each repetition of the case over the same repetition of its floor, then the median of those.
struct PairedCase {
    const char* what;
    std::vector<double> floor, server;
    const char* line;  // the ratio line expected
    bool allMet;
};

class PairedRatios : public testing::TestWithParam<PairedCase> {};

TEST_P(PairedRatios, AreTheMedianOfTheRatiosOfEachRepetition) {
    const PairedCase& c = GetParam();
    std::vector<benchmark::BenchmarkReporter::Run> floor, server;  // (Run alone is the fixture's own)
    const auto repetitions = static_cast<int64_t>(c.floor.size());
    for (const double t : c.floor) floor.push_back(run("Caso/Floor", t, repetitions));
    for (const double t : c.server) server.push_back(run("Caso/Server", t, repetitions));
    const Printed printed = ratiosOf({floor, server});
    EXPECT_TRUE(shows(printed, c.line)) << c.what << "\n" << printed.text;
    EXPECT_EQ(printed.allMet, c.allMet) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    RatioReporter, PairedRatios,
    testing::Values(
        // Ratios 2.4, 0.2 and 2000/12: median 2.4 (the medians alone would give 24/12 = 2).
        PairedCase{"an outlier in each", {10, 100, 12}, {24, 20, 2000}, "Caso/Server: 2.4 x floor (goal 3: met)", true},
        // Ratios 2, 3, 1, 5: the middle two, 2.5 (the medians alone: 50/30).
        PairedCase{"an even number", {10, 20, 40, 80}, {20, 60, 40, 400}, "Caso/Server: 2.5 x floor (goal 3: met)",
                   true},
        // Ratios 4, 4, 1: 4, over the goal (the medians alone: 40/20 = 2, under it).
        PairedCase{"a goal missed", {10, 20, 40}, {40, 80, 40}, "Caso/Server: 4 x floor (goal 3: NOT met)", false},
        PairedCase{"one run each", {10}, {40}, "Caso/Server: 4 x floor (goal 3: NOT met)", false}));

TEST(RatioReporter, TheHeadingSaysHowManyRepetitionsArePaired) {
    const Printed three = ratiosOf({{run("Caso/Floor", 10, 3), run("Caso/Floor", 10, 3), run("Caso/Floor", 10, 3)},
                                    {run("Caso/Server", 20, 3), run("Caso/Server", 20, 3), run("Caso/Server", 20, 3)}});
    EXPECT_TRUE(shows(three, "medians of the ratios of 3 paired repetitions")) << three.text;
    const Printed one = ratiosOf({{run("Caso/Floor", 10, 1)}, {run("Caso/Server", 20, 1)}});
    EXPECT_FALSE(shows(one, "medians")) << one.text;
}

TEST(RatioReporter, WithAggregatesOnlyTheReportedMediansAreUsed) {
    const Printed printed = ratiosOf({{run("Caso/Floor", 10, 5, Run::RT_Aggregate)},
                                      {run("Caso/Server", 25, 5, Run::RT_Aggregate)}});
    EXPECT_TRUE(shows(printed, "Caso/Server: 2.5 x floor (goal 3: met)")) << printed.text;
    EXPECT_TRUE(printed.allMet);
}

// A yardstick stands beside the floor, with its own goal keyed by its full name.
TEST(RatioReporter, AYardstickIsComparedWithItsOwnGoal) {
    const Printed printed =
        ratiosOf({{run("Caso/Floor", 10, 1)}, {run("Caso/YardstickLectura", 40, 1)}, {run("Caso/Ventana", 20, 1)}}, {},
                 {{"Caso/YardstickLectura", 0.5}});
    EXPECT_TRUE(shows(printed, "Caso/Ventana: 2 x floor\n")) << printed.text;
    EXPECT_TRUE(shows(printed, "Caso/Ventana: 0.5 x YardstickLectura (goal 0.5: met)")) << printed.text;
    EXPECT_FALSE(shows(printed, "Caso/YardstickLectura:")) << printed.text;
    EXPECT_TRUE(printed.allMet);
}

// A case that failed in any repetition has no ratio: it is printed as not met.
TEST(RatioReporter, ACaseThatFailedIsNotMet) {
    const Printed printed =
        ratiosOf({{run("Caso/Floor", 10, 2), run("Caso/Floor", 10, 2)},
                  {run("Caso/Server", 20, 2), failed("Caso/Server", "the PDF file embeds no font", 2)},
                  {run("Otro/Floor", 10, 2), run("Otro/Floor", 10, 2)},
                  {run("Otro/Server", 20, 2), run("Otro/Server", 20, 2)}},
                 {}, {{"Caso", 3.0}, {"Otro", 3.0}});
    EXPECT_TRUE(shows(printed, "  Caso/Server: failed (the PDF file embeds no font): NOT met\n")) << printed.text;
    EXPECT_FALSE(shows(printed, "Caso/Server: 2 x")) << printed.text;
    EXPECT_TRUE(shows(printed, "  Otro/Server: 2 x floor (goal 3: met)\n")) << printed.text;
    EXPECT_FALSE(printed.allMet);
}

// A case whose floor failed, with or without a goal of its own, has no ratio either.
TEST(RatioReporter, ACaseWhoseFloorFailedIsNotMet) {
    const Printed printed = ratiosOf({{failed("Caso/FloorPdf", "different fonts", 1)}, {run("Caso/Pdf", 20, 1)}});
    EXPECT_TRUE(shows(printed, "  Caso/Pdf: no ratio, the FloorPdf failed (different fonts): NOT met\n"))
        << printed.text;
    EXPECT_FALSE(printed.allMet);
}

// A step with a time limit and neither floor nor yardstick shows its time against the limit; one
// without a limit shows nothing.
TEST(RatioReporter, AStepWithALimitAndNothingBeneathItShowsItsTime) {
    const Printed met = ratiosOf({{run("Clic/Cambiar", 3e6, 1)}, {run("Figura/Sola", 5e6, 1)}}, {{"Clic/Cambiar", 100}});
    EXPECT_TRUE(shows(met, "  Clic/Cambiar: 3 ms (limit 100 ms: met)\n")) << met.text;
    EXPECT_FALSE(shows(met, "Figura/Sola")) << met.text;
    EXPECT_TRUE(met.allMet);
    const Printed missed = ratiosOf({{run("Clic/Cambiar", 3e6, 1)}}, {{"Clic/Cambiar", 2}});
    EXPECT_TRUE(shows(missed, "  Clic/Cambiar: 3 ms (limit 2 ms: NOT met)\n")) << missed.text;
    EXPECT_FALSE(missed.allMet);
}

// The limit holds the median of the case's own times, in milliseconds.
TEST(RatioReporter, ATimeLimitIsCheckedInMilliseconds) {
    const Reports runs{{run("Caso/Floor", 40e6, 3), run("Caso/Floor", 40e6, 3), run("Caso/Floor", 40e6, 3)},
                       {run("Caso/Server", 90e6, 3), run("Caso/Server", 500e6, 3), run("Caso/Server", 80e6, 3)}};
    const Printed met = ratiosOf(runs, {{"Caso/Server", 100}}, {});
    EXPECT_TRUE(shows(met, "Caso/Server: 2.25 x floor; 90 ms (limit 100 ms: met)")) << met.text;
    EXPECT_TRUE(met.allMet);
    const Printed missed = ratiosOf(runs, {{"Caso/Server", 50}}, {});
    EXPECT_TRUE(shows(missed, "90 ms (limit 50 ms: NOT met)")) << missed.text;
    EXPECT_FALSE(missed.allMet);
    EXPECT_FALSE(shows(ratiosOf(runs, {}, {}), "limit"));
}

}  // namespace

// Below the median of the paired ratios, the middle half of them: from the first to the third
// quartile, between two ratios when it falls between them.
TEST(RatioReporter, TheMiddleHalfOfThePairedRatiosIsPrintedBelowTheirMedian) {
    const struct {
        std::vector<double> floor, server;
        const char* line;
    } cases[] = {
        // Ratios 1, 2, 2.5, 4, 5: quartiles 2 and 4.
        {{10, 10, 10, 10, 10}, {10, 20, 25, 40, 50},
         "Caso/Server: 2.5 x floor (goal 3: met)\n    middle half of the ratios: 2 to 4\n"},
        // Ratios 1, 2, 3, 4: quartiles at 0.75 and 2.25 of the way, 1.75 and 3.25.
        {{10, 10, 10, 10}, {40, 10, 30, 20},
         "Caso/Server: 2.5 x floor (goal 3: met)\n    middle half of the ratios: 1.75 to 3.25\n"},
    };
    for (const auto& c : cases) {
        std::vector<benchmark::BenchmarkReporter::Run> floor, server;
        const auto repetitions = static_cast<int64_t>(c.floor.size());
        for (const double t : c.floor) floor.push_back(run("Caso/Floor", t, repetitions));
        for (const double t : c.server) server.push_back(run("Caso/Server", t, repetitions));
        const Printed printed = ratiosOf({floor, server});
        EXPECT_TRUE(shows(printed, c.line)) << printed.text;
    }
    const Printed onePair = ratiosOf({{run("Caso/Floor", 10, 1)}, {run("Caso/Server", 20, 1)}});
    EXPECT_FALSE(shows(onePair, "middle half")) << onePair.text;
}

// Each repetition runs the benchmarks of one case back to back, in their order on even
// repetitions and reversed on odd ones; cases keep the order of their first benchmark.
TEST(RatioReporter, TheScheduleRunsACaseAndItsFloorBackToBackInAlternatingOrder) {
    const std::vector<std::string> names = {"A/Floor", "A/Server", "B/YardstickX", "B/Window", "C", "A/FloorPdf"};
    const std::vector<std::string> expected = {
        "A/Floor",    "A/Server", "A/FloorPdf", "B/YardstickX", "B/Window", "C",                 // repetition 1
        "A/FloorPdf", "A/Server", "A/Floor",    "B/Window",     "B/YardstickX", "C",             // repetition 2
        "A/Floor",    "A/Server", "A/FloorPdf", "B/YardstickX", "B/Window", "C"};                // repetition 3
    EXPECT_EQ(benchsupport::pairedSchedule(names, 3), expected);
    EXPECT_TRUE(benchsupport::pairedSchedule(names, 0).empty());
}
