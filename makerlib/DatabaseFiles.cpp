#include "DatabaseFiles.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "UserSchema.h"
#include "dataserver/wait/OtherCopyWait.h"
#include "dispatch/HeldFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string_view>

namespace venka {

namespace {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbHandle = std::unique_ptr<sqlite3, CloseDb>;

DbHandle open(const std::string& path, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK)
        throw FileProblem(std::string(raw ? sqlite3_errmsg(raw) : "out of memory") + ": " + path);
    return db;
}

struct Finalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtHandle = std::unique_ptr<sqlite3_stmt, Finalize>;

StmtHandle prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
        throw FileProblem(sqlite3_errmsg(db));
    return StmtHandle(raw);
}

bool plainName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

int32_t intPragma(sqlite3* db, const char* pragma) {
    auto stmt = prepare(db, std::string("PRAGMA ") + pragma);
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) throw FileProblem(sqlite3_errmsg(db));
    return sqlite3_column_int(stmt.get(), 0);
}

// The texts of the first column of a query's rows.
std::vector<std::string> firstColumn(sqlite3* db, const std::string& sql, const std::string& parameter = {}) {
    auto stmt = prepare(db, sql);
    if (!parameter.empty()) sqlite3_bind_text(stmt.get(), 1, parameter.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<std::string> values;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
        values.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0)));
    if (rc != SQLITE_DONE) throw FileProblem(sqlite3_errmsg(db));
    return values;
}

// The column names of `table` in their order, upper-cased; none when there is no such table.
std::vector<std::string> columnsOf(sqlite3* db, const std::string& table) {
    return firstColumn(db, "SELECT upper(name) FROM pragma_table_info(?) ORDER BY cid", table);
}

struct Table {
    std::string name;
    std::vector<std::string> columns;
};

