/*
 * Helpers for arranging and inspecting test data: a temporary folder removed with its contents, a
 * scoped TMPDIR, a child process that holds a file until the holder object goes, and SQLite
 * databases built from the schema scripts, changed, copied and read back as text. Each database
 * helper opens its own short-lived connection and closes it before returning, so no state is
 * shared between calls.
 */
#include "Fixtures.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "Connection.h"
#include "dispatch/ComError.h"
#include "dispatch/CreateObject.h"
#include "dispatch/HeldFile.h"

namespace testsupport {

// The class name gets the "svrKIRU." prefix before CreateObject, and the user-data path goes into
// the object's mdbmod property.
dispatch::ObjectPtr store(const std::string& className, const std::string& mdbmod) {
    auto object = dispatch::CreateObject("svrKIRU." + className);
    object->put("mdbmod", mdbmod);
    return object;
}

// Two pipes are used: a single byte on toParent tells whether the child holds the file, and end of
// file on toChild tells it to let go. When either pipe cannot be made, the object has no process
// and held() stays false.
HeldByAnotherProcess::HeldByAnotherProcess(const std::string& path) {
    int toChild[2], toParent[2];
    if (pipe(toChild) != 0) return;
    if (pipe(toParent) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    // If fork fails, pid_ is negative, so the read below is skipped and held_ ends false; the pipe
    // ends are still closed.
    pid_ = fork();
    if (pid_ == 0) {
        // Only calls to the system here: the test's process may have other threads.
        close(toChild[1]);
        close(toParent[0]);
        // The answer is 'h' when createHeld gave a descriptor and 'e' otherwise; the descriptor,
        // and with it the hold, stays open until _exit.
        const char held = dispatch::createHeld(path) >= 0 ? 'h' : 'e';
        char order = 0;
        // The child blocks until read gives 0 (the parent closed orders_) or an error; _exit then
        // ends it without running the copied process's exit handlers or flushing its buffers.
        if (write(toParent[1], &held, 1) == 1)
            while (read(toChild[0], &order, 1) > 0) {
            }
        _exit(0);
    }
    close(toChild[0]);
    close(toParent[1]);
    orders_ = toChild[1];
    char answer = 0;
    // The file counts as held only when a forked child answered 'h'.
    held_ = pid_ > 0 && read(toParent[0], &answer, 1) == 1 && answer == 'h';
    close(toParent[0]);
}

HeldByAnotherProcess::~HeldByAnotherProcess() {
    if (orders_ >= 0) close(orders_);  // the child sees the end of its orders and ends
    // Waits for the child, so it is reaped and its hold is gone before the destructor returns.
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TmpDirAt::TmpDirAt(const std::string& folder) {
    // The earlier value is recorded only when TMPDIR was set, so the destructor can tell a set
    // variable from an unset one.
    if (const char* value = getenv("TMPDIR")) before_ = value;
    setenv("TMPDIR", folder.c_str(), 1);
}

TmpDirAt::~TmpDirAt() {
    if (before_) setenv("TMPDIR", before_->c_str(), 1);
    else unsetenv("TMPDIR");
}

TempFolder::TempFolder() {
    // mkdtemp replaces the trailing XXXXXX in place, so it is given the string's writable buffer;
    // the base is the system temporary folder, which follows TMPDIR.
    std::string pattern = (std::filesystem::temp_directory_path() / "kiru-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

int32_t errorNumberOf(const std::function<void()>& action) {
    try {
        // Only ComError is caught; any other exception passes through to the test.
        action();
    } catch (const dispatch::ComError& e) {
        return e.number();
    }
    return 0;
}

// Both folders come from macros the build defines.
std::filesystem::path schemaDir() { return KIRU_SCHEMA_DIR; }
std::string libraryDir() { return KIRU_LIBRARY_DIR; }

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using internal::Connection;

void buildDatabase(const std::string& path, const std::vector<std::string>& scripts,
                   const std::string& extraSql) {
    // Any earlier file is removed, so SQLITE_OPEN_CREATE starts from an empty database; the
    // scripts then run in the given order, and extraSql runs last.
    std::filesystem::remove(path);
    Connection connection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    for (const std::string& script : scripts) connection.exec(readFile(schemaDir() / script));
    if (!extraSql.empty()) connection.exec(extraSql);
}

void runSql(const std::string& path, const std::string& sql) {
    Connection connection(path, SQLITE_OPEN_READWRITE);
    connection.exec(sql);
}

void copyContent(const std::string& from, const std::string& to) {
    Connection source(from, SQLITE_OPEN_READONLY);
    Connection target(to, SQLITE_OPEN_READWRITE);
    // The backup runs from source into target; the target is opened without SQLITE_OPEN_CREATE, so
    // it must already exist.
    sqlite3_backup* backup = sqlite3_backup_init(target.db, "main", source.db, "main");
    if (!backup) throw std::runtime_error("cannot copy into " + to);
    // A step of -1 copies every page in one call; finish runs before the result is checked, so the
    // backup object is freed either way.
    const int stepped = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) throw std::runtime_error("copy into " + to + " failed");
}

std::string querySingle(const std::string& path, const std::string& sql) {
    Connection connection(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(connection.db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error("bad query: " + sql);
    // Only the first column of the first row is read; a query with no row gives "<no row>".
    std::string result = "<no row>";
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        result = text ? text : "NULL";
    }
    sqlite3_finalize(stmt);
    return result;
}

namespace {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

struct Finalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};

// Every row of a query, one line each, every value with its storage class.
std::string rowsOf(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
        return "cannot read (" + std::string(sqlite3_errmsg(db)) + "): " + sql + "\n";
    std::unique_ptr<sqlite3_stmt, Finalize> stmt(raw);
    std::string text;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(raw); ++i) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(raw, i));
            // Each value is written as its sqlite3_column_type number, a colon, its text (empty
            // for Null) and a bar.
            text += std::to_string(sqlite3_column_type(raw, i)) + ":" + (value ? value : "") + "|";
        }
        text += "\n";
    }
    // A step that ends in anything but SQLITE_DONE is noted after the rows read so far.
    if (rc != SQLITE_DONE) text += "read failed: " + std::string(sqlite3_errmsg(db)) + "\n";
    return text;
}

}  // namespace

