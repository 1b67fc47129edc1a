// The stores' heaviest calls, made the program's way (create by ProgID, set the path, call one
// member), against the bare SQLite floor of the same rows:
//  - saving the annex of one declaration through GuardarAnexos: with 200 establishments x 6
//    products, all lines new and then with a tenth of the bases changed, called with three
//    arguments; with 2,000 establishments (12,000 lines), one line changed and then every line,
//    called as the annex window calls it (the lines it loaded, given back by each save, the
//    cause and the declaration it loaded them for), against the floor and against the yardstick
//    of the three-argument call of the same change, which compares nothing;
//  - the import's per-declarant calls, NifRepetido then ImportarDte, against the same statements
//    with their own opens and closes;
//  - ObtenerDeclarantes of 30,000 declarants into its table buffer, against reading the rows.
// The annex save's floor is benchsupport::bareAnnexSave, the statements the server's save runs.
//
// The files live in TMPDIR, by default /dev/shm when there is one, so that the disk's sync time
// does not hide the server's own cost.
#include <sqlite3.h>

#include <array>
#include <functional>
#include <string>

#include "dispatch/CreateObject.h"
#include "support/BareAnnexSave.h"
#include "support/BareSqlite.h"
#include "support/Fixtures.h"
#include "support/RatioMain.h"

namespace {

using dispatch::Variant;
using dispatch::VariantArray;

constexpr int32_t kProducts = 6;
constexpr int32_t kDeclaration = 1;  // declarant 1's of 2004, second quarter
constexpr double kRate = 24040.0;    // of each product
constexpr int kImports = 30000;
constexpr int kDeclarants = 30000;

using benchsupport::Bare;
using benchsupport::BareLine;
using benchsupport::BareMerge;
using benchsupport::Prepared;
using benchsupport::reportingErrors;

dispatch::ObjectPtr server(const char* className, const std::string& mdbmod) {
    dispatch::setLibraryFolder(testsupport::libraryDir());
    return testsupport::store(className, mdbmod);
}

// ---- the annex of one declaration ---------------------------------------------------------

constexpr std::array<double, 6> kRates = {kRate, kRate, kRate, kRate, kRate, kRate};

Variant rates() {
    VariantArray vector(0, 5);
    for (int32_t i = 0; i < 6; ++i) vector.at(i) = kRate;
    return vector;
}

double baseOf(int32_t line) { return 100000.0 + line; }

// Line `line` (from 0) with the base `base`: establishment 1 + line / 6, product 1 + line % 6.
BareLine lineOf(int32_t line, double base) {
    return {1 + line / kProducts, 1 + line % kProducts, 0.0, base, kRate, base * 0.2404};
}

// Declarant 1's declaration with no line yet and `establishments` establishments of declarant 1.
struct AnnexFolder {
    testsupport::DataFolder data;
    int32_t lines;
    explicit AnnexFolder(int32_t establishments) : lines(establishments * kProducts) {
        std::string sql = "BEGIN; INSERT INTO T03_DECLARACIONES (T03_CSDC, T03_CSDE, T03_EJERCI, T03_PERIOD)"
                          " VALUES (1, 1, 2004, 2);";
        for (int32_t e = 1; e <= establishments; ++e)
            sql += "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSDE, T02_CIM) VALUES (1, 'CIM" + std::to_string(e) + "');";
        testsupport::runSql(data.mdbmod, sql + "COMMIT;");
    }
    void deleteLines() { testsupport::runSql(data.mdbmod, "DELETE FROM T04_ANEXOS"); }

