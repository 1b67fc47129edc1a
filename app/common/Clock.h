// The clock the program's waits read, in whole seconds, and the wait itself. Tests replace the
// clock, so that no test waits for real time to pass.
#pragma once

#include <QtGlobal>
#include <functional>

namespace Clock {

using Source = std::function<qint64()>;

// The current date and time in whole seconds.
qint64 seconds();
// Replaces the clock; an empty source restores the system clock.
void setSource(Source source);

// Lets the windows process their messages until the clock reads `end` or later.
void waitUntil(qint64 end);

}  // namespace Clock
