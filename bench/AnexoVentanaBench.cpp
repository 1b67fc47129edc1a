// The annex window's interactive steps on two declarations of 2002, first quarter: one of a
// declarant with 200 establishments and 1,200 annex lines (six products each), one of a declarant
// with 2,000 establishments and 12,000 lines. Each step is timed twice:
//  - "Paso": the window's own work, the handler alone (no event loop). Switching establishment
//    (merge of the current one into the table in memory, the next one shown) and committing a
//    base (its six amounts recomputed and shown) call no data server member, so they have no
//    floor; they stand against the yardstick of the one call the window makes on the same annex,
//    reading its lines (CargarAnexos), which says how small the step is next to a single trip to
//    the data server. Goal: within half the yardstick.
//  - "Clic": what the user waits for, the click on another row, the commit or the click on Save,
//    until the window is drawn again (the event loop run after it). Goal: under 100 ms.
//  - "Guardar": Save's handler alone (merge, then the table sent with the rates, the lines the
//    window loaded and the declaration they are of) against its floor, the bare statements of the
//    data server's save on the same declaration (benchsupport::bareAnnexSave) for the one line
//    changed. Goal: within 2 times the floor (the data server's own work on the table, the
//    comparison of the loaded lines among it, and the window's, over the bare statements).
//
// The files live in TMPDIR, by default /dev/shm when there is one.
#include <stdlib.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "records/cKRAnexos.h"
#include "records/cKRDeclaraciones.h"
#include "declarations/frmKRDetDeclaracion.h"
#include "dataserver/contract/BufferSlots.h"
#include "dispatch/CreateObject.h"
#include "records/cKRDeclarante.h"
#include "common/DataServer.h"
#include "common/GeneralKR.h"
#include "shell/Startup.h"
#include "support/AnnexWindow.h"
#include "support/BareAnnexSave.h"
#include "support/Fixtures.h"
#include "support/LargeRegister.h"
#include "support/MainWindow.h"
#include "support/ProgramFolder.h"
#include "support/RatioMain.h"
#include "toolkit/Valbox.h"

namespace {

// The data files with the two declarants, their establishments and the stored annexes
// (testsupport::buildLargeRegister), the program's paths pointed at them, and the main window.
struct Datos {
    testsupport::ProgramFolder data;
    testsupport::LargeRegister registro = testsupport::buildLargeRegister(
        data.mdbmod, data.mdblec,
        {.declarants = 2, .establishments = 200, .declarations = 1, .secondEstablishments = 2000});
    std::unique_ptr<benchsupport::MainWindow> principal;
    Datos() {
        dispatch::setLibraryFolder(testsupport::libraryDir());
        data.install();
        principal = std::make_unique<benchsupport::MainWindow>();
    }
};

Datos& datos() {
    static Datos d;
    return d;
}

// One of the two declarations.
struct Anexo {
    int32_t declarante, declaracion;
    int establecimientos;
};
Anexo de1200() { return {datos().registro.declarantKey, datos().registro.declarationKeys.front(), 200}; }
Anexo de12000() { return {datos().registro.secondDeclarantKey, datos().registro.secondDeclarationKey, 2000}; }

// The annex window opened from the summary on the declaration, shown in the main window's area
// as the summary's Annexes button shows it, and drawn.
struct Ventana {
    QWidget* anexo = nullptr;
    QTreeWidget* lista = nullptr;
    explicit Ventana(const Anexo& a) {
        cKRDeclarante& declarante = GeneralKR::objDeclarante();
        declarante.CSDE = a.declarante;
        declarante.Nombre = QStringLiteral("GASOLINERA");
        benchsupport::openForAnnex(a.declaracion, 2002, 1);
        MostrarDetalleDeclaracion();
        anexo = datos().principal->child("frmKRDetDeclaracion");
        lista = anexo->findChild<QTreeWidget*>(QStringLiteral("lsvEstablecimientos"));
    }
    // The window and its frame in the area go without unloading: what the steps changed is
    // dropped, and no other window is opened in its place.
    ~Ventana() {
        if (anexo) delete qobject_cast<QMdiSubWindow*>(anexo->parentWidget());
        QApplication::processEvents();
    }
    Ventana(const Ventana&) = delete;
    Ventana& operator=(const Ventana&) = delete;
    // Runs the event loop until the window is drawn again.
    static void dibujar() { QApplication::processEvents(); }
    // The row brought into view, drawn, as the user scrolls to it before the click.
    QPoint mostrar(int fila) const {
        QTreeWidgetItem* item = lista->topLevelItem(fila);
        lista->scrollToItem(item);
        dibujar();
        return lista->visualItemRect(item).center();
    }
    // A click on the row at `donde` of the list's viewport.
    void pulsar(QPoint donde) const { QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, donde); }
    // The numeric box `nombre`, reading the C locale's separators.
    Valbox* casilla(const char* nombre) const {
        auto* box = anexo->findChild<Valbox*>(QString::fromLatin1(nombre));
        box->setLocale(QLocale::c());
        return box;
    }
};

void CargarAnexos(benchmark::State& state, Anexo (*cual)()) {
    const int32_t csdc = cual().declaracion;
    for (auto _ : state)
        benchmark::DoNotOptimize(GeneralKR::Servidor("cKRAnexos", GeneralKR::Archivo::Usuario)
                                     ->call("CargarAnexos", csdc));
}

