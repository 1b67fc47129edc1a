/*
 * Reads whole seconds from a replaceable source, falling back to the system clock when that source
 * is empty. It waits by running a local event loop that a 50 ms timer ends once the clock reaches
 * the end.
 */
#include "Clock.h"

#include <QDateTime>
#include <QEventLoop>
#include <QTimer>

namespace Clock {

namespace {

// How often a wait looks at the clock again.
constexpr int kPollMilliseconds = 50;

Source& source() {
    static Source current;
    return current;
}

}  // namespace

qint64 seconds() {
    return source() ? source()() : QDateTime::currentSecsSinceEpoch();
}

void setSource(Source replacement) { source() = std::move(replacement); }

void waitUntil(qint64 end) {
    if (seconds() >= end) return;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (seconds() >= end) loop.quit();
    });
    poll.start(kPollMilliseconds);
    loop.exec();
}

}  // namespace Clock
