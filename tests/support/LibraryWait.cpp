/*
 * Swaps the wait settings kept inside a loaded class library for a 50 ms wait whose sleeps are
 * recorded and passed to onSleep, while a ShortWaitInLibrary lives; saved_ keeps a copy of the old
 * settings, and the destructor writes it back.
 */
#include "LibraryWait.h"

#include <dlfcn.h>

#include <numeric>
#include <stdexcept>

#include "dispatch/CreateObject.h"
#include "wait/OtherCopyWait.h"

namespace testsupport {

namespace {

storage::WaitSettings& settingsOf(const std::string& progId) {
    dispatch::CreateObject(progId);  // loads the library, which stays loaded
    // The library is named from the ProgID up to its first dot: "svrKIRU.cKRGeneral" gives
    // libraryFolder() + "/libsvrKIRU.so".
    const std::string library = dispatch::libraryFolder() + "/lib" + progId.substr(0, progId.find('.')) + ".so";
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) throw std::runtime_error(library + " is not loaded");
    // storage::waitSettings(), by its linker name.
    auto* settings = reinterpret_cast<storage::WaitSettings& (*)()>(dlsym(handle, "_ZN7storage12waitSettingsEv"));
    // This only drops the reference the dlopen above added, and CreateObject keeps the library
    // loaded, so the function pointer can still be called.
    dlclose(handle);
    if (!settings) throw std::runtime_error(library + " has no storage::waitSettings()");
    return settings();
}

}  // namespace

ShortWaitInLibrary::ShortWaitInLibrary(const std::string& progId)
    : settings_(&settingsOf(progId)), saved_(std::make_unique<storage::WaitSettings>(*settings_)) {
    *settings_ = {storage::Milliseconds{50}, [this](storage::Milliseconds pause) {
                      sleeps.push_back(pause);
                      onSleep();
                  }};
}

ShortWaitInLibrary::~ShortWaitInLibrary() { *settings_ = *saved_; }

std::chrono::milliseconds ShortWaitInLibrary::waited() const {
    return std::accumulate(sleeps.begin(), sleeps.end(), std::chrono::milliseconds{0});
}

}  // namespace testsupport