// A base value unlike the one before it, so that each commit changes the annex.
QString otraBase() {
    static int vez = 0;
    vez = (vez + 1) % 1000;
    return QString::number(1000 + vez) + QStringLiteral(".25");
}

// The first and the last row in turn, their click's signal alone.
void Cambiar_Paso(benchmark::State& state, Anexo (*cual)()) {
    const Anexo a = cual();
    Ventana ventana(a);
    int fila = 0;
    for (auto _ : state) {
        QTreeWidgetItem* item = ventana.lista->topLevelItem(fila);
        ventana.lista->setCurrentItem(item);
        emit ventana.lista->itemClicked(item, 1);
        fila = a.establecimientos - 1 - fila;
    }
}

// A base committed: the handler alone, or (`ConDibujo`) until the window is drawn again.
template <bool ConDibujo>
void Confirmar(benchmark::State& state, Anexo (*cual)()) {
    Ventana ventana(cual());
    Valbox* base = ventana.casilla("cnuBaseImp3");
    for (auto _ : state) {
        state.PauseTiming();
        base->setText(otraBase());
        state.ResumeTiming();
        base->confirmar();
        if (ConDibujo) Ventana::dibujar();
    }
}

// A click on the first and the last row in turn (brought into view first), until drawn.
void Cambiar_Clic(benchmark::State& state, Anexo (*cual)()) {
    const Anexo a = cual();
    Ventana ventana(a);
    int fila = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QPoint donde = ventana.mostrar(fila);
        state.ResumeTiming();
        ventana.pulsar(donde);
        Ventana::dibujar();
        state.PauseTiming();
        if (ventana.lista->currentItem() != ventana.lista->topLevelItem(fila)) {
            state.SkipWithError("the click did not select the row");
            break;
        }
        fila = a.establecimientos - 1 - fila;
        state.ResumeTiming();
    }
}

// The floor of Save: the statements of the data server's annex save (benchsupport::bareAnnexSave)
// on the same declaration, the line that Save changes (the first establishment's product 6, as
// after one base typed) updated with another base at each save.
void Guardar_Floor(benchmark::State& state, Anexo (*cual)()) {
    const Anexo a = cual();
    const int32_t establecimiento = [&a] {
        Ventana ventana(a);
        return GeneralKR::objAnexos().CSES;
    }();
    constexpr std::array<double, 6> kTasas = {24040, 24040, 6010, 1000, 24040, 6010};
    bool par = false;
    benchsupport::reportingErrors(state, [&] {
        for (auto _ : state) {
            state.PauseTiming();
            benchsupport::BareMerge cambio;
            cambio.updated.push_back({establecimiento, 6, 0.0, par ? 123456.0 : 654321.0, kTasas[5], par ? 742.0 : 3933.0});
            par = !par;
            state.ResumeTiming();
            benchsupport::bareAnnexSave(datos().data.mdbmod, a.declaracion, cambio, kTasas);
        }
    });
}

// Save after one changed base: the handler alone, or (`ConDibujo`) the click until the window is
// drawn again.
template <bool ConDibujo>
void Guardar(benchmark::State& state, Anexo (*cual)()) {
    Ventana ventana(cual());
    auto* guardar = ventana.anexo->findChild<QPushButton*>(QStringLiteral("cmdGuardarDeclaracion"));
    Valbox* base = ventana.casilla("cnuBaseImp6");
    for (auto _ : state) {
        state.PauseTiming();
        base->setText(otraBase());
        base->confirmar();
        Ventana::dibujar();
        if (!GeneralKR::objAnexos().Modificado) {
            state.SkipWithError("the base typed did not change the annex");
            break;
        }
        state.ResumeTiming();
        if (ConDibujo) {
            QTest::mouseClick(guardar, Qt::LeftButton);
            Ventana::dibujar();
        } else {
            guardar->click();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::filesInMemory();
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication aplicacion(argc, argv);
    std::map<std::string, double> goals, limitsMs;
    using Paso = void (*)(benchmark::State&, Anexo (*)());
    for (const auto& [lineas, cual] : {std::pair{std::string("1200"), &de1200}, std::pair{std::string("12000"), &de12000}}) {
        const std::pair<std::string, Paso> pasos[] = {
            {"Paso" + lineas + "/YardstickCargarAnexos", CargarAnexos}, {"Paso" + lineas + "/Cambiar", Cambiar_Paso},
            {"Paso" + lineas + "/Confirmar", Confirmar<false>},           {"Clic" + lineas + "/Cambiar", Cambiar_Clic},
            {"Clic" + lineas + "/Confirmar", Confirmar<true>},           {"Clic" + lineas + "/Guardar", Guardar<true>},
            {"Guardar" + lineas + "/Floor", Guardar_Floor},             {"Guardar" + lineas + "/Ventana", Guardar<false>}};
        for (const auto& [nombre, paso] : pasos) {
            benchmark::RegisterBenchmark(nombre.c_str(), paso, cual)->Unit(benchmark::kMillisecond);
            if (nombre.rfind("Clic", 0) == 0) limitsMs[nombre] = 100;  // a step the user waits for at a click
        }
        goals["Paso" + lineas + "/YardstickCargarAnexos"] = 0.5;
        goals["Guardar" + lineas] = 2.0;
    }
    return benchsupport::runWithRatios(argc, argv, goals, limitsMs);
}
