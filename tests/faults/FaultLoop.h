// The fault loop: an operation that writes is run once without a fault, to count its fault points
// and learn the state it leaves, and then once per fault point of every kind (a write, sync,
// truncate, open, delete or rename that fails, a power cut at each sync and one right after the
// operation returns), each time on files laid afresh, which the operation's scenario then checks.
#pragma once

#include <string>

#include "support/FaultVfs.h"

namespace faults {

// What the operation told its caller.
enum class Outcome { Succeeded, Failed };

enum class FaultKind {
    None,            // the run met no fault
    Error,           // a step failed; the program went on and answered
    PowerCutDuring,  // the power went before the operation ended: it never answered
    PowerCutAfter,   // the power went right after the operation answered
};

struct Run {
    std::string fault;  // the fault of the run, for messages
    FaultKind kind;
    Outcome outcome;
};

// One writing operation on files of its own.
class Scenario {
public:
    virtual ~Scenario() = default;
    virtual std::string name() const = 0;
    // Lays the run's files afresh, with ordinary file I/O.
    virtual void lay() = 0;
    // Runs the operation through the fault VFS.
    virtual Outcome run() = 0;
    // After the fault-free run: notes the state the operation leaves.
    virtual void noteStateAfter() = 0;
    // Checks the files (read with the plain VFS) after a run.
    virtual void check(const Run& run) = 0;
};

// Runs every loop of `scenario`, printing its fault points; gtest failures name the run.
void runFaultLoops(Scenario& scenario);

// A database file read with the plain VFS (a hot journal is rolled back first): the result of
// its integrity check, its format version, its schema and every row of every table.
std::string dump(const std::string& path);

}  // namespace faults
