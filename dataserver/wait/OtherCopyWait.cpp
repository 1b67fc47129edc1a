/*
 * Waits for a locked file through SQLite's busy handler: each time the engine meets the lock it
 * calls back, and the handler sleeps a growing pause, adding it to the call's total until the
 * shared limit is spent.
 */
#include "OtherCopyWait.h"

#include <algorithm>
#include <array>
#include <thread>

namespace storage {

namespace {

// Short sleeps first, so that the end of another copy's quick save is met soon after it comes.
constexpr std::array<Milliseconds, 8> kPauses{Milliseconds{1},  Milliseconds{2},  Milliseconds{5},
                                              Milliseconds{10}, Milliseconds{20}, Milliseconds{25},
                                              Milliseconds{50}, Milliseconds{100}};

}  // namespace

WaitSettings& waitSettings() {
    static WaitSettings settings;
    return settings;
}

WithoutWaiting::WithoutWaiting() : limit_(waitSettings().limit) { waitSettings().limit = Milliseconds{0}; }

WithoutWaiting::~WithoutWaiting() { waitSettings().limit = limit_; }

OtherCopyWait::OtherCopyWait(sqlite3* db) : db_(db) { sqlite3_busy_handler(db_, &OtherCopyWait::busyHandler, this); }

OtherCopyWait::~OtherCopyWait() { sqlite3_busy_handler(db_, nullptr, nullptr); }

int OtherCopyWait::busyHandler(void* self, int attempt) { return static_cast<OtherCopyWait*>(self)->waitAgain(attempt); }

bool OtherCopyWait::waitAgain(int attempt) {
    const WaitSettings& settings = waitSettings();
    const Milliseconds left = settings.limit - waited_;
    if (left <= Milliseconds{0}) return false;
    // Attempts past the table's end keep 100 ms, and the last pause is cut to what is left: with
    // 9995 ms waited of 10000, attempt 9 sleeps 5 ms, and the next call refuses.
    const Milliseconds pause =
        std::min(left, kPauses[std::min(static_cast<size_t>(std::max(attempt, 0)), kPauses.size() - 1)]);
    if (settings.sleep)
        settings.sleep(pause);
    else
        std::this_thread::sleep_for(pause);
    waited_ += pause;
    return true;
}

}  // namespace storage
