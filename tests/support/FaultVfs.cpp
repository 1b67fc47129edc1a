/*
 * Simulates a disk that loses whatever was not synced, wrapped around SQLite's default VFS, and
 * injects failures at a chosen step. install() registers the shim as the default VFS once; each
 * open, write, truncate, sync, delete and rename passes through meet(), which counts it by step
 * and either lets it through, fails it with a set code, or at a chosen sync cuts the power. Until
 * a sync, writes and truncates note each changed sector's synced bytes, and deletes and renames
 * stay pending until their folder is synced; cutPower() puts back what the Survivors rule loses,
 * undoes renames, recreates deleted files and makes every later step fail. All of this lives in
 * one static State that reset() clears. The process's own rename, folder fsync and exclusive
 * creating open are routed through the same rules.
 */
#include "FaultVfs.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace faultvfs {

namespace {

// What a file held at its last sync, for the sectors written (or cut off) since.
struct Unsynced {
    // File size at its last sync, or at the first open seen; bytes noted in `before` never reach
    // past it.
    int64_t syncedSize = 0;
    std::map<int64_t, std::string> before;  // sector -> its bytes below syncedSize at the sync
    std::vector<int64_t> order;             // the sectors in the order they were first changed
};

// A file deleted since its folder was last synced: a power cut may bring it back.
struct Deleted {
    // The whole file as read just before the delete, written back by a power cut.
    std::string bytes;
    // Its sectors still unsynced at the delete, lost again after the bytes are recreated.
    Unsynced unsynced;
};

// A rename since its folder was last synced: a power cut may undo it.
struct Renamed {
    std::string from, to;
    std::optional<std::string> replaced;  // the bytes of the file it replaced, if there was one
};

// A failure to inject: the `at`-th call of `step`, counting from one, returns `code`, and so does
// every later call when `persistent`.
struct Fault {
    Step step;
    int at;
    int code;
    bool persistent;
};

// A power cut at the `atSync`-th sync, counting file and folder syncs together, keeping sectors by
// `survivors`.
struct Cut {
    int atSync;
    Survivors survivors;
};

// `met` turns true once a fault or cut has happened; `powerOff` makes every later counted step
// fail; the maps are keyed by the path as SQLite or the caller gave it.
struct State {
    sqlite3_vfs* plain = nullptr;
    Counts counts;
    std::optional<Fault> fault;
    std::optional<Cut> cut;
    bool met = false;
    bool powerOff = false;
    std::map<std::string, Unsynced> files;
    std::map<std::string, Deleted> deleted;
    std::vector<Renamed> renamed;
};

// A function-local static, so it exists whenever the interposed open, rename or fsync first reach
// it.
State& state() {
    static State s;
    return s;
}

// ---- the simulated disk -------------------------------------------------------------------

std::string folderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

// Zero when stat fails.
int64_t sizeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_size : 0;
}

// Notes the bytes at the last sync of every sector in [from, to) not yet changed since then.
// `read` reads the file as it is now: a sector not yet changed still holds its synced bytes.
template <class Read>
void noteBefore(Unsynced& file, int64_t from, int64_t to, Read&& read) {
    // An empty range notes nothing, as for a truncate that grows the file beyond both its current
    // and synced sizes.
    if (to <= from) return;
    // With S = kSectorSize, a write covering [S + 10, 2S + 1) touches sectors 1 and 2: (S + 10) /
    // S = 1 and (2S) / S = 2.
    for (int64_t sector = from / kSectorSize; sector <= (to - 1) / kSectorSize; ++sector) {
        // Only the first change after a sync is noted, so a later write never overwrites the
        // synced bytes already kept.
        if (file.before.contains(sector)) continue;
        const int64_t start = sector * kSectorSize;
        // Bytes past the synced end were not on disk at the sync: with syncedSize = 1.5S, sector 1
        // notes its first half and sector 2 an empty string.
        const int64_t length = std::clamp<int64_t>(file.syncedSize - start, 0, kSectorSize);
        std::string bytes(static_cast<size_t>(length), '\0');
        if (length > 0) read(bytes.data(), length, start);
        file.before.emplace(sector, std::move(bytes));
        file.order.push_back(sector);
    }
}

