// A SQLite VFS for tests that makes the disk fail: a shim over the plain Unix VFS, installed as
// the process's default, so every connection the program's libraries open in the test process
// goes through it.
//
// It counts the writes, syncs, truncates, opens and deletes it passes on, and the renames,
// folder syncs (fsync of a folder) and creations of new files (open with O_CREAT | O_EXCL,
// counted as opens) of the whole process, which it also takes over, and can
//   - fail the Nth of one kind with SQLITE_IOERR or SQLITE_FULL, once or from then on;
//   - cut the power at the Nth sync (or at once): what was written since each file's last sync is
//     dropped or kept sector by sector as the test picks, a file deleted since its folder was
//     last synced comes back and a rename since then is undone (unless everything is kept), and
//     from then on nothing reaches any file: every step fails.
//
// The disk is simulated: a sync or a folder sync only marks what a power cut keeps, and never
// waits for the real disk. Files are laid and read back with the plain VFS (plainVfs()) or with
// ordinary file I/O, never through the shim.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace faultvfs {

// A sync is a file's or a folder's.
enum class Step : uint8_t { Write, Sync, Truncate, Open, Delete, Rename };
inline constexpr std::array kSteps = {Step::Write, Step::Sync,   Step::Truncate,
                                      Step::Open,  Step::Delete, Step::Rename};
const char* nameOf(Step step);

// Steps passed on (or failed) since the last reset(), by kind.
struct Counts {
    std::array<int, kSteps.size()> of{};
    int& operator[](Step step) { return of[static_cast<size_t>(step)]; }
    int operator[](Step step) const { return of[static_cast<size_t>(step)]; }
    // "12 writes, 3 syncs, ..." for a test's output.
    std::string describe() const;
};

// What the disk keeps of the sectors written since a file's last sync when the power is cut.
enum class Survivors : uint8_t {
    None,        // nothing
    All,         // every sector (and every delete and rename)
    Alternate,   // every other sector, by position in the file
    NewestHalf,  // the half written last
};
const char* nameOf(Survivors survivors);

// The sector size of the simulated disk.
inline constexpr int64_t kSectorSize = 512;

// Installs the shim as the default VFS of the process; later calls do nothing.
void install();
// The name of the plain VFS under the shim.
const char* plainVfs();

// Forgets the counts, the armed fault and the record of what is not yet synced, and powers the
// disk on again. Call it after laying a run's files and again after the run.
void reset();
Counts counts();

// Fails the `at`-th step of `step` since reset() with `code` (SQLITE_IOERR, given as the step's
// own extended code, SQLITE_CANTOPEN for an open, EIO for a creation, a rename or a folder's sync; or
// SQLITE_FULL, ENOSPC); when `persistent`, every later step of that kind fails too.
void failAt(Step step, int at, int code, bool persistent);
// Cuts the power at the `at`-th sync since reset(); that sync fails.
void cutPowerAtSync(int at, Survivors survivors);
// Cuts the power now (after an operation has returned).
void cutPowerNow(Survivors survivors);
// True once the armed fault or power cut has happened since reset().
bool faultMet();

}  // namespace faultvfs
