/*
 * Creates late-bound objects from a ProgID: the library part is loaded with dlopen once per file
 * path, and its exported create function is asked for the class part. Loading, the cache of loaded
 * libraries and the folder setting share one process-wide mutex. Every library that exports the
 * attach symbol receives the one forwarding host, which passes each call on to whatever host is
 * current.
 */
#include "CreateObject.h"

#include <dlfcn.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "Library.h"

namespace dispatch {

namespace {

// What a loaded library sees as its host: always the program's current host, whichever host the
// program (or a test) installs after the library was loaded.
class ForwardingHost : public Host {
public:
    void setBusyPointer(bool busy) override { host().setBusyPointer(busy); }
    std::string chooseFile(const FileRequest& request) override { return host().chooseFile(request); }
    void showMessage(MessageKind kind, const std::string& title, const std::string& text) override {
        host().showMessage(kind, title, text);
    }
    bool openUrl(const std::string& url) override { return host().openUrl(url); }
};

ForwardingHost& forwardingHost() {
    static ForwardingHost forwarding;
    return forwarding;
}

struct LoadedLibrary {
    CreateObjectFunction create = nullptr;
};

std::mutex& loaderMutex() {
    static std::mutex m;
    return m;
}

std::string& folderSetting() {
    static std::string folder;
    return folder;
}

// Libraries by file path; a library that failed to load is not remembered, so a later call
// may find it once it is there.
std::map<std::string, LoadedLibrary>& loadedLibraries() {
    static std::map<std::string, LoadedLibrary> libraries;
    return libraries;
}

ComError cannotCreate(std::string_view progId, const std::string& why) {
    return ComError(err::CannotCreateObject, "KIRU",
                    runtimeErrorDescription(err::CannotCreateObject) + " (" + std::string(progId) +
                        ": " + why + ")");
}

const LoadedLibrary* loadLibrary(const std::string& path, std::string& why) {
    auto found = loadedLibraries().find(path);
    if (found != loadedLibraries().end()) return &found->second;
    // RTLD_NOW resolves every symbol now, so a library with an unresolved symbol fails here with
    // dlerror's text rather than at a later call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* message = dlerror();
        why = message ? message : "cannot load " + path;
        return nullptr;
    }
    LoadedLibrary library;
    library.create = reinterpret_cast<CreateObjectFunction>(dlsym(handle, kCreateObjectSymbol));
    auto attach = reinterpret_cast<AttachHostFunction>(dlsym(handle, kAttachHostSymbol));
    // Without the create symbol the handle is closed and nothing is cached, so a later call tries
    // the file again.
    if (!library.create) {
        why = path + " is not a class library";
        dlclose(handle);
        return nullptr;
    }
    if (attach) attach(&forwardingHost());
    return &loadedLibraries().emplace(path, library).first->second;
}

}  // namespace

Object* createListed(std::initializer_list<std::pair<std::string_view, ClassFactory>> classes,
                     const char* className) {
    // Names compare after case folding, the first match wins, and no match answers null, which
    // CreateObject reports as not registered.
    const std::string wanted = foldCase(className ? className : "");
    for (const auto& [name, factory] : classes)
        if (foldCase(name) == wanted) return factory();
    return nullptr;
}

std::string programFolder() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return ".";
    path.resize(static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    // For /opt/kiru/bin/kiru the folder is /opt/kiru/bin; a program at /kiru gives /.
    return slash == 0 ? "/" : path.substr(0, slash);
}

void setLibraryFolder(const std::string& folder) {
    std::lock_guard lock(loaderMutex());
    folderSetting() = folder;
}

std::string libraryFolder() {
    std::lock_guard lock(loaderMutex());
    return folderSetting().empty() ? programFolder() : folderSetting();
}

ObjectPtr CreateObject(std::string_view progId) {
    const size_t dot = progId.find('.');
    // Only the first dot splits: "svrKIRU.cKRAnexos" loads libsvrKIRU.so for class cKRAnexos,
    // while "svrKIRU", ".x" and "svrKIRU." are refused.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == progId.size())
        throw cannotCreate(progId, "not a ProgID");
    const std::string libraryName(progId.substr(0, dot));
    const std::string className(progId.substr(dot + 1));
    const std::string path = libraryFolder() + "/lib" + libraryName + ".so";

    // The folder is read above, before this lock, because libraryFolder takes the same
    // non-recursive mutex.
    std::lock_guard lock(loaderMutex());
    std::string why;
    const LoadedLibrary* library = loadLibrary(path, why);
    if (!library) throw cannotCreate(progId, why);
    Object* object = library->create(className.c_str());
    if (!object) throw cannotCreate(progId, "class not registered");
    // The returned pointer takes over the object the library allocated.
    return ObjectPtr(object);
}

}  // namespace dispatch
