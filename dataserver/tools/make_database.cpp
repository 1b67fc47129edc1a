// make_database [--keep] OUTPUT SCRIPT...: builds a new SQLite database file from SQL scripts.
// The file is built beside OUTPUT under a temporary name and renamed into place only when every
// script ran, so a failed build never leaves a half-made database behind.
// With --keep an existing OUTPUT is left as it is and never replaced (the user's data file: a
// rebuild must not empty it).
#include <sqlite3.h>

#include "Collation.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

bool runScript(sqlite3* db, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "make_database: cannot read " << path << "\n";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    char* message = nullptr;
    if (sqlite3_exec(db, text.str().c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::cerr << "make_database: " << path << ": " << (message ? message : "error") << "\n";
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Puts the finished file in place: over OUTPUT, or with `keep` only where no file is (a link
// fails on an existing name, so a file made meanwhile is not replaced either).
bool putInPlace(const std::filesystem::path& temporary, const std::filesystem::path& output,
                bool keep) {
    std::error_code error;
    if (!keep) {
        std::filesystem::rename(temporary, output, error);
        return !error;
    }
    std::filesystem::create_hard_link(temporary, output, error);
    std::filesystem::remove(temporary);
    return !error || error == std::errc::file_exists;
}

}  // namespace

int main(int argc, char** argv) {
    const bool keep = argc > 1 && std::string(argv[1]) == "--keep";
    const int first = keep ? 2 : 1;
    if (argc < first + 2) {
        std::cerr << "usage: make_database [--keep] OUTPUT SCRIPT...\n";
        return 2;
    }
    const std::filesystem::path output = argv[first];
    if (keep && std::filesystem::exists(std::filesystem::symlink_status(output))) return 0;
    const std::filesystem::path temporary = output.string() + ".tmp";
    std::filesystem::remove(temporary);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(temporary.c_str(), &db) == SQLITE_OK;
    ok = ok && storage::registerAlphabeticalCollation(db) == SQLITE_OK;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = first + 1; ok && i < argc; ++i) ok = runScript(db, argv[i]);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!ok) {
        std::filesystem::remove(temporary);
        return 1;
    }
    return putInPlace(temporary, output, keep) ? 0 : 1;
}