    // The annex table of all lines, none stored yet.
    Variant newAnnex() const {
        VariantArray table(0, 8, 0, lines);
        for (int32_t line = 0; line < lines; ++line) {
            const BareLine values = lineOf(line, baseOf(line));
            const int32_t row = line + 1;
            table.at(1, row) = kDeclaration;
            table.at(2, row) = values.establishment;
            table.at(3, row) = static_cast<uint8_t>(values.product);
            table.at(4, row) = values.exempt;
            table.at(5, row) = values.base;
            table.at(6, row) = values.rate;
            table.at(7, row) = values.amount;
        }
        return table;
    }
    // Every line stored; the lines as CargarAnexos reads them.
    Variant storeAll() {
        Variant table = newAnnex();
        server("cKRAnexos", data.mdbmod)->call("GuardarAnexos", table, rates(), kDeclaration);
        return server("cKRAnexos", data.mdbmod)->call("CargarAnexos", kDeclaration);
    }
    // The bare save of `merge`.
    void bareSave(const BareMerge& merge) const { benchsupport::bareAnnexSave(data.mdbmod, kDeclaration, merge, kRates); }
};

// The program's three-argument save of the declaration's annex table.
Variant plainSave(const std::string& mdbmod, const Variant& lines) {
    static const Variant rateVector = rates();
    return server("cKRAnexos", mdbmod)->call("GuardarAnexos", lines, rateVector, kDeclaration);
}

constexpr int32_t kEstablishments = 200;  // 1,200 lines

// Every line new: each establishment looked up once, before its first line is inserted.
void AnnexNew_Floor(benchmark::State& state) {
    AnnexFolder folder(kEstablishments);
    BareMerge merge;
    for (int32_t line = 0; line < folder.lines; ++line) merge.inserted.push_back(lineOf(line, baseOf(line)));
    reportingErrors(state, [&] {
        for (auto _ : state) {
            state.PauseTiming();
            folder.deleteLines();
            state.ResumeTiming();
            folder.bareSave(merge);
        }
    });
}

void AnnexNew_Server(benchmark::State& state) {
    AnnexFolder folder(kEstablishments);
    const Variant table = folder.newAnnex();
    for (auto _ : state) {
        state.PauseTiming();
        folder.deleteLines();
        state.ResumeTiming();
        benchmark::DoNotOptimize(plainSave(folder.data.mdbmod, table));
    }
}

// Every tenth line gets another base at each save.
bool changes(int32_t line) { return line % 10 == 0; }
double changedBase(int32_t line, int64_t round) { return baseOf(line) + static_cast<double>(round % 2 + 1); }

// The lines (where `changed` says so) with their base of round `round`.
BareMerge changedLines(int32_t lines, int64_t round, bool (*changed)(int32_t)) {
    BareMerge merge;
    for (int32_t line = 0; line < lines; ++line)
        if (changed(line)) merge.updated.push_back(lineOf(line, changedBase(line, round)));
    return merge;
}

// `stored` (the lines as CargarAnexos reads them, in line order) with the bases of round `round`.
void changeBases(Variant& stored, int32_t lines, int64_t round, bool (*changed)(int32_t)) {
    for (int32_t line = 0; line < lines; ++line)
        if (changed(line)) {
            stored.array().at(5, line + 1) = changedBase(line, round);
            stored.array().at(7, line + 1) = changedBase(line, round) * 0.2404;
        }
}

// The floor of a save that gives the lines `changed` selects another base: only those are
// updated, as the server leaves an unchanged line be.
void AnnexChanged_Floor(benchmark::State& state, int32_t establishments, bool (*changed)(int32_t)) {
    AnnexFolder folder(establishments);
    folder.storeAll();
    int64_t round = 0;
    reportingErrors(state, [&] {
        for (auto _ : state) {
            state.PauseTiming();
            const BareMerge merge = changedLines(folder.lines, round++, changed);
            state.ResumeTiming();
            folder.bareSave(merge);
        }
    });
}

void AnnexChanged_Server(benchmark::State& state) {
    AnnexFolder folder(kEstablishments);
    Variant stored = folder.storeAll();
    int64_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        changeBases(stored, folder.lines, round++, changes);
        state.ResumeTiming();
        benchmark::DoNotOptimize(plainSave(folder.data.mdbmod, stored));
    }
}

// ---- the annex window's save of a declaration of 12,000 lines ------------------------------

constexpr int32_t kBigEstablishments = 2000;  // 12,000 lines

bool firstLine(int32_t line) { return line == 0; }
bool everyLine(int32_t) { return true; }

// As the annex window saves: the lines it loaded go by reference and come back as the save left
// them, for the next save; the declaration it loaded them for goes with them.
void AnnexWindow_Compared(benchmark::State& state, bool (*changed)(int32_t)) {
    AnnexFolder folder(kBigEstablishments);
    Variant loaded = folder.storeAll();
    Variant table = loaded;  // the window's table, apart from the lines it loaded
    const Variant rateVector = rates();
    VariantArray declaration(0, 2);
    declaration.at(0) = 1;
    declaration.at(1) = 2004;
    declaration.at(2) = 2;
    const Variant loadedFor(std::move(declaration));
    Variant cause;
    int64_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        changeBases(table, folder.lines, round++, changed);
        state.ResumeTiming();
        const Variant saved = server("cKRAnexos", folder.data.mdbmod)
                                  ->call("GuardarAnexos", table, rateVector, kDeclaration, loaded, cause, loadedFor);
        if (!saved.toBool()) {
            state.SkipWithError("the compared save was refused");
            break;
        }
    }
}

// The same change saved with three arguments: nothing compared, nothing given back.
void AnnexWindow_Plain(benchmark::State& state, bool (*changed)(int32_t)) {
    AnnexFolder folder(kBigEstablishments);
    Variant stored = folder.storeAll();
    int64_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        changeBases(stored, folder.lines, round++, changed);
        state.ResumeTiming();
        if (!plainSave(folder.data.mdbmod, stored).toBool()) {
            state.SkipWithError("the three-argument save failed");
            break;
        }
    }
}

// ---- the import's per-declarant calls -----------------------------------------------------

std::string nifOf(int i) { return "N" + std::to_string(i); }

