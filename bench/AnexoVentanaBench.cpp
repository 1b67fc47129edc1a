// The annex window's interactive steps on a declarant with 200 establishments and an annex of
// 1,200 lines (six products each), driven as the user drives them, each against the data server
// call beneath it:
//  - switching establishment (a click on another row: merge of the current one into the table in
//    memory, the next one shown) and committing a base (its six amounts recomputed and shown)
//    call no data server member; their floor is the one call the window makes on the same annex,
//    reading its 1,200 lines (CargarAnexos), so the ratio says how small the step is next to a
//    single trip to the data server;
//  - Save (merge, then the table sent with the rates) against GuardarAnexos with the same table.
// Goal: every step under 100 ms, the window's own work small next to the data server's.
//
// The files live in TMPDIR, by default /dev/shm when there is one.
#include <stdlib.h>

#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>
#include <string>

#include "declarations/cKRAnexos.h"
#include "declarations/cKRDeclaraciones.h"
#include "declarations/frmKRDetDeclaracion.h"
#include "dataserver/contract/BufferSlots.h"
#include "dispatch/CreateObject.h"
#include "register/cKRDeclarante.h"
#include "shell/DataServer.h"
#include "shell/GeneralKR.h"
#include "shell/Startup.h"
#include "support/Fixtures.h"
#include "support/ProgramFolder.h"
#include "support/RatioMain.h"
#include "toolkit/Valbox.h"