// Whether a changed sector keeps its new bytes after a power cut.
bool keeps(const Unsynced& file, Survivors survivors, int64_t sector) {
    switch (survivors) {
        case Survivors::None: return false;
        case Survivors::All: return true;
        case Survivors::Alternate: {
            // Counted by sector number in the ordered map: the 1st, 3rd, 5th noted sectors are
            // kept.
            const auto position = std::distance(file.before.begin(), file.before.find(sector));
            return position % 2 == 0;
        }
        case Survivors::NewestHalf: {
            // Counted by first change: of 5 changed sectors, 5 / 2 = 2, so positions 2, 3 and 4,
            // the three changed last, are kept.
            const auto position = std::find(file.order.begin(), file.order.end(), sector) - file.order.begin();
            return position >= static_cast<long>(file.order.size() / 2);
        }
    }
    return false;
}

// The simulated disk cannot go on when the real one fails it; this runs inside SQLite's calls,
// which nothing may be thrown through.
[[noreturn]] void giveUp(const char* what) {
    // perror reports the errno left by the failed call.
    std::perror(what);
    std::abort();
}

void writeAt(int fd, const char* bytes, int64_t length, int64_t offset) {
    if (length > 0 && pwrite(fd, bytes, static_cast<size_t>(length), offset) != length)
        giveUp("power cut: cannot write back");
}

// Puts back what the disk loses of a file's unsynced sectors. A change of size is kept when the
// sector at its far end is; a file that keeps its old size gets all its cut-off bytes back.
void loseUnsynced(const std::string& path, const Unsynced& file, Survivors survivors) {
    const int64_t size = sizeOf(path);
    const int fd = open(path.c_str(), O_RDWR);
    // A file that cannot be opened is left as it is.
    if (fd < 0) return;
    int64_t finalSize = size;
    if (size != file.syncedSize) {
        // With S = kSectorSize: grown from 2S to 3S, farEnd = (3S - 1) / S = 2, the new last
        // sector; if it is lost, finalSize returns to 2S. Shrunk from 3S to S, farEnd is again
        // sector 2, the last one cut off.
        const int64_t farEnd = (std::max(size, file.syncedSize) - 1) / kSectorSize;
        if (!file.before.contains(farEnd) || !keeps(file, survivors, farEnd)) finalSize = file.syncedSize;
    }
    const std::string zeros(static_cast<size_t>(kSectorSize), '\0');
    for (const auto& [sector, bytes] : file.before) {
        const int64_t start = sector * kSectorSize;
        // A sector wholly cut off by a truncate has no bytes on disk, so when the old size comes
        // back it must be rewritten even if the rule keeps it.
        const bool cutOffAndRestored = start >= size && finalSize > size;
        if (keeps(file, survivors, sector) && !cutOffAndRestored) continue;
        // Puts back the synced bytes; an empty string writes nothing.
        writeAt(fd, bytes.data(), static_cast<int64_t>(bytes.size()), start);
        // Bytes past the synced end that the file keeps read as zeros.
        const int64_t rest = std::min(start + kSectorSize, finalSize) - start - static_cast<int64_t>(bytes.size());
        writeAt(fd, zeros.data(), rest, start + static_cast<int64_t>(bytes.size()));
    }
    // Cuts off what the rewrites extended past finalSize, or grows the file to it.
    if (ftruncate(fd, finalSize) != 0) giveUp("power cut: cannot resize");
    close(fd);
}

// Looked up with RTLD_NEXT, so it reaches the next `rename` after this file's own, and undoing a
// rename is neither counted nor recorded.
int realRename(const char* from, const char* to) {
    using Rename = int (*)(const char*, const char*);
    static const auto next = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    return next(from, to);
}

