// The annex window's interactive steps on a declarant with 200 establishments and an annex of
// 1,200 lines (six products each), driven as the user drives them, each against the data server
// call beneath it:
//  - switching establishment (a click on another row: merge of the current one into the table in
//    memory, the next one shown) and committing a base (its six amounts recomputed and shown)
//    call no data server member; their floor is the one call the window makes on the same annex,
//    reading its 1,200 lines (CargarAnexos, measured once for both), so the ratio says how small
//    the step is next to a single trip to the data server;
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
#include "support/AnnexWindow.h"
#include "support/Fixtures.h"
#include "support/LargeRegister.h"
#include "support/ProgramFolder.h"
#include "support/RatioMain.h"
#include "toolkit/Valbox.h"

namespace {

constexpr int32_t kEstablecimientos = 200;

// The data files with the declarant, its declaration of 2002, first quarter, its establishments
// and the stored annex (testsupport::buildLargeRegister with one declarant and one declaration),
// and the program's paths pointed at them.
struct Datos {
    testsupport::ProgramFolder data;
    testsupport::LargeRegister registro = testsupport::buildLargeRegister(
        data.mdbmod, data.mdblec, {.declarants = 1, .establishments = kEstablecimientos, .declarations = 1});
    Datos() {
        dispatch::setLibraryFolder(testsupport::libraryDir());
        data.install();
    }
};

Datos& datos() {
    static Datos d;
    return d;
}

int32_t declaracion() { return datos().registro.declarationKeys.front(); }

// The annex window opened from the summary on the declaration.
struct Ventana {
    std::unique_ptr<QWidget> anexo;
    QTreeWidget* lista = nullptr;
    Ventana() {
        cKRDeclarante& declarante = GeneralKR::objDeclarante();
        declarante.CSDE = datos().registro.declarantKey;
        declarante.Nombre = QStringLiteral("GASOLINERA");
        benchsupport::openForAnnex(declaracion(), 2002, 1);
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
    const int32_t csdc = declaracion();
    for (auto _ : state)
        benchmark::DoNotOptimize(GeneralKR::Servidor("cKRAnexos", GeneralKR::Archivo::Usuario)
                                     ->call("CargarAnexos", csdc));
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
    const int32_t csdc = declaracion();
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
                                            anexos.vBufferTasas, csdc));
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

// Switching establishment and committing a base stand on the same floor, measured once.
BENCHMARK(CargarAnexos)->Name("Paso/Floor")->Unit(benchmark::kMillisecond);
BENCHMARK(Cambiar_Ventana)->Name("Paso/Cambiar")->Unit(benchmark::kMillisecond);
BENCHMARK(Confirmar_Ventana)->Name("Paso/Confirmar")->Unit(benchmark::kMillisecond);
BENCHMARK(Guardar_Floor)->Name("Guardar/Floor")->Unit(benchmark::kMillisecond);
BENCHMARK(Guardar_Ventana)->Name("Guardar/Ventana")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchsupport::filesInMemory();
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication aplicacion(argc, argv);
    return benchsupport::runWithRatios(argc, argv, {{"Paso", 0.5}, {"Guardar", 1.2}});
}
