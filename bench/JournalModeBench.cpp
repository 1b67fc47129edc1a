// Which journal mode the data files use. The data server opens the file, runs one member's
// statements and closes it again on every call; each mode is measured that way, with
// synchronous=FULL (no committed change may be lost on a crash or power cut). The rollback
// journal is the floor.
#include <sqlite3.h>

#include "support/Fixtures.h"
#include "support/RatioMain.h"

namespace {

void oneCall(const std::string& path, const char* journalMode) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const std::string pragmas =
        std::string("PRAGMA journal_mode=") + journalMode + "; PRAGMA synchronous=FULL;";
    sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE) VALUES ('12345678Z', 'X');"
                 "SELECT MAX(T01_CSDE) FROM T01_DECLARANTES;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void run(benchmark::State& state, const char* journalMode) {
    testsupport::TempFolder folder;
    const std::string path = folder.file("KIRUMOD.mdb");
    testsupport::buildDatabase(path, {"user_schema.sql", "user_defaults.sql"});
    for (auto _ : state) oneCall(path, journalMode);
}

void Delete(benchmark::State& state) { run(state, "DELETE"); }
void Wal(benchmark::State& state) { run(state, "WAL"); }
void Truncate(benchmark::State& state) { run(state, "TRUNCATE"); }

}  // namespace

BENCHMARK(Delete)->Name("InsertCall/Floor");
BENCHMARK(Wal)->Name("InsertCall/WAL");
BENCHMARK(Truncate)->Name("InsertCall/TRUNCATE");

int main(int argc, char** argv) { return benchsupport::runWithRatios(argc, argv, {}); }