void cutPower(Survivors survivors) {
    State& s = state();
    for (const auto& [path, file] : s.files) loseUnsynced(path, file, survivors);
    // Under All every pending rename and delete counts as reached the disk.
    if (survivors != Survivors::All) {
        // Newest first, so a chain of renames unwinds back to its start.
        for (auto undone = s.renamed.rbegin(); undone != s.renamed.rend(); ++undone) {
            realRename(undone->to.c_str(), undone->from.c_str());
            if (undone->replaced) std::ofstream(undone->to, std::ios::binary | std::ios::trunc) << *undone->replaced;
        }
        // Deleted files come back with their bytes at the delete, then lose their unsynced sectors
        // like any other file.
        for (const auto& [path, gone] : s.deleted) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << gone.bytes;
            loseUnsynced(path, gone.unsynced, survivors);
        }
    }
    // Everything pending is settled; from here every counted step fails through powerOff until
    // reset().
    s.files.clear();
    s.deleted.clear();
    s.renamed.clear();
    s.powerOff = true;
    s.met = true;
}

// The deletes and renames in `folder` reach the disk.
void syncFolder(const std::string& folder) {
    // Parent paths are compared as strings, so a folder given in another form matches none of the
    // pending entries.
    std::erase_if(state().deleted, [&](const auto& entry) { return folderOf(entry.first) == folder; });
    // A rename settles when either its old or its new folder is synced.
    std::erase_if(state().renamed, [&](const Renamed& r) { return folderOf(r.to) == folder || folderOf(r.from) == folder; });
}

// Counts a step; the code it fails with, or SQLITE_OK.
int meet(Step step, int extendedIoError) {
    State& s = state();
    // Counts start at one, so failAt(Step::Write, 1, ...) fails the very first write.
    const int n = ++s.counts[step];
    // After a power cut every counted step fails, before any fault or cut is looked at.
    if (s.powerOff) return extendedIoError;
    if (step == Step::Sync && s.cut && n == s.cut->atSync) {
        cutPower(s.cut->survivors);
        return extendedIoError;
    }
    if (!s.fault || s.fault->step != step) return SQLITE_OK;
    // With at = 3 and persistent, the 3rd and every later call of the step fail; without it only
    // the 3rd.
    if (n == s.fault->at || (s.fault->persistent && n > s.fault->at)) {
        s.met = true;
        // A plain SQLITE_IOERR becomes the step's extended code; any other code, such as
        // SQLITE_FULL, is returned as set.
        return s.fault->code == SQLITE_IOERR ? extendedIoError : s.fault->code;
    }
    return SQLITE_OK;
}

// ---- the file methods ---------------------------------------------------------------------

struct File {
    // First member, so the sqlite3_file* SQLite passes in and this File* share one address.
    sqlite3_file base;
    // The default VFS's own file, placed right after this struct in the block whose size install()
    // gives SQLite.
    sqlite3_file* real;
    std::string* path;         // null for a file no power cut keeps (temporary files)
    bool syncsFolderOnce;      // a new journal: its first sync also syncs its folder
};

File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* real(sqlite3_file* f) { return self(f)->real; }

Unsynced* unsyncedOf(sqlite3_file* f) {
    File* file = self(f);
    return file->path ? &state().files[*file->path] : nullptr;
}

auto readerOf(sqlite3_file* f) {
    return [f](char* to, int64_t length, int64_t offset) {
        // Reads straight from the real file, without counting or the power check.
        real(f)->pMethods->xRead(real(f), to, static_cast<int>(length), offset);
    };
}

int xClose(sqlite3_file* f) {
    // The real file is closed even after a power cut, so its handle is released.
    const int rc = real(f)->pMethods->xClose(real(f));
    // The path string is owned by this file and freed here.
    delete self(f)->path;
    return rc;
}

int xRead(sqlite3_file* f, void* to, int amount, sqlite3_int64 offset) {
    if (state().powerOff) return SQLITE_IOERR_READ;
    return real(f)->pMethods->xRead(real(f), to, amount, offset);
}

