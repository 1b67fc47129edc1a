// The stores' heaviest calls, made the program's way (create by ProgID, set the path, call one
// member), against the bare SQLite floor of the same rows:
//  - saving the annex of one declaration with 200 establishments x 6 products through
//    GuardarAnexos, all lines new and then with a tenth of the bases changed, against the same
//    statements the data server's save runs on the same rows in one transaction (the
//    declaration's check, the read of its stored lines, the new lines' establishments' checks
//    and inserts or the changed lines' updates, the declaration's sums and rates);
//  - the import's per-declarant calls, NifRepetido then ImportarDte, against the same statements
//    with their own opens and closes;
//  - ObtenerDeclarantes of 30,000 declarants into its table buffer, against reading the rows.
//
// The files live in TMPDIR, by default /dev/shm when there is one, so that the disk's sync time
// does not hide the server's own cost.
#include <sqlite3.h>

#include <array>
#include <functional>
#include <string>

#include "dispatch/CreateObject.h"
#include "support/BareSqlite.h"
#include "support/Fixtures.h"
#include "support/RatioMain.h"

namespace {

using dispatch::Variant;
using dispatch::VariantArray;

constexpr int32_t kEstablishments = 200;
constexpr int32_t kProducts = 6;
constexpr int32_t kLines = kEstablishments * kProducts;
constexpr int32_t kDeclaration = 1;
constexpr double kRate = 24040.0;  // of each product
constexpr int kImports = 30000;
constexpr int kDeclarants = 30000;

using benchsupport::Bare;
using benchsupport::Prepared;

dispatch::ObjectPtr server(const char* className, const std::string& mdbmod) {
    dispatch::setLibraryFolder(testsupport::libraryDir());
    return testsupport::store(className, mdbmod);
}

// ---- the annex of one declaration ---------------------------------------------------------

struct AnnexFolder {
    testsupport::DataFolder data;
    AnnexFolder() {
        std::string sql = "BEGIN; INSERT INTO T03_DECLARACIONES (T03_CSDC, T03_CSDE, T03_EJERCI, T03_PERIOD)"
                          " VALUES (1, 1, 2004, 2);";
        for (int32_t e = 1; e <= kEstablishments; ++e)
            sql += "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSDE, T02_CIM) VALUES (1, 'CIM" + std::to_string(e) + "');";
        testsupport::runSql(data.mdbmod, sql + "COMMIT;");
    }
    void deleteLines() { testsupport::runSql(data.mdbmod, "DELETE FROM T04_ANEXOS"); }
    // The program's save of the declaration's annex table.
    Variant save(Variant& lines);
};

double baseOf(int32_t line) { return 100000.0 + line; }

// The annex table of all lines, none stored yet.
Variant newAnnex() {
    VariantArray table(0, 8, 0, kLines);
    for (int32_t line = 0; line < kLines; ++line) {
        const int32_t row = line + 1;
        table.at(1, row) = kDeclaration;
        table.at(2, row) = 1 + line / kProducts;
        table.at(3, row) = static_cast<uint8_t>(1 + line % kProducts);
        table.at(4, row) = 0.0;
        table.at(5, row) = baseOf(line);
        table.at(6, row) = kRate;
        table.at(7, row) = baseOf(line) * 0.2404;
    }
    return table;
}

Variant rates() {
    VariantArray vector(0, 5);
    for (int32_t i = 0; i < 6; ++i) vector.at(i) = kRate;
    return vector;
}

Variant AnnexFolder::save(Variant& lines) {
    static Variant rateVector = rates();
    return server("cKRAnexos", data.mdbmod)->call("GuardarAnexos", lines, rateVector, kDeclaration);
}

// Reads every value of a row, as the data server reads it into its table.
void readRow(sqlite3_stmt* stmt) {
    for (int column = 0; column < sqlite3_column_count(stmt); ++column)
        if (sqlite3_column_type(stmt, column) == SQLITE_TEXT)
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, column));
        else
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, column));
}

// The statement `sql` with the declaration's key bound, every row read.
void readForDeclaration(sqlite3* db, const char* sql) {
    Prepared query(db, sql);
    sqlite3_bind_int(query.stmt, 1, kDeclaration);
    query.each(readRow);
}

