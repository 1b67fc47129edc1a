/*
 * Replaces the process's write() with one that, while a FullDisk is armed, lets writes to files
 * directly in one folder use only a fixed number of bytes in all. Every other write goes to the
 * next write() found through dlsym(RTLD_NEXT). FullDisk objects only arm and disarm the shared
 * Disk state under its mutex.
 */
#include "FullDisk.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>

namespace testsupport {

namespace {

struct Disk {
    std::mutex mutex;
    bool armed = false;
    std::filesystem::path folder;
    int64_t room = 0;
    int refused = 0;
};

Disk& disk() {
    static Disk d;
    return d;
}

// The descriptor is resolved through /proc/self/fd; only files whose parent is exactly the folder
// match, and a failed lookup lets the write pass through.
bool inFolder(int fd, const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    return !error && file.parent_path() == folder;
}

using Write = ssize_t (*)(int, const void*, size_t);

Write nextWrite() {
    static const auto next = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    return next;
}

}  // namespace

FullDisk::FullDisk(const std::string& folder, int64_t room) {
    Disk& d = disk();
    const std::lock_guard lock(d.mutex);
    // The folder is made canonical to match the absolute paths that /proc gives.
    d.folder = std::filesystem::weakly_canonical(folder);
    d.room = room;
    d.refused = 0;
    d.armed = true;
}

FullDisk::~FullDisk() {
    Disk& d = disk();
    const std::lock_guard lock(d.mutex);
    d.armed = false;
}

int FullDisk::refused() {
    Disk& d = disk();
    const std::lock_guard lock(d.mutex);
    return d.refused;
}

}  // namespace testsupport

// The process's writes go through the simulated disk while a FullDisk lives.
extern "C" ssize_t write(int fd, const void* data, size_t size) {
    using testsupport::disk;
    auto& d = disk();
    std::unique_lock lock(d.mutex);
    if (!d.armed || size == 0 || !testsupport::inFolder(fd, d.folder)) {
        lock.unlock();
        return testsupport::nextWrite()(fd, data, size);
    }
    if (d.room <= 0) {
        ++d.refused;
        errno = ENOSPC;
        return -1;
    }
    // With 100 bytes of room, a 250-byte write writes 100 and room drops to 0, so the next write
    // fails; the lock is held across the real write.
    const auto fits = static_cast<size_t>(std::min<int64_t>(d.room, static_cast<int64_t>(size)));
    const ssize_t written = testsupport::nextWrite()(fd, data, fits);
    if (written > 0) d.room -= written;
    return written;
}
