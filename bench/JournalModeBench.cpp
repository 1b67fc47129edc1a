// Which journal mode the data files use. The data server opens the file, runs one member's
// statements and closes it again on every call; each mode is measured that way, with
// synchronous=FULL (no committed change may be lost on a crash or power cut). The rollback
// journal is the floor; the data server's own setting adds a sync of the folder once the journal
// is deleted (synchronous=EXTRA), so that a power cut right after a call cannot bring the journal
// back and undo the change.
#include <sqlite3.h>

#include "support/Fixtures.h"
#include "support/RatioMain.h"

namespace {

void oneCall(const std::string& path, const char* journalMode, const char* synchronous) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const std::string pragmas =
        std::string("PRAGMA journal_mode=") + journalMode + "; PRAGMA synchronous=" + synchronous + ";";
    sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE) VALUES ('12345678Z', 'X');"
                 "SELECT MAX(T01_CSDE) FROM T01_DECLARANTES;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void run(benchmark::State& state, const char* journalMode, const char* synchronous = "FULL") {
    testsupport::TempFolder folder;
    const std::string path = folder.file("KIRUMOD.mdb");
    testsupport::buildDatabase(path, {"user_schema.sql", "user_defaults.sql"});
    for (auto _ : state) oneCall(path, journalMode, synchronous);
}

void Delete(benchmark::State& state) { run(state, "DELETE"); }
void DeleteExtra(benchmark::State& state) { run(state, "DELETE", "EXTRA"); }
void Wal(benchmark::State& state) { run(state, "WAL"); }
void Truncate(benchmark::State& state) { run(state, "TRUNCATE"); }

}  // namespace

BENCHMARK(Delete)->Name("InsertCall/Floor");
BENCHMARK(DeleteExtra)->Name("InsertCall/DELETE_EXTRA");
BENCHMARK(Wal)->Name("InsertCall/WAL");
BENCHMARK(Truncate)->Name("InsertCall/TRUNCATE");

int main(int argc, char** argv) { return benchsupport::runWithRatios(argc, argv, {}); }
