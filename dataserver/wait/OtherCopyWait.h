// How a connection waits for another copy of the program that holds the file it needs.
//
// A call (a data server member, a restore) may meet the other copy's lock at several of its
// statements; it waits for them all together at most the limit, 10 s, and from then on every
// statement that meets the lock fails at once with the engine's SQLITE_BUSY. Tests shorten the
// limit and take over the sleeps.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <functional>

namespace storage {

using Milliseconds = std::chrono::milliseconds;

struct WaitSettings {
    Milliseconds limit{10000};
    std::function<void(Milliseconds)> sleep;  // the real sleep when empty
};

// The settings every connection of this module waits by; tests change them.
WaitSettings& waitSettings();

// While it lives, no connection of this module waits for another copy: a statement that meets
// its lock fails at once with SQLITE_BUSY, even while the file is being opened.
class WithoutWaiting {
public:
    WithoutWaiting();
    ~WithoutWaiting();
    WithoutWaiting(const WithoutWaiting&) = delete;
    WithoutWaiting& operator=(const WithoutWaiting&) = delete;

private:
    Milliseconds limit_;
};

// The waiting of one call: installed as the busy handler of its connection, for as long as the
// connection is open.
class OtherCopyWait {
public:
    explicit OtherCopyWait(sqlite3* db);
    ~OtherCopyWait();
    OtherCopyWait(const OtherCopyWait&) = delete;
    OtherCopyWait& operator=(const OtherCopyWait&) = delete;

    Milliseconds waited() const { return waited_; }

private:
    // Sleeps a little and answers true while the call has time left to wait.
    bool waitAgain(int attempt);
    static int busyHandler(void* self, int attempt);

    sqlite3* db_;
    Milliseconds waited_{0};
};

}  // namespace storage
