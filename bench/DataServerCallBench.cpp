// One data server call as the program makes it (create the object by ProgID, set its path, call
// one member, drop it) against the bare SQLite floor of the same statements with their own open
// and close of the file, opened as the data server opens it.
#include <sqlite3.h>

#include <string>
#include <variant>
#include <vector>

#include "dispatch/CreateObject.h"
#include "support/BareSqlite.h"
#include "support/Fixtures.h"
#include "support/RatioMain.h"

namespace {

constexpr int16_t kYear = 2004, kQuarter = 3;  // the period whose rates are asked

testsupport::DataFolder& data() {
    static testsupport::DataFolder folder;
    return folder;
}

// The reference file, opened as the data server opens it.
struct BareFile : benchsupport::Bare {
    BareFile() : Bare(data().mdblec) {}
};

// A value bound to a statement: a number with a fraction, or a whole number read from the file.
using Param = std::variant<double, sqlite3_int64>;

// The floor of one statement: prepare, bind, step every row, finalize.
template <class Row>
void bareQuery(sqlite3* db, const char* sql, const std::vector<Param>& params, Row row) {
    benchsupport::Prepared statement(db, sql);
    for (size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        if (const auto* whole = std::get_if<sqlite3_int64>(&params[i]))
            statement.bind(index, int64_t{*whole});
        else
            statement.bind(index, std::get<double>(params[i]));
    }
    statement.each(row);
}

// The period's rates: the latest period up to the one asked, its key the digits of its year
// followed by those of its quarter as the server builds it, then that period's rates.
void CargarTipImp_Floor(benchmark::State& state) {
    benchsupport::reportingErrors(state, [&] {
        for (auto _ : state) {
            BareFile file;
            const double key = std::stod(std::to_string(kYear) + std::to_string(kQuarter));
            std::vector<Param> period;
            bareQuery(file.db,
                      "SELECT T01_EJERCICIO, T01_PERIODO FROM T01_TIPOS WHERE "
                      "CAST(CAST(T01_EJERCICIO AS TEXT) || CAST(T01_PERIODO AS TEXT) AS REAL) <= ? "
                      "ORDER BY T01_EJERCICIO DESC, T01_PERIODO DESC LIMIT 1",
                      {key}, [&period](sqlite3_stmt* row) {
                          period = {sqlite3_column_int64(row, 0), sqlite3_column_int64(row, 1)};
                      });
            if (period.empty()) {
                state.SkipWithError("no period of rates up to the one asked");
                break;
            }
            bareQuery(file.db,
                      "SELECT T01_TIPIMP FROM T01_TIPOS WHERE T01_EJERCICIO = ? AND T01_PERIODO = ? "
                      "ORDER BY T01_CODPROD",
                      period, [](sqlite3_stmt* row) { benchmark::DoNotOptimize(sqlite3_column_double(row, 0)); });
        }
    });
}

void CargarTipImp_Server(benchmark::State& state) {
    dispatch::setLibraryFolder(testsupport::libraryDir());
    for (auto _ : state) {
        auto server = dispatch::CreateObject("svrKIRU.cKRDatosGeneral");
        server->put("mdblec", data().mdblec);
        benchmark::DoNotOptimize(server->call("CargarTipImp", kYear, kQuarter));
    }
}

void ObtenerNombreProvincia_Floor(benchmark::State& state) {
    benchsupport::reportingErrors(state, [&] {
        for (auto _ : state) {
            BareFile file;
            bareQuery(file.db, "SELECT T02_PROCAS FROM T02_PROVINCIAS WHERE T02_PROID = ?", {sqlite3_int64{20}},
                      [](sqlite3_stmt* row) { benchmark::DoNotOptimize(sqlite3_column_text(row, 0)); });
        }
    });
}

void ObtenerNombreProvincia_Server(benchmark::State& state) {
    dispatch::setLibraryFolder(testsupport::libraryDir());
    for (auto _ : state) {
        auto server = dispatch::CreateObject("svrKIRU.cKRDatosGeneral");
        server->put("mdblec", data().mdblec);
        benchmark::DoNotOptimize(server->call("ObtenerNombreProvincia", int16_t{sqlite3_int64{20}}, int16_t{0}));
    }
}

}  // namespace

BENCHMARK(CargarTipImp_Floor)->Name("CargarTipImp/Floor");
BENCHMARK(CargarTipImp_Server)->Name("CargarTipImp/Server");
BENCHMARK(ObtenerNombreProvincia_Floor)->Name("ObtenerNombreProvincia/Floor");
BENCHMARK(ObtenerNombreProvincia_Server)->Name("ObtenerNombreProvincia/Server");

int main(int argc, char** argv) {
    return benchsupport::runWithRatios(argc, argv,
                                       {{"CargarTipImp", 1.5}, {"ObtenerNombreProvincia", 1.5}});
}