namespace {

constexpr int32_t kEstablecimientos = 200;
constexpr int32_t kProductos = 6;
constexpr int32_t kDeclaracion = 1;

// The data files with the declarant, its declaration, its establishments and the stored annex,
// and the program's paths pointed at them.
struct Datos {
    testsupport::ProgramFolder data;
    Datos() {
        std::string sql = "BEGIN; INSERT INTO T01_DECLARANTES (T01_CSDE, T01_NIF, T01_NOMBRE) VALUES (1, '12345678Z',"
                          " 'GASOLINERA'); INSERT INTO T03_DECLARACIONES (T03_CSDC, T03_CSDE, T03_EJERCI, T03_PERIOD,"
                          " T03_TIPIM1, T03_TIPIM2, T03_TIPIM3, T03_TIPIM4, T03_TIPIM5, T03_TIPIM6)"
                          " VALUES (1, 1, 2004, 2, 24040, 24040, 6010, 1000, 24040, 6010);";
        for (int32_t e = 1; e <= kEstablecimientos; ++e) {
            sql += "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSES, T02_CSDE, T02_CIM, T02_DOMICI, T02_PROVIN,"
                   " T02_CODMUN, T02_NOMMUN) VALUES (" + std::to_string(e) + ", 1, 'CIM" + std::to_string(1000 + e) +
                   "', 'NAGUSIA 1', 20, 69, 'DONOSTIA');";
            for (int32_t p = 1; p <= kProductos; ++p)
                sql += "INSERT INTO T04_ANEXOS (T04_CSDC, T04_CSES, T04_CODPRO, T04_SUMEXE, T04_BASIMP, T04_TIPIMP,"
                       " T04_CUOTA) VALUES (1, " + std::to_string(e) + ", " + std::to_string(p) +
                       ", 0, 100000, 24040, 2404);";
        }
        testsupport::runSql(data.mdbmod, sql + "COMMIT;");
        dispatch::setLibraryFolder(testsupport::libraryDir());
        data.install();
    }
};

Datos& datos() {
    static Datos d;
    return d;
}

// The annex window opened from the summary on the declaration.
struct Ventana {
    std::unique_ptr<QWidget> anexo;
    QTreeWidget* lista = nullptr;
    Ventana() {
        datos();
        cKRDeclarante& declarante = GeneralKR::objDeclarante();
        declarante.CSDE = 1;
        declarante.Nombre = QStringLiteral("GASOLINERA");
        cKRDeclaraciones& declaracion = GeneralKR::objDeclaraciones();
        declaracion.Modo = declaracion::Abrir;
        declaracion.CSDC = kDeclaracion;
        declaracion.Ejercicio = 2004;
        declaracion.Periodo = 2;
        declaracion.InicializarDatos();
        GeneralKR::objAnexos().Procedencia = anexos::DesdeResumen;
        GeneralKR::objAnexos().Modificado = false;
        anexo = std::make_unique<frmKRDetDeclaracion>();
        anexo->setAttribute(Qt::WA_DeleteOnClose, false);
        anexo->show();
        QApplication::processEvents();
        lista = anexo->findChild<QTreeWidget*>(QStringLiteral("lsvEstablecimientos"));
    }
    void elegir(int fila) {
        QTreeWidgetItem* item = lista->topLevelItem(fila);
        lista->setCurrentItem(item);
        emit lista->itemClicked(item, 1);
    }
};

void CargarAnexos(benchmark::State& state) {
    datos();
    for (auto _ : state)
        benchmark::DoNotOptimize(GeneralKR::Servidor("cKRAnexos", GeneralKR::Archivo::Usuario)
                                     ->call("CargarAnexos", kDeclaracion));
}

void Cambiar_Ventana(benchmark::State& state) {
    Ventana ventana;
    int fila = 0;
    for (auto _ : state) {
        ventana.elegir(fila);
        fila = kEstablecimientos - 1 - fila;
    }
}

void Confirmar_Ventana(benchmark::State& state) {
    Ventana ventana;
    auto* base = ventana.anexo->findChild<Valbox*>(QStringLiteral("cnuBaseImp3"));
    base->setLocale(QLocale::c());
    bool par = false;
    for (auto _ : state) {
        base->setText(par ? QStringLiteral("1234.56") : QStringLiteral("6543.21"));
        base->confirmar();
        par = !par;
    }
}

// Each save carries one changed base, as after the user has typed one value.
void Guardar_Floor(benchmark::State& state) {
    Ventana ventana;
    cKRAnexos& anexos = GeneralKR::objAnexos();
    anexos.GuardarAnexo();
    dispatch::VariantArray& tabla = anexos.BufferAnexos.array();
    const int32_t fila = tabla.ubound(2);
    bool par = false;
    for (auto _ : state) {
        state.PauseTiming();
        tabla.at(KRBuffer::Anexo::Base, fila) = par ? 123456.0 : 654321.0;
        tabla.at(KRBuffer::Anexo::Cuota, fila) = par ? 2968.0 : 15730.0;
        par = !par;
        state.ResumeTiming();
        benchmark::DoNotOptimize(GeneralKR::Servidor("cKRAnexos", GeneralKR::Archivo::Usuario)
                                     ->call("GuardarAnexos", dispatch::Variant(anexos.BufferAnexos),
                                            anexos.vBufferTasas, kDeclaracion));
    }
}

void Guardar_Ventana(benchmark::State& state) {
    Ventana ventana;
    auto* guardar = ventana.anexo->findChild<QPushButton*>(QStringLiteral("cmdGuardarDeclaracion"));
    auto* base = ventana.anexo->findChild<Valbox*>(QStringLiteral("cnuBaseImp6"));
    base->setLocale(QLocale::c());
    bool par = false;
    for (auto _ : state) {
        state.PauseTiming();
        base->setText(par ? QStringLiteral("1234.56") : QStringLiteral("6543.21"));
        base->confirmar();
        par = !par;
        state.ResumeTiming();
        guardar->click();
    }
}

}  // namespace

BENCHMARK(CargarAnexos)->Name("Cambiar/Floor")->Unit(benchmark::kMillisecond);
BENCHMARK(Cambiar_Ventana)->Name("Cambiar/Ventana")->Unit(benchmark::kMillisecond);
BENCHMARK(CargarAnexos)->Name("Confirmar/Floor")->Unit(benchmark::kMillisecond);
BENCHMARK(Confirmar_Ventana)->Name("Confirmar/Ventana")->Unit(benchmark::kMillisecond);
BENCHMARK(Guardar_Floor)->Name("Guardar/Floor")->Unit(benchmark::kMillisecond);
BENCHMARK(Guardar_Ventana)->Name("Guardar/Ventana")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchsupport::filesInMemory();
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication aplicacion(argc, argv);
    return benchsupport::runWithRatios(argc, argv, {{"Cambiar", 0.5}, {"Confirmar", 0.5}, {"Guardar", 1.2}});
}
