// Helpers the tests share: a temporary folder removed at the end of the test, and databases
// built from the delivered scripts (or from SQL a test writes itself).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dispatch/Object.h"

namespace testsupport {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Points TMPDIR at `folder` while it lives; then gives TMPDIR back its earlier value, or unsets
// it when it was not set.
class TmpDirAt {
public:
    explicit TmpDirAt(const std::string& folder);
    ~TmpDirAt();
    TmpDirAt(const TmpDirAt&) = delete;
    TmpDirAt& operator=(const TmpDirAt&) = delete;

private:
    std::optional<std::string> before_;
};

// Another process that creates the file `path` and holds it (dispatch/HeldFile.h) while this
// object lives, as another copy of the program holds a temporary file it is writing; it lets go
// and ends when the object goes.
class HeldByAnotherProcess {
public:
    explicit HeldByAnotherProcess(const std::string& path);
    ~HeldByAnotherProcess();
    HeldByAnotherProcess(const HeldByAnotherProcess&) = delete;
    HeldByAnotherProcess& operator=(const HeldByAnotherProcess&) = delete;

    // Whether the process created the file and holds it.
    bool held() const { return held_; }

private:
    int pid_ = -1;
    int orders_ = -1;
    bool held_ = false;
};

// The number of the ComError that `action` raises, or 0 when it raises none.
int32_t errorNumberOf(const std::function<void()>& action);

// The names in a folder, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder);

// The bytes of a file; raises std::runtime_error when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// A new data server object of the class `className` (as "cKRAnexos") with the user-data file
// `mdbmod` written in it.
dispatch::ObjectPtr store(const std::string& className, const std::string& mdbmod);

// The folder of the delivered schema scripts.
std::filesystem::path schemaDir();
// The build folder that holds libsvrKIRU.so.
std::string libraryDir();

// Creates a new database file at `path` from the named schema scripts and then `extraSql`.
void buildDatabase(const std::string& path, const std::vector<std::string>& scripts,
                   const std::string& extraSql = {});
// Runs SQL on an existing database file (for arranging fixtures and reading results back).
void runSql(const std::string& path, const std::string& sql);
// The first value of a query on a database file, as text ("NULL" for a database Null).
std::string querySingle(const std::string& path, const std::string& sql);
// Writes the whole content of the data file `from` over the data file `to` in one transaction of
// the engine's backup interface, as another copy of the program restoring a backup does.
void copyContent(const std::string& from, const std::string& to);

// A database file read back whole through the VFS `vfs` (the default one when none is named),
// opened read-write so that a change left half done is rolled back first: the result of its
// integrity check, its format version, its schema and every row of every table, each value with
// its storage class.
std::string contentOf(const std::string& path, const char* vfs = nullptr);

// A data folder with a fresh user-data file (one settings row) and reference file (the
// delivered rows), named KIRUMOD.mdb and KIRULEC.mdb.
struct DataFolder {
    TempFolder folder;
    std::string mdbmod = folder.file("KIRUMOD.mdb");
    std::string mdblec = folder.file("KIRULEC.mdb");
    DataFolder();
};

}  // namespace testsupport