// The tables of the current user-data file and their columns, read from a file built in memory
// by its script.
const std::vector<Table>& currentTables() {
    static const std::vector<Table> tables = [] {
        auto db = open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (sqlite3_exec(db.get(), userSchemaSql(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw FileProblem(sqlite3_errmsg(db.get()));
        std::vector<Table> found;
        for (std::string& name : firstColumn(db.get(), "SELECT name FROM sqlite_master WHERE type = 'table'"
                                                       " AND name NOT GLOB 'sqlite_*'"))
            found.push_back({name, columnsOf(db.get(), name)});
        return found;
    }();
    return tables;
}

// Whether `name` is that of a temporary file beside a file named `target`: `target` + ".tmp",
// digits, and perhaps "-journal".
bool isTemporaryOf(const std::string& name, const std::string& target) {
    const std::string prefix = target + ".tmp";
    if (name.rfind(prefix, 0) != 0) return false;
    std::string_view rest(name);
    rest.remove_prefix(prefix.size());
    const size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
    return digits > 0 && (digits == rest.size() || rest.substr(digits) == "-journal");
}

// One copy of a database into another through the engine's backup interface; what is left
// unfinished is rolled back when it goes out of scope.
class Backup {
public:
    Backup(sqlite3* to, sqlite3* from) : backup_(sqlite3_backup_init(to, "main", from, "main")) {
        if (!backup_) throw FileProblem(sqlite3_errmsg(to));
    }
    ~Backup() { finish(); }
    Backup(const Backup&) = delete;
    Backup& operator=(const Backup&) = delete;

    int step(int pages) { return sqlite3_backup_step(backup_, pages); }
    int finish() {
        const int rc = backup_ ? sqlite3_backup_finish(backup_) : SQLITE_OK;
        backup_ = nullptr;
        return rc;
    }

private:
    sqlite3_backup* backup_;
};

// Raises unless the engine answered `expected`: FileBusy when another copy held the file past
// the wait.
void throwUnless(int rc, int expected) {
    if (rc == expected) return;
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) throw FileBusy(sqlite3_errstr(rc));
    throw FileProblem(sqlite3_errstr(rc));
}

void exec(sqlite3* db, const std::string& sql) { throwUnless(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK); }

// The file change counter of an open database's header, which every commit of any connection
// changes; read while a lock is held, so that it belongs to the content that lock sees.
uint32_t changeCounter(sqlite3* db) {
    sqlite3_file* file = nullptr;
    unsigned char bytes[4] = {};
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file)
        throw FileProblem(sqlite3_errmsg(db));
    const int rc = file->pMethods->xRead(file, bytes, sizeof bytes, 24);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) throw FileProblem(sqlite3_errstr(rc));  // an empty file reads as 0
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// A consistent copy of the open database `db` into the temporary file `to`, taken in one read
// transaction of `db`; the change counter of the content copied.
uint32_t copyLiveContent(sqlite3* db, const TemporaryFile& to) {
    exec(db, "BEGIN");
    struct EndRead {
        sqlite3* db;
        ~EndRead() { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); }
    } endRead{db};
    exec(db, "SELECT count(*) FROM sqlite_master");  // the read lock, the same as the copy's
    const uint32_t counter = changeCounter(db);
    auto target = open(to.path(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    Backup backup(target.get(), db);
    throwUnless(backup.step(-1), SQLITE_DONE);
    throwUnless(backup.finish(), SQLITE_OK);
    return counter;
}

// How often the content is copied aside again because another copy saved in between before the
// restore gives up.
constexpr int kMostCopies = 20;

}  // namespace

std::string joinPath(const std::string& folder, const std::string& name) {
    std::string joined = folder;
    while (!joined.empty() && (joined.back() == '/' || joined.back() == '\\')) joined.pop_back();
    return joined + "/" + name;
}

int32_t readFormatVersion(const std::string& path, const std::string& table, const std::string& field) {
    if (!plainName(table) || !plainName(field)) throw FileProblem("invalid table or column name");
    if (!std::filesystem::exists(path)) throw FileProblem("file not found: " + path);
    auto db = open(path, SQLITE_OPEN_READONLY);
    auto stmt = prepare(db.get(), "SELECT \"" + field + "\" FROM \"" + table + "\"");
    if (sqlite3_step(stmt.get()) != SQLITE_ROW ||
        sqlite3_column_type(stmt.get(), 0) != SQLITE_INTEGER)
        throw FileProblem("no format version in " + path);
    return sqlite3_column_int(stmt.get(), 0);
}

void copyDatabase(const std::string& from, const TemporaryFile& to) {
    if (!std::filesystem::exists(from)) throw FileProblem("file not found: " + from);
    auto source = open(from, SQLITE_OPEN_READONLY);
    // Another copy of the program writing the file is waited for as long as any call waits.
    const storage::OtherCopyWait wait(source.get());
    auto target = open(to.path(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    Backup backup(target.get(), source.get());
    int rc = SQLITE_OK;
    do rc = backup.step(-1);
    while (rc == SQLITE_OK);
    backup.finish();
    throwUnless(rc, SQLITE_DONE);
}

void replaceContent(const std::string& live, const std::string& copy, const TemporaryFile& previous,
                    const std::string& previousTarget) {
    auto db = open(live, SQLITE_OPEN_READWRITE);
    const storage::OtherCopyWait wait(db.get());
    // As the data server: a commit reaches the disk, the folder's deleted journal included.
    exec(db.get(), "PRAGMA synchronous=EXTRA");
    auto source = open(copy, SQLITE_OPEN_READONLY);
    for (int attempt = 1;; ++attempt) {
        const uint32_t copied = copyLiveContent(db.get(), previous);
        Backup restore(db.get(), source.get());
        throwUnless(restore.step(0), SQLITE_OK);  // locks the live file, writes nothing yet
        if (changeCounter(db.get()) != copied) {
            // Another copy saved after the content was copied aside: copy it again.
            if (attempt == kMostCopies) throw FileBusy(sqlite3_errstr(SQLITE_BUSY));
            continue;
        }
        previous.replace(previousTarget);
        throwUnless(restore.step(-1), SQLITE_DONE);
        throwUnless(restore.finish(), SQLITE_OK);
        return;
    }
}

void removeDatabaseFile(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::filesystem::remove(path + "-journal", ignored);
}

void stampFormatVersion(const std::string& path, int32_t version) {
    auto db = open(path, SQLITE_OPEN_READWRITE);
    const std::string sql = "PRAGMA user_version = " + std::to_string(version);
    if (sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw FileProblem(sqlite3_errmsg(db.get()));
}

int32_t formatVersionOf(const std::string& path) {
    auto db = open(path, SQLITE_OPEN_READONLY);
    return intPragma(db.get(), "user_version");
}

Soundness checkUserDataFile(const std::string& path, int32_t version) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return Soundness::NotAFile;
    const std::vector<Table>& expected = currentTables();
    try {
        auto db = open(path, SQLITE_OPEN_READONLY);
        auto integrity = prepare(db.get(), "PRAGMA integrity_check");
        if (sqlite3_step(integrity.get()) != SQLITE_ROW ||
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(integrity.get(), 0))) != "ok")
            return Soundness::NotADatabase;
        std::vector<std::vector<std::string>> columns;
        for (const Table& table : expected) {
            columns.push_back(columnsOf(db.get(), table.name));
            if (columns.back().empty()) return Soundness::NotUserData;
        }
        if (intPragma(db.get(), "user_version") != version) return Soundness::OtherVersion;
        for (size_t i = 0; i < expected.size(); ++i)
            if (columns[i] != expected[i].columns) return Soundness::NotUserData;
        return Soundness::Sound;
    } catch (const FileProblem&) {
        return Soundness::NotADatabase;  // not even readable as a database
    }
}

bool hasUnfinishedChange(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path + "-journal", error)) return false;
    // Asked of the engine: a connection that may not write refuses to read a file whose journal
    // it would roll back, and reads one whose journal it ignores (a header never completed) or
    // that another connection is still writing.
    auto db = open(path, SQLITE_OPEN_READONLY);
    sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    return sqlite3_extended_errcode(db.get()) == SQLITE_READONLY_ROLLBACK;
}

