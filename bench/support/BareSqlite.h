// The bare SQLite work beneath a data server call, for the floors: the file opened as the data
// server opens it (without SQLite's per-call mutex, synchronous=EXTRA), its statements prepared,
// stepped and finalized with nothing of the server's own around them.
#pragma once

#include <sqlite3.h>

#include <string>

namespace benchsupport {

// One open of a file, as the data server opens it for one call.
struct Bare {
    sqlite3* db = nullptr;
    explicit Bare(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        exec("PRAGMA synchronous=EXTRA");
    }
    ~Bare() { sqlite3_close(db); }
    Bare(const Bare&) = delete;
    Bare& operator=(const Bare&) = delete;
    void exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

// One statement, prepared once and run as often as needed.
struct Prepared {
    sqlite3_stmt* stmt = nullptr;
    Prepared(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Prepared() { sqlite3_finalize(stmt); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    // Steps through every row, calling `row` on each, and resets the statement.
    template <class Row>
    void each(Row row) {
        while (sqlite3_step(stmt) == SQLITE_ROW) row(stmt);
        sqlite3_reset(stmt);
    }
    void run() {
        each([](sqlite3_stmt*) {});
    }
};

}  // namespace benchsupport
