// The bare SQLite work beneath a data server call, for the floors: the file opened as the data
// server opens it (without SQLite's per-call mutex, synchronous=EXTRA), its statements prepared,
// bound, stepped and finalized with nothing of the server's own around them. Every result is
// checked: a statement that fails raises SqliteError, and a floor run through reportingErrors
// is reported as failed instead of measuring work that was not done.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace benchsupport {

struct SqliteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Raises SqliteError with the file's message unless `rc` is `expected`.
inline void check(sqlite3* db, int rc, const char* what, int expected = SQLITE_OK) {
    if (rc != expected) throw SqliteError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

// Runs `body`, a benchmark's work on bare SQLite; an error it raises marks the benchmark failed.
template <class Body>
void reportingErrors(benchmark::State& state, Body&& body) {
    try {
        body();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

// One open of a file, as the data server opens it for one call.
struct Bare {
    sqlite3* db = nullptr;
    explicit Bare(const std::string& path) {
        const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            sqlite3_close(db);
            throw SqliteError("open " + path + ": " + message);
        }
        exec("PRAGMA synchronous=EXTRA");
    }
    ~Bare() { sqlite3_close(db); }
    Bare(const Bare&) = delete;
    Bare& operator=(const Bare&) = delete;
    void exec(const char* sql) { check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), sql); }
};

// One statement, prepared once and run as often as needed.
struct Prepared {
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
    Prepared(sqlite3* file, const char* sql) : db(file) { check(db, sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), sql); }
    ~Prepared() { sqlite3_finalize(stmt); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    Prepared& bind(int index, double value) {
        check(db, sqlite3_bind_double(stmt, index, value), "bind");
        return *this;
    }
    Prepared& bind(int index, int64_t value) {
        check(db, sqlite3_bind_int64(stmt, index, value), "bind");
        return *this;
    }
    Prepared& bind(int index, int32_t value) { return bind(index, int64_t{value}); }
    Prepared& bind(int index, const std::string& value) {
        check(db, sqlite3_bind_text(stmt, index, value.c_str(), -1, SQLITE_TRANSIENT), "bind");
        return *this;
    }
    // Steps through every row, calling `row` on each, and resets the statement.
    template <class Row>
    void each(Row row) {
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
        sqlite3_reset(stmt);
        check(db, rc, sqlite3_sql(stmt), SQLITE_DONE);
    }
    void run() {
        each([](sqlite3_stmt*) {});
    }
};

}  // namespace benchsupport
