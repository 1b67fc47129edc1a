// The wait for another copy of the program inside a class library the program loaded by ProgID,
// which keeps a storage::waitSettings() of its own: shortened to 50 ms while this lives, its
// sleeps taken over and recorded, so that a test meets the end of the wait at once.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace storage {
struct WaitSettings;
}

namespace testsupport {

class ShortWaitInLibrary {
public:
    // `progId`: any class of the library ("svrKIRU.cKRGeneral"), created once to load it.
    explicit ShortWaitInLibrary(const std::string& progId);
    ~ShortWaitInLibrary();
    ShortWaitInLibrary(const ShortWaitInLibrary&) = delete;
    ShortWaitInLibrary& operator=(const ShortWaitInLibrary&) = delete;

    std::vector<std::chrono::milliseconds> sleeps;
    std::function<void()> onSleep = [] {};
    // The sum of the sleeps.
    std::chrono::milliseconds waited() const;

private:
    storage::WaitSettings* settings_ = nullptr;
    std::unique_ptr<storage::WaitSettings> saved_;
};

}  // namespace testsupport
