// The connection the test support opens on a data file, with the program's collation registered
// (shared by Fixtures.cpp and LargeRegister.cpp only).
#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "Collation.h"

namespace testsupport::internal {

struct Connection {
    sqlite3* db = nullptr;
    Connection(const std::string& path, int flags) {
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            // A failed open still gives a handle (or none), and only a close frees it.
            sqlite3_close(db);
            throw std::runtime_error("cannot open " + path);
        }
        storage::registerAlphabeticalCollation(db);
    }
    ~Connection() { sqlite3_close(db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs `sql`; raises std::runtime_error with SQLite's message when it fails.
    void exec(const std::string& sql) const {
        char* message = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string text = message ? message : "error";
            sqlite3_free(message);
            throw std::runtime_error("SQL failed: " + text);
        }
    }
};

}  // namespace testsupport::internal