int xWrite(sqlite3_file* f, const void* from, int amount, sqlite3_int64 offset) {
    // The fault check comes first, so a failed write changes and notes nothing.
    if (const int rc = meet(Step::Write, SQLITE_IOERR_WRITE)) return rc;
    // Noting before writing captures the synced bytes the write is about to overwrite.
    if (Unsynced* file = unsyncedOf(f)) noteBefore(*file, offset, offset + amount, readerOf(f));
    return real(f)->pMethods->xWrite(real(f), from, amount, offset);
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (const int rc = meet(Step::Truncate, SQLITE_IOERR_TRUNCATE)) return rc;
    if (Unsynced* file = unsyncedOf(f)) {
        sqlite3_int64 current = 0;
        real(f)->pMethods->xFileSize(real(f), &current);
        // Notes from the new size up to the larger of the current and synced sizes, so synced
        // bytes cut off by an earlier truncate are covered too: with synced 3S, current 2S and new
        // size S, sectors 1 and 2.
        noteBefore(*file, size, std::max<int64_t>(current, file->syncedSize), readerOf(f));
    }
    return real(f)->pMethods->xTruncate(real(f), size);
}

// The simulated disk decides what a sync keeps, so the real disk is not asked to sync.
int xSync(sqlite3_file* f, int) {
    if (const int rc = meet(Step::Sync, SQLITE_IOERR_FSYNC)) return rc;
    if (Unsynced* file = unsyncedOf(f)) {
        sqlite3_int64 size = 0;
        real(f)->pMethods->xFileSize(real(f), &size);
        *file = Unsynced{size, {}, {}};
        // A new journal's first sync also settles pending deletes and renames in its folder.
        if (self(f)->syncsFolderOnce) syncFolder(folderOf(*self(f)->path));
    }
    // Cleared for every file, kept or not, so only the first sync does this.
    self(f)->syncsFolderOnce = false;
    return SQLITE_OK;
}

int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    if (state().powerOff) return SQLITE_IOERR_FSTAT;
    return real(f)->pMethods->xFileSize(real(f), size);
}

// Locks and shared memory pass straight to the real file, uncounted and unaffected by a power cut.
int xLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int xUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
// No memory mapping: every write goes through xWrite.
int xFetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// Fields in sqlite3_io_methods order; version 3 brings in the shared-memory and fetch methods.
const sqlite3_io_methods kMethods = {
    3,         xClose,      xRead,   xWrite,     xTruncate,  xSync,   xFileSize,
    xLock,     xUnlock,     xCheckReservedLock,  xFileControl,        xSectorSize,
    xDeviceCharacteristics, xShmMap, xShmLock,   xShmBarrier, xShmUnmap, xFetch, xUnfetch,
};

// ---- the VFS methods ----------------------------------------------------------------------

constexpr int kKeptKinds = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL;
// Only newly created files of these kinds sync their folder on first sync; a main database is kept
// but never does.
constexpr int kJournalKinds = SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL;

// Set while the engine opens a file, whose open is counted here and not again as a creation.
thread_local bool engineOpening = false;

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    // Null methods tell SQLite not to call xClose when the open fails.
    f->pMethods = nullptr;
    if (const int rc = meet(Step::Open, SQLITE_CANTOPEN)) return rc;
    File* file = self(f);
    // The real file lives in the bytes right after this File, which install() sized for it.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    sqlite3_vfs* plain = state().plain;
    // Marks the engine's own open so the interposed open() does not count it a second time.
    engineOpening = true;
    const int rc = plain->xOpen(plain, name, file->real, flags, outFlags);
    engineOpening = false;
    if (rc != SQLITE_OK) return rc;
    // Files without a name or of other kinds, such as temporary files, get no record and never
    // lose anything.
    const bool kept = name && (flags & kKeptKinds);
    file->path = kept ? new std::string(name) : nullptr;
    file->syncsFolderOnce = kept && (flags & SQLITE_OPEN_CREATE) && (flags & kJournalKinds);
    // Only the first open of a path records its size as synced; a reopen keeps what is still
    // pending.
    if (kept && !state().files.contains(name)) {
        sqlite3_int64 size = 0;
        file->real->pMethods->xFileSize(file->real, &size);
        state().files[name] = Unsynced{size, {}, {}};
    }
    // Set last, so SQLite calls these methods only on a file that opened.
    f->pMethods = &kMethods;
    return SQLITE_OK;
}

// Reads the whole file; a file that cannot be opened gives an empty string.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