// One bare import of a declarant: the NIF lookup, then the insert and the read of its key, each
// with its own open and close of the file.
void bareImport(const std::string& path, const std::string& nif) {
    {
        Bare file(path);
        Prepared(file.db, "SELECT T01_CSDE FROM T01_DECLARANTES WHERE T01_NIF = ?").bind(1, nif).each([](sqlite3_stmt* row) {
            benchmark::DoNotOptimize(sqlite3_column_int(row, 0));
        });
    }
    Bare file(path);
    Prepared insert(file.db,
                    "INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE, T01_SIGLAS, T01_VIAPUB, T01_NUMERO,"
                    " T01_LETRA, T01_ESCALE, T01_PISO, T01_MANO, T01_CODPRO, T01_CODPOS, T01_CODMUN,"
                    " T01_NOMMUN, T01_TELEPRE, T01_TELENUM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const std::string texts[] = {nif, "NOMBRE", "CL", "KALE NAGUSIA"};
    for (int k = 0; k < 4; ++k) insert.bind(k + 1, texts[k]);
    insert.bind(5, 12);
    for (int k = 6; k <= 9; ++k) insert.bind(k, std::string("A"));
    insert.bind(10, 20).bind(11, 20800).bind(12, 3).bind(13, std::string("URBELTZ")).bind(14, 999).bind(15, 123456);
    insert.run();
    Prepared(file.db, "SELECT MAX(T01_CSDE) FROM T01_DECLARANTES").each([](sqlite3_stmt* row) {
        benchmark::DoNotOptimize(sqlite3_column_int(row, 0));
    });
}

// The import of an exchange file: each iteration imports 30,000 declarants into a new file.
void Import_Floor(benchmark::State& state) {
    reportingErrors(state, [&] {
        for (auto _ : state) {
            state.PauseTiming();
            testsupport::DataFolder data;
            state.ResumeTiming();
            for (int i = 0; i < kImports; ++i) bareImport(data.mdbmod, nifOf(i));
        }
    });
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
    reportingErrors(state, [&] {
        for (auto _ : state) {
            Bare file(path);
            Prepared(file.db,
                     "SELECT T01_CSDE, T01_NIF, T01_NOMBRE, T01_NOMMUN, T01_CODPRO FROM T01_DECLARANTES"
                     " ORDER BY T01_NIF")
                .each([](sqlite3_stmt* row) {
                    benchmark::DoNotOptimize(sqlite3_column_int(row, 0));
                    for (int c = 1; c <= 3; ++c) benchmark::DoNotOptimize(sqlite3_column_text(row, c));
                    benchmark::DoNotOptimize(sqlite3_column_int(row, 4));
                });
        }
    });
}

void ObtenerDeclarantes_Server(benchmark::State& state) {
    const std::string& path = declarants();
    for (auto _ : state)
        benchmark::DoNotOptimize(server("cKRDeclarante", path)->call("ObtenerDeclarantes"));
}

}  // namespace

BENCHMARK(AnnexNew_Floor)->Name("GuardarAnexosNew/Floor")->Unit(benchmark::kMillisecond);
BENCHMARK(AnnexNew_Server)->Name("GuardarAnexosNew/Server")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnnexChanged_Floor, tenth, kEstablishments, changes)
    ->Name("GuardarAnexosChanged/Floor")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(AnnexChanged_Server)->Name("GuardarAnexosChanged/Server")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnnexChanged_Floor, one, kBigEstablishments, firstLine)
    ->Name("GuardarAnexos12000OneLine/Floor")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnnexWindow_Compared, one, firstLine)
    ->Name("GuardarAnexos12000OneLine/Compared")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnnexWindow_Plain, one, firstLine)
    ->Name("GuardarAnexos12000OneLine/YardstickThreeArguments")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnnexChanged_Floor, every, kBigEstablishments, everyLine)
    ->Name("GuardarAnexos12000EveryLine/Floor")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnnexWindow_Compared, every, everyLine)
    ->Name("GuardarAnexos12000EveryLine/Compared")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnnexWindow_Plain, every, everyLine)
    ->Name("GuardarAnexos12000EveryLine/YardstickThreeArguments")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Import_Floor)->Name("Import/Floor")->Unit(benchmark::kSecond);
BENCHMARK(Import_Server)->Name("Import/Server")->Unit(benchmark::kSecond);
BENCHMARK(ObtenerDeclarantes_Floor)->Name("ObtenerDeclarantes/Floor")->Unit(benchmark::kMillisecond);
BENCHMARK(ObtenerDeclarantes_Server)->Name("ObtenerDeclarantes/Server")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchsupport::filesInMemory();
    return benchsupport::runWithRatios(argc, argv,
                                       {{"GuardarAnexosNew", 3.0},
                                        {"GuardarAnexosChanged", 3.0},
                                        {"GuardarAnexos12000OneLine", 3.0},
                                        {"GuardarAnexos12000OneLine/YardstickThreeArguments", 1.2},
                                        {"GuardarAnexos12000EveryLine", 3.0},
                                        {"GuardarAnexos12000EveryLine/YardstickThreeArguments", 1.2},
                                        {"Import", 1.5},
                                        {"ObtenerDeclarantes", 2.0}});
}