// The floor of the data server's annex save, GuardarAnexos (cKRAnexos::GuardarAnexos,
// cKRT04::merge and cKRT03::GuardarDeclaracion): its statements, on the same rows, in one
// transaction of a file opened as the server opens it. `writeLines` runs the merge's writes of
// the lines (the new lines' establishment checks and inserts, or the changed lines' updates).
// This follows the server's save statement by statement: when the save gains a statement (say, a
// read of the stored lines to compare them with the lines the window loaded), add it here.
void bareAnnexSave(const std::string& path, const std::function<void(sqlite3*)>& writeLines) {
    Bare file(path);
    file.exec("BEGIN IMMEDIATE");
    readForDeclaration(file.db, "SELECT COUNT(*) FROM T03_DECLARACIONES WHERE T03_CSDC = ?");
    readForDeclaration(file.db,
                       "SELECT T04_CSAN, T04_CSDC, T04_CSES, T04_CODPRO, T04_SUMEXE, T04_BASIMP, T04_TIPIMP,"
                       " T04_CUOTA FROM T04_ANEXOS WHERE T04_CSDC = ? ORDER BY T04_CSES, T04_CODPRO");
    writeLines(file.db);
    // The declaration's sums per product and their total, then its rates.
    std::array<double, 6 * 3> sums{};
    {
        Prepared perProduct(file.db,
                            "SELECT T04_CODPRO, SUM(T04_SUMEXE), SUM(T04_BASIMP), SUM(T04_CUOTA) FROM T04_ANEXOS"
                            " WHERE T04_CSDC = ? AND T04_CODPRO BETWEEN 1 AND 6 GROUP BY T04_CODPRO");
        sqlite3_bind_int(perProduct.stmt, 1, kDeclaration);
        perProduct.each([&sums](sqlite3_stmt* row) {
            const int product = sqlite3_column_int(row, 0) - 1;
            for (int i = 0; i < 3; ++i) sums[static_cast<size_t>(product * 3 + i)] = sqlite3_column_double(row, i + 1);
        });
    }
    std::string update = "UPDATE T03_DECLARACIONES SET ";
    for (int k = 1; k <= 6; ++k) {
        const std::string digit = std::to_string(k);
        update += "T03_SUMEX" + digit + " = ?, T03_BASIM" + digit + " = ?, T03_CUOTA" + digit + " = ?, ";
    }
    update += "T03_TOTCUO = ? WHERE T03_CSDC = ?";
    Prepared sumsUpdate(file.db, update.c_str());
    double total = 0;
    for (size_t i = 0; i < sums.size(); ++i) {
        sqlite3_bind_double(sumsUpdate.stmt, static_cast<int>(i) + 1, sums[i]);
        if (i % 3 == 2) total += sums[i];
    }
    sqlite3_bind_double(sumsUpdate.stmt, 19, total);
    sqlite3_bind_int(sumsUpdate.stmt, 20, kDeclaration);
    sumsUpdate.run();
    Prepared rates(file.db,
                   "UPDATE T03_DECLARACIONES SET T03_TIPIM1 = ?, T03_TIPIM2 = ?, T03_TIPIM3 = ?,"
                   " T03_TIPIM4 = ?, T03_TIPIM5 = ?, T03_TIPIM6 = ? WHERE T03_CSDC = ?");
    for (int k = 1; k <= 6; ++k) sqlite3_bind_double(rates.stmt, k, kRate);
    sqlite3_bind_int(rates.stmt, 7, kDeclaration);
    rates.run();
    file.exec("COMMIT");
}

// Every line new: each establishment looked up once, before its first line is inserted.
void AnnexNew_Floor(benchmark::State& state) {
    AnnexFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        folder.deleteLines();
        state.ResumeTiming();
        bareAnnexSave(folder.data.mdbmod, [](sqlite3* db) {
            Prepared establishment(db, "SELECT COUNT(*) FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = ?");
            Prepared insert(db,
                            "INSERT INTO T04_ANEXOS (T04_CSDC, T04_CSES, T04_CODPRO, T04_SUMEXE, T04_BASIMP,"
                            " T04_TIPIMP, T04_CUOTA) VALUES (?, ?, ?, ?, ?, ?, ?)");
            for (int32_t line = 0; line < kLines; ++line) {
                const int32_t cses = 1 + line / kProducts;
                if (line % kProducts == 0) {
                    sqlite3_bind_int(establishment.stmt, 1, cses);
                    establishment.each(readRow);
                }
                sqlite3_bind_int(insert.stmt, 1, kDeclaration);
                sqlite3_bind_int(insert.stmt, 2, cses);
                sqlite3_bind_int(insert.stmt, 3, 1 + line % kProducts);
                sqlite3_bind_double(insert.stmt, 4, 0.0);
                sqlite3_bind_double(insert.stmt, 5, baseOf(line));
                sqlite3_bind_double(insert.stmt, 6, kRate);
                sqlite3_bind_double(insert.stmt, 7, baseOf(line) * 0.2404);
                insert.run();
            }
        });
    }
}