int vfsDelete(sqlite3_vfs*, const char* name, int dirSync) {
    if (const int rc = meet(Step::Delete, SQLITE_IOERR_DELETE)) return rc;
    State& s = state();
    const std::string path = name;
    Deleted gone{bytesOf(path), {}};
    // A file never opened through the shim counts as wholly synced.
    if (const auto found = s.files.find(path); found != s.files.end()) gone.unsynced = found->second;
    else gone.unsynced.syncedSize = static_cast<int64_t>(gone.bytes.size());
    // The real delete is asked for no folder sync; the shim decides what the folder keeps.
    const int rc = s.plain->xDelete(s.plain, name, 0);  // the folder's sync is simulated
    if (rc != SQLITE_OK) return rc;
    s.files.erase(path);
    // A delete with its folder synced is final and also settles what was pending in that folder;
    // otherwise a power cut may undo it.
    if (dirSync)
        syncFolder(folderOf(path));
    else
        s.deleted[path] = std::move(gone);
    return SQLITE_OK;
}

// Every other VFS method goes straight to the default VFS, uncounted.
#define PASS(method, ...) state().plain->method(state().plain, __VA_ARGS__)
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return PASS(xAccess, name, flags, out); }
int vfsFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return PASS(xFullPathname, name, n, out); }
void* vfsDlOpen(sqlite3_vfs*, const char* name) { return PASS(xDlOpen, name); }
void vfsDlError(sqlite3_vfs*, int n, char* out) { PASS(xDlError, n, out); }
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return PASS(xDlSym, handle, symbol); }
void vfsDlClose(sqlite3_vfs*, void* handle) { PASS(xDlClose, handle); }
int vfsRandomness(sqlite3_vfs*, int n, char* out) { return PASS(xRandomness, n, out); }
int vfsSleep(sqlite3_vfs*, int micro) { return PASS(xSleep, micro); }
int vfsCurrentTime(sqlite3_vfs*, double* out) { return PASS(xCurrentTime, out); }
int vfsGetLastError(sqlite3_vfs*, int n, char* out) { return PASS(xGetLastError, n, out); }
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return PASS(xCurrentTimeInt64, out); }
#undef PASS

}  // namespace

// Both tables are indexed by the enum's value, so their order must follow the order Step and
// Survivors are declared in.
const char* nameOf(Step step) {
    static constexpr const char* names[] = {"write", "sync", "truncate", "open", "delete", "rename"};
    return names[static_cast<size_t>(step)];
}

const char* nameOf(Survivors survivors) {
    static constexpr const char* names[] = {"nothing kept", "everything kept", "every other sector kept",
                                            "newest half kept"};
    return names[static_cast<size_t>(survivors)];
}

// Gives text such as "3 writes, 1 sync, 0 truncates", with a plural for every count but one.
std::string Counts::describe() const {
    std::string text;
    for (Step step : kSteps) {
        if (!text.empty()) text += ", ";
        text += std::to_string((*this)[step]) + " " + nameOf(step) + ((*this)[step] == 1 ? "" : "s");
    }
    return text;
}

void install() {
    // Built once; throws when SQLite has no default VFS.
    static sqlite3_vfs shim = [] {
        sqlite3_vfs* plain = sqlite3_vfs_find(nullptr);
        if (!plain) throw std::runtime_error("no default SQLite VFS");
        state().plain = plain;
        // Each file SQLite allocates holds the File header followed by the default VFS's own file.
        const int size = static_cast<int>(sizeof(File)) + plain->szOsFile;
        // Version 2, named faultvfs, with no system-call hooks.
        return sqlite3_vfs{2, size, plain->mxPathname, nullptr, "faultvfs", nullptr, vfsOpen, vfsDelete,
                           vfsAccess, vfsFullPathname, vfsDlOpen, vfsDlError, vfsDlSym, vfsDlClose,
                           vfsRandomness, vfsSleep, vfsCurrentTime, vfsGetLastError, vfsCurrentTimeInt64,
                           nullptr, nullptr, nullptr};
    }();
    // Registered once as the default VFS, so every later connection naming no VFS uses the shim; a
    // failed registration throws on every call.
    static const int registered = sqlite3_vfs_register(&shim, 1);
    if (registered != SQLITE_OK) throw std::runtime_error("cannot register the fault VFS");
}

