// One data server call as the program makes it (create the object by ProgID, set its path, call
// one member, drop it) against the bare SQLite floor of the same statements with their own open
// and close of the file.
#include <sqlite3.h>

#include "dispatch/CreateObject.h"
#include "support/Fixtures.h"
#include "support/RatioMain.h"

namespace {

testsupport::DataFolder& data() {
    static testsupport::DataFolder folder;
    return folder;
}

struct BareFile {
    sqlite3* db = nullptr;
    BareFile() { sqlite3_open_v2(data().mdblec.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr); }
    ~BareFile() { sqlite3_close(db); }
};

// The floor of one statement: prepare, bind, step every row, finalize.
void bareQuery(sqlite3* db, const char* sql, const std::vector<int>& params, bool text = false) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    for (size_t i = 0; i < params.size(); ++i) sqlite3_bind_int(stmt, static_cast<int>(i) + 1, params[i]);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (text)
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, 0));
        else
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, 0));
    }
    sqlite3_finalize(stmt);
}

void CargarTipImp_Floor(benchmark::State& state) {
    for (auto _ : state) {
        BareFile file;
        bareQuery(file.db, "SELECT T01_EJERCICIO, T01_PERIODO FROM T01_TIPOS WHERE "
                  "CAST(CAST(T01_EJERCICIO AS TEXT) || CAST(T01_PERIODO AS TEXT) AS REAL) <= ? "
                  "ORDER BY T01_EJERCICIO DESC, T01_PERIODO DESC LIMIT 1",
                  {20043});
        bareQuery(file.db, "SELECT T01_TIPIMP FROM T01_TIPOS WHERE T01_EJERCICIO = ? AND T01_PERIODO = ? "
                  "ORDER BY T01_CODPROD",
                  {2002, 1});
    }
}

void CargarTipImp_Server(benchmark::State& state) {
    dispatch::setLibraryFolder(testsupport::libraryDir());
    for (auto _ : state) {
        auto server = dispatch::CreateObject("svrKIRU.cKRDatosGeneral");
        server->put("mdblec", data().mdblec);
        benchmark::DoNotOptimize(server->call("CargarTipImp", int16_t{2004}, int16_t{3}));
    }
}

void ObtenerNombreProvincia_Floor(benchmark::State& state) {
    for (auto _ : state) {
        BareFile file;
        bareQuery(file.db, "SELECT T02_PROCAS FROM T02_PROVINCIAS WHERE T02_PROID = ?", {20}, true);
    }
}

void ObtenerNombreProvincia_Server(benchmark::State& state) {
    dispatch::setLibraryFolder(testsupport::libraryDir());
    for (auto _ : state) {
        auto server = dispatch::CreateObject("svrKIRU.cKRDatosGeneral");
        server->put("mdblec", data().mdblec);
        benchmark::DoNotOptimize(server->call("ObtenerNombreProvincia", int16_t{20}, int16_t{0}));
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
