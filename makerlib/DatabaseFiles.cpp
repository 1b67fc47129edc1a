#include "DatabaseFiles.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>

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

namespace {

void copyPages(const std::string& from, const std::string& to) {
    if (!std::filesystem::exists(from)) throw FileProblem("file not found: " + from);
    auto source = open(from, SQLITE_OPEN_READONLY);
    auto target = open(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
    if (!backup) throw FileProblem(sqlite3_errmsg(target.get()));
    int rc = SQLITE_OK;
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) throw FileProblem(sqlite3_errstr(rc));
}

}  // namespace

void copyDatabase(const std::string& from, const std::string& to) {
    try {
        copyPages(from, to);
    } catch (...) {
        removeDatabaseFile(to);  // a copy that failed leaves nothing behind
        throw;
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
    try {
        auto db = open(path, SQLITE_OPEN_READONLY);
        auto integrity = prepare(db.get(), "PRAGMA integrity_check");
        if (sqlite3_step(integrity.get()) != SQLITE_ROW ||
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(integrity.get(), 0))) != "ok")
            return Soundness::NotADatabase;
        auto tables = prepare(db.get(),
                              "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND "
                              "upper(name) IN ('T00_GENERAL', 'T01_DECLARANTES', "
                              "'T02_ESTABLECIMIENTOS', 'T03_DECLARACIONES', 'T04_ANEXOS')");
        if (sqlite3_step(tables.get()) != SQLITE_ROW || sqlite3_column_int(tables.get(), 0) != 5)
            return Soundness::NotUserData;
        return intPragma(db.get(), "user_version") == version ? Soundness::Sound
                                                              : Soundness::OtherVersion;
    } catch (const FileProblem&) {
        return Soundness::NotADatabase;  // not even readable as a database
    }
}

std::string temporaryBeside(const std::string& target) {
    std::random_device random;
    return target + ".tmp" + std::to_string(random() % 1000000);
}

void replaceFile(const std::string& temporary, const std::string& target) {
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        removeDatabaseFile(temporary);  // a replacement that failed leaves nothing behind
        throw FileProblem(error.message() + ": " + target);
    }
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

}  // namespace venka
