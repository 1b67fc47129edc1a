// make_database OUTPUT SCRIPT...: builds a new SQLite database file from SQL scripts.
// The file is built beside OUTPUT under a temporary name and renamed into place only when every
// script ran, so a failed build never leaves a half-made database behind.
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: make_database OUTPUT SCRIPT...\n";
        return 2;
    }
    const std::filesystem::path output = argv[1];
    const std::filesystem::path temporary = output.string() + ".tmp";
    std::filesystem::remove(temporary);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(temporary.c_str(), &db) == SQLITE_OK;
    ok = ok && storage::registerAlphabeticalCollation(db) == SQLITE_OK;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 2; ok && i < argc; ++i) ok = runScript(db, argv[i]);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!ok) {
        std::filesystem::remove(temporary);
        return 1;
    }
    std::filesystem::rename(temporary, output);
    return 0;
}