TemporaryFile::TemporaryFile(const std::string& target) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = target + ".tmp" + std::to_string(random() % 1000000);
        held_ = dispatch::createHeld(path_);
        if (held_ >= 0) return;
        if (errno != EEXIST) break;
    }
    throw FileProblem(std::string(std::strerror(errno)) + ": " + path_);
}

void TemporaryFile::replace(const std::string& target) const {
    std::error_code error;
    std::filesystem::rename(path_, target, error);
    if (error) throw FileProblem(error.message() + ": " + target);
    // The rename reaches the disk only with its folder: without this, a power cut soon after
    // could bring the old file back after the user was told it was replaced. The file is
    // replaced whether or not the folder's sync succeeds, so its failure is not reported.
    const std::string folder = std::filesystem::path(target).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

TemporaryFile::~TemporaryFile() {
    // Unless it took the place of its target: a file at its name then is another one's.
    if (dispatch::stillAt(held_, path_)) removeDatabaseFile(path_);
    ::close(held_);
}

void removeLeftoverTemporaries(const std::string& target) {
    const std::filesystem::path path(target);
    const std::string name = path.filename().string();
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    constexpr std::string_view kJournal = "-journal";
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (!isTemporaryOf(entry->path().filename().string(), name)) continue;
        const std::string found = entry->path().string();
        if (!found.ends_with(kJournal)) {
            dispatch::removeIfAbandoned(found, found + std::string(kJournal));
            continue;
        }
        // A journal goes with its file, and is abandoned without it.
        std::error_code ignored;
        if (!std::filesystem::exists(std::filesystem::symlink_status(found.substr(0, found.size() - kJournal.size()), ignored)))
            dispatch::removeIfAbandoned(found);
    }
}

}  // namespace venka
