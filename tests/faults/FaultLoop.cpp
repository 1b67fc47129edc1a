#include "FaultLoop.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "support/Fixtures.h"

namespace faults {

using faultvfs::Step;
using faultvfs::Survivors;

namespace {

struct Failure {
    int code;
    bool persistent;
    const char* what;
};

// How the steps of one kind fail: the odd and the even ones may fail differently, so that both
// ways are met along the loop without running it twice.
struct Injection {
    Step step;
    Failure odd, even;
    const Failure& at(int n) const { return n % 2 ? odd : even; }
};

constexpr Failure kOnce = {SQLITE_IOERR, false, "fails once with an I/O error"};
constexpr Failure kDiskFull = {SQLITE_FULL, true, "finds the disk full, and so does every later write"};
constexpr Failure kFromThenOn = {SQLITE_IOERR, true, "fails with an I/O error, and so does every later one"};

constexpr Injection kInjections[] = {
    {Step::Write, kOnce, kDiskFull}, {Step::Sync, kFromThenOn, kFromThenOn},
    {Step::Truncate, kOnce, kOnce},  {Step::Open, kOnce, kOnce},
    {Step::Delete, kOnce, kOnce},   {Step::Rename, kOnce, kOnce},
};

constexpr Survivors kPowerCuts[] = {Survivors::None, Survivors::Alternate, Survivors::NewestHalf};

constexpr int kMostSteps = 1000;  // a loop that goes on longer than this is a fault of its own

struct Armed {
    Outcome outcome;
    bool met;
};

// Lays the files, arms the fault and runs the operation once.
Armed runArmed(Scenario& scenario, const std::function<void()>& arm) {
    scenario.lay();
    faultvfs::reset();
    arm();
    const Outcome outcome = scenario.run();
    return {outcome, faultvfs::faultMet()};
}

// The runs with one kind of failing step, from the first such step until one the operation
// never reaches.
int errorLoop(Scenario& scenario, const Injection& injection, int points) {
    for (int n = 1; n <= kMostSteps; ++n) {
        const Failure& failure = injection.at(n);
        const Armed armed = runArmed(scenario, [&] { faultvfs::failAt(injection.step, n, failure.code, failure.persistent); });
        faultvfs::reset();
        const std::string fault = std::string(faultvfs::nameOf(injection.step)) + " " + std::to_string(n) + " " + failure.what;
        scenario.check({fault, armed.met ? FaultKind::Error : FaultKind::None, armed.outcome});
        if (!armed.met) {
            EXPECT_EQ(n, points + 1) << scenario.name() << ": the " << faultvfs::nameOf(injection.step)
                                     << " steps differ from the fault-free run";
            return n - 1;
        }
    }
    ADD_FAILURE() << scenario.name() << ": no end to the " << faultvfs::nameOf(injection.step) << " steps";
    return kMostSteps;
}

// The runs with a power cut at each sync, and one right after the operation has answered.
int powerCutLoop(Scenario& scenario, Survivors survivors, int syncs) {
    for (int n = 1; n <= kMostSteps; ++n) {
        const Armed armed = runArmed(scenario, [&] { faultvfs::cutPowerAtSync(n, survivors); });
        if (!armed.met) faultvfs::cutPowerNow(survivors);
        faultvfs::reset();
        const std::string when = armed.met ? "at sync " + std::to_string(n) : "after the answer";
        scenario.check({"power cut " + when + ", " + faultvfs::nameOf(survivors),
                        armed.met ? FaultKind::PowerCutDuring : FaultKind::PowerCutAfter, armed.outcome});
        if (!armed.met) {
            EXPECT_EQ(n, syncs + 1) << scenario.name() << ": the syncs differ from the fault-free run";
            return n;
        }
    }
    ADD_FAILURE() << scenario.name() << ": no end to the syncs";
    return kMostSteps;
}

}  // namespace

std::string dump(const std::string& path) { return testsupport::contentOf(path, faultvfs::plainVfs()); }

void runFaultLoops(Scenario& scenario) {
    faultvfs::install();
    const Armed clean = runArmed(scenario, [] {});
    const faultvfs::Counts points = faultvfs::counts();
    faultvfs::reset();
    ASSERT_EQ(clean.outcome, Outcome::Succeeded) << scenario.name() << " fails without any fault";
    scenario.noteStateAfter();
    scenario.check({"no fault", FaultKind::None, clean.outcome});
    ASSERT_GT(points[Step::Sync], 0) << scenario.name() << " never syncs";

    int runs = 0;
    for (const Injection& injection : kInjections) runs += errorLoop(scenario, injection, points[injection.step]);
    for (Survivors survivors : kPowerCuts) runs += powerCutLoop(scenario, survivors, points[Step::Sync]);
    const std::string summary = points.describe() + "; " + std::to_string(runs) + " faulted runs";
    std::cout << "[fault points] " << scenario.name() << ": " << summary << std::endl;
    testing::Test::RecordProperty("fault_points", summary);
}

}  // namespace faults