std::string contentOf(const std::string& path, const char* vfs) {
    sqlite3* raw = nullptr;
    // A null vfs picks the default VFS, which is the fault shim once it has been installed.
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, vfs);
    // The handle is owned at once because sqlite3_open_v2 may give one even when it fails; the
    // deleter closes it on every return.
    std::unique_ptr<sqlite3, CloseDb> db(raw);
    if (rc != SQLITE_OK) return "cannot open: " + std::string(sqlite3_errstr(rc));
    std::string text = "integrity: " + rowsOf(raw, "PRAGMA integrity_check");
    text += "version: " + rowsOf(raw, "PRAGMA user_version");
    text += rowsOf(raw, "SELECT type, name, sql FROM sqlite_master ORDER BY name");
    sqlite3_stmt* tables = nullptr;
    // If this prepare fails, tables stays null and the loop is skipped, leaving only the parts
    // above.
    sqlite3_prepare_v2(raw, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &tables, nullptr);
    std::unique_ptr<sqlite3_stmt, Finalize> owner(tables);
    while (tables && sqlite3_step(tables) == SQLITE_ROW) {
        const std::string table = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
        // Each table's rows follow a "[name]" line and are ordered by rowid.
        text += "[" + table + "]\n" + rowsOf(raw, "SELECT * FROM \"" + table + "\" ORDER BY rowid");
    }
    return text;
}

// The member initializers have already made the folder and both paths; the two files are then
// built from their delivered scripts.
DataFolder::DataFolder() {
    buildDatabase(mdbmod, {"user_schema.sql", "user_defaults.sql"});
    buildDatabase(mdblec, {"reference_schema.sql", "reference_data.sql"});
}

}  // namespace testsupport