void AnnexNew_Server(benchmark::State& state) {
    AnnexFolder folder;
    Variant table = newAnnex();
    for (auto _ : state) {
        state.PauseTiming();
        folder.deleteLines();
        state.ResumeTiming();
        benchmark::DoNotOptimize(folder.save(table));
    }
}

// Every tenth line gets another base at each save.
bool changes(int32_t line) { return line % 10 == 0; }
double changedBase(int32_t line, int64_t round) { return baseOf(line) + static_cast<double>(round % 2 + 1); }

// A tenth of the lines changed: only those are updated, as the server leaves an unchanged line be.
void AnnexChanged_Floor(benchmark::State& state) {
    AnnexFolder folder;
    Variant table = newAnnex();
    folder.save(table);
    int64_t round = 0;
    for (auto _ : state) {
        bareAnnexSave(folder.data.mdbmod, [round](sqlite3* db) {
            Prepared update(db,
                            "UPDATE T04_ANEXOS SET T04_SUMEXE = ?, T04_TIPIMP = ?, T04_BASIMP = ?, T04_CUOTA = ?"
                            " WHERE T04_CSDC = ? AND T04_CSES = ? AND T04_CODPRO = ?");
            for (int32_t line = 0; line < kLines; ++line) {
                if (!changes(line)) continue;
                sqlite3_bind_double(update.stmt, 1, 0.0);
                sqlite3_bind_double(update.stmt, 2, kRate);
                sqlite3_bind_double(update.stmt, 3, changedBase(line, round));
                sqlite3_bind_double(update.stmt, 4, changedBase(line, round) * 0.2404);
                sqlite3_bind_int(update.stmt, 5, kDeclaration);
                sqlite3_bind_int(update.stmt, 6, 1 + line / kProducts);
                sqlite3_bind_int(update.stmt, 7, 1 + line % kProducts);
                update.run();
            }
        });
        ++round;
    }
}

void AnnexChanged_Server(benchmark::State& state) {
    AnnexFolder folder;
    Variant table = newAnnex();
    folder.save(table);
    Variant stored = server("cKRAnexos", folder.data.mdbmod)->call("CargarAnexos", kDeclaration);
    int64_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int32_t line = 0; line < kLines; ++line)
            if (changes(line)) {
                stored.array().at(5, line + 1) = changedBase(line, round);
                stored.array().at(7, line + 1) = changedBase(line, round) * 0.2404;
            }
        ++round;
        state.ResumeTiming();
        benchmark::DoNotOptimize(folder.save(stored));
    }
}

// ---- the import's per-declarant calls -----------------------------------------------------

std::string nifOf(int i) { return "N" + std::to_string(i); }

// One bare import of a declarant: the NIF lookup, then the insert and the read of its key, each
// with its own open and close of the file.
void bareImport(const std::string& path, const std::string& nif) {
    {
        Bare file(path);
        Prepared find(file.db, "SELECT T01_CSDE FROM T01_DECLARANTES WHERE T01_NIF = ?");
        sqlite3_bind_text(find.stmt, 1, nif.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(find.stmt) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(find.stmt, 0));
    }
    Bare file(path);
    Prepared insert(file.db,
                    "INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE, T01_SIGLAS, T01_VIAPUB, T01_NUMERO,"
                    " T01_LETRA, T01_ESCALE, T01_PISO, T01_MANO, T01_CODPRO, T01_CODPOS, T01_CODMUN,"
                    " T01_NOMMUN, T01_TELEPRE, T01_TELENUM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const char* texts[] = {nif.c_str(), "NOMBRE", "CL", "KALE NAGUSIA"};
    for (int k = 0; k < 4; ++k) sqlite3_bind_text(insert.stmt, k + 1, texts[k], -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert.stmt, 5, 12);
    for (int k = 6; k <= 9; ++k) sqlite3_bind_text(insert.stmt, k, "A", -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert.stmt, 10, 20);
    sqlite3_bind_int(insert.stmt, 11, 20800);
    sqlite3_bind_int(insert.stmt, 12, 3);
    sqlite3_bind_text(insert.stmt, 13, "URBELTZ", -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert.stmt, 14, 999);
    sqlite3_bind_int(insert.stmt, 15, 123456);
    insert.run();
    Prepared max(file.db, "SELECT MAX(T01_CSDE) FROM T01_DECLARANTES");
    if (sqlite3_step(max.stmt) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(max.stmt, 0));
}

// The import of an exchange file: each iteration imports 30,000 declarants into a new file.
void Import_Floor(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::DataFolder data;
        state.ResumeTiming();
        for (int i = 0; i < kImports; ++i) bareImport(data.mdbmod, nifOf(i));
    }
}