const char* plainVfs() { return state().plain ? state().plain->zName : nullptr; }

// Clears counts, fault, cut, power state and everything pending, but keeps the default VFS so the
// shim stays usable.
void reset() {
    State& s = state();
    sqlite3_vfs* plain = s.plain;
    s = State{};
    s.plain = plain;
}

Counts counts() { return state().counts; }

// Replaces any earlier fault; counts are not restarted, so `at` counts from the last reset().
void failAt(Step step, int at, int code, bool persistent) { state().fault = Fault{step, at, code, persistent}; }

void cutPowerAtSync(int at, Survivors survivors) { state().cut = Cut{at, survivors}; }

void cutPowerNow(Survivors survivors) { cutPower(survivors); }

// True once a fault was returned or the power was cut.
bool faultMet() { return state().met; }

// ---- renames and folder syncs of the process ----------------------------------------------

namespace {

// The errno a failed rename, create or folder sync leaves: ENOSPC for SQLITE_FULL, EIO for any
// other code.
int errnoOf(int code) { return code == SQLITE_FULL ? ENOSPC : EIO; }

std::optional<std::string> bytesIfAny(const char* path) {
    if (!std::filesystem::exists(path)) return std::nullopt;
    return bytesOf(path);
}

int renameFile(const char* from, const char* to) {
    // Before install() renames are passed on unchanged, without counting or recording.
    if (!state().plain) return realRename(from, to);
    if (const int rc = meet(Step::Rename, SQLITE_IOERR)) {
        errno = errnoOf(rc);
        return -1;
    }
    State& s = state();
    // The replaced file's bytes are read before the rename overwrites them.
    Renamed renamed{from, to, bytesIfAny(to)};
    // A failed real rename records nothing and leaves the C library's errno.
    if (realRename(from, to) != 0) return -1;
    if (const auto found = s.files.find(from); found != s.files.end()) {
        // The renamed file's pending sectors now follow its new path.
        s.files[to] = found->second;  // the unsynced sectors go with the file
        s.files.erase(from);
    }
    s.renamed.push_back(std::move(renamed));
    return 0;
}

// A new file the process creates itself (O_CREAT | O_EXCL), outside the engine: an open.
int createFile(const char* path, int flags, mode_t mode) {
    using Open = int (*)(const char*, int, ...);
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
    // Only an exclusive create counts: O_CREAT alone may open an existing file.
    const bool creates = (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL);
    // The engine's own opens were counted already in vfsOpen.
    if (state().plain && creates && !engineOpening) {
        if (const int rc = meet(Step::Open, SQLITE_CANTOPEN)) {
            errno = errnoOf(rc);
            return -1;
        }
    }
    return next(path, flags, mode);
}

int syncFile(int fd) {
    using Fsync = int (*)(int);
    static const auto next = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    struct stat info {};
    // Only a directory is simulated; any other fsync, or any before install(), reaches the real
    // one.
    if (!state().plain || fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode)) return next(fd);
    if (const int rc = meet(Step::Sync, SQLITE_IOERR)) {
        errno = errnoOf(rc);
        return -1;
    }
    // /proc/self/fd gives the folder's path as the kernel reports it, used as the key for
    // syncFolder.
    syncFolder(std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd)).string());
    return 0;
}

}  // namespace

}  // namespace faultvfs

// The process's renames and syncs go through the simulated disk once the shim is installed.
extern "C" int rename(const char* from, const char* to) noexcept { return faultvfs::renameFile(from, to); }
// A file's own fsync outside SQLite still reaches the real disk; only folder syncs are simulated.
extern "C" int fsync(int fd) { return faultvfs::syncFile(fd); }
// And so do the new files it creates itself.
extern "C" int open(const char* path, int flags, ...) {
    // The mode argument is read only when the flags say one was passed.
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    return faultvfs::createFile(path, flags, mode);
}
