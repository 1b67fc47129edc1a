// Which journal mode the data files use. The data server opens the file, runs one member's
// statements and closes it again on every call; each mode is measured that way, the file opened
// as the data server opens it (without SQLite's per-call mutex, synchronous=EXTRA: no committed
// change may be lost on a crash or power cut). The rollback journal, the server's own mode, is
// the floor; synchronous=FULL beside it shows what EXTRA's sync of the folder once the journal
// is deleted costs (without it, a power cut right after a call could bring the journal back and
// undo the change).
#include <sqlite3.h>

#include <string>

#include "support/BareSqlite.h"
#include "support/Fixtures.h"
#include "support/RatioMain.h"

namespace {

void oneCall(const std::string& path, const char* journalMode, const char* synchronous) {
    benchsupport::Bare file(path);
    const std::string pragmas = std::string("PRAGMA journal_mode=") + journalMode + ";" +
                                (synchronous ? std::string("PRAGMA synchronous=") + synchronous + ";" : "");
    file.exec(pragmas.c_str());
    file.exec("INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE) VALUES ('12345678Z', 'X')");
    benchsupport::Prepared(file.db, "SELECT MAX(T01_CSDE) FROM T01_DECLARANTES").each([](sqlite3_stmt* row) {
        benchmark::DoNotOptimize(sqlite3_column_int(row, 0));
    });
}

// `synchronous` null: the data server's own setting.
void run(benchmark::State& state, const char* journalMode, const char* synchronous = nullptr) {
    testsupport::TempFolder folder;
    const std::string path = folder.file("KIRUMOD.mdb");
    testsupport::buildDatabase(path, {"user_schema.sql", "user_defaults.sql"});
    benchsupport::reportingErrors(state, [&] {
        for (auto _ : state) oneCall(path, journalMode, synchronous);
    });
}

void Delete(benchmark::State& state) { run(state, "DELETE"); }
void DeleteFull(benchmark::State& state) { run(state, "DELETE", "FULL"); }
void Wal(benchmark::State& state) { run(state, "WAL"); }
void Truncate(benchmark::State& state) { run(state, "TRUNCATE"); }

}  // namespace

BENCHMARK(Delete)->Name("InsertCall/Floor");
BENCHMARK(DeleteFull)->Name("InsertCall/DELETE_FULL");
BENCHMARK(Wal)->Name("InsertCall/WAL");
BENCHMARK(Truncate)->Name("InsertCall/TRUNCATE");

int main(int argc, char** argv) { return benchsupport::runWithRatios(argc, argv, {}); }