void Import_Server(benchmark::State& state) {
    Variant form = VariantArray(0, 17, 0, 1);
    const Variant slots[] = {Variant(), "", "NOMBRE", "CL", "KALE NAGUSIA", "12", "A", "A", "A", "A", "20",
                             "20800", "3", "URBELTZ", "999", "123456"};
    for (int32_t k = 0; k <= 15; ++k) form.array().at(k, 0) = slots[k];
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::DataFolder data;
        state.ResumeTiming();
        for (int i = 0; i < kImports; ++i) {
            const std::string nif = nifOf(i);
            benchmark::DoNotOptimize(server("cKRDeclarante", data.mdbmod)->call("NifRepetido", nif));
            form.array().at(1, 0) = nif;
            benchmark::DoNotOptimize(server("cKRDeclarante", data.mdbmod)->call("ImportarDte", form));
        }
    }
}

// ---- the list of 30,000 declarants --------------------------------------------------------

struct DeclarantsFolder {
    testsupport::DataFolder data;
    DeclarantsFolder() {
        std::string sql = "BEGIN;";
        for (int i = 0; i < kDeclarants; ++i)
            sql += "INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE, T01_NOMMUN, T01_CODPRO) VALUES ('" +
                   std::to_string((i * 7919) % kDeclarants) + "X', 'NOMBRE DEL DECLARANTE " + std::to_string(i) +
                   "', 'URBELTZ', 20);";
        testsupport::runSql(data.mdbmod, sql + "COMMIT;");
    }
};

const std::string& declarants() {
    static DeclarantsFolder folder;
    return folder.data.mdbmod;
}

void ObtenerDeclarantes_Floor(benchmark::State& state) {
    const std::string& path = declarants();
    for (auto _ : state) {
        Bare file(path);
        Prepared list(file.db,
                      "SELECT T01_CSDE, T01_NIF, T01_NOMBRE, T01_NOMMUN, T01_CODPRO FROM T01_DECLARANTES"
                      " ORDER BY T01_NIF");
        while (sqlite3_step(list.stmt) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int(list.stmt, 0));
            for (int c = 1; c <= 3; ++c) benchmark::DoNotOptimize(sqlite3_column_text(list.stmt, c));
            benchmark::DoNotOptimize(sqlite3_column_int(list.stmt, 4));
        }
    }
}

void ObtenerDeclarantes_Server(benchmark::State& state) {
    const std::string& path = declarants();
    for (auto _ : state)
        benchmark::DoNotOptimize(server("cKRDeclarante", path)->call("ObtenerDeclarantes"));
}

}  // namespace

BENCHMARK(AnnexNew_Floor)->Name("GuardarAnexosNew/Floor")->Unit(benchmark::kMillisecond);
BENCHMARK(AnnexNew_Server)->Name("GuardarAnexosNew/Server")->Unit(benchmark::kMillisecond);
BENCHMARK(AnnexChanged_Floor)->Name("GuardarAnexosChanged/Floor")->Unit(benchmark::kMillisecond);
BENCHMARK(AnnexChanged_Server)->Name("GuardarAnexosChanged/Server")->Unit(benchmark::kMillisecond);
BENCHMARK(Import_Floor)->Name("Import/Floor")->Unit(benchmark::kSecond);
BENCHMARK(Import_Server)->Name("Import/Server")->Unit(benchmark::kSecond);
BENCHMARK(ObtenerDeclarantes_Floor)->Name("ObtenerDeclarantes/Floor")->Unit(benchmark::kMillisecond);
BENCHMARK(ObtenerDeclarantes_Server)->Name("ObtenerDeclarantes/Server")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchsupport::filesInMemory();
    return benchsupport::runWithRatios(argc, argv,
                                       {{"GuardarAnexosNew", 3.0},
                                        {"GuardarAnexosChanged", 3.0},
                                        {"Import", 1.5},
                                        {"ObtenerDeclarantes", 2.0}});
}
