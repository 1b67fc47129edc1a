// The program at the size of a tax office: a register of 30,000 declarants, one of them with 200
// establishments and 40 declarations of 1,200 annex lines each (testsupport::buildLargeRegister),
// driven through its windows under the offscreen platform. Each case stands against the floor
// beneath it:
//  - opening the declarant chooser from the main window's Open command (the list filled, sorted
//    and drawn) against the data server's ObtenerDeclarantes alone;
//  - sorting the open chooser by name against sorting the same 30,000 names in a plain array;
//  - opening the large declarant from the chooser (its Accept button, until the declarations
//    list is drawn) against the data server's calls that load the declarant and its list;
//  - opening the annex window on the large declarant's latest declaration (200 establishments,
//    1,200 lines), as the declaration summary opens it, against the data server's read of those
//    lines (CargarAnexos); switching establishment and Save are bench_anexo_ventana's;
//  - one copy of a declaration with 1,200 annex lines printed to a PDF file against the same
//    pages drawn on the recording device (which only keeps the calls), and against Qt's PDF
//    engine painting those calls on its own;
//  - the export of the 30,000 declarants to an exchange file against the data server's own
//    calls for them, CargarDeclarante per declarant made the program's way (the import of such
//    a file is bench_import's).
// The first case, run before any other, reports the program's peak resident memory with the
// register open in the chooser and the annex window open on the large declaration.
//
// The files live in TMPDIR, by default /dev/shm when there is one.
#include <stdlib.h>
#include <sys/resource.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>

#include "RecordingPageDevice.h"
#include "dispatch/CreateObject.h"
#include "declarations/cKRDeclaraciones.h"
#include "declarations/cKRAnexos.h"
#include "declarations/cKRListaDeclaraciones.h"
#include "declarations/frmKRDetDeclaracion.h"
#include "exchange/ExporacionKR.h"
#include "exchange/cKRExportaciones.h"
#include "printing/ImprimirKR.h"
#include "printing/SalidaImpresion.h"
#include "printing/cKRImprimir.h"
#include "register/cKRDeclarante.h"
#include "register/cKRListaDeclarantes.h"
#include "shell/DataServer.h"
#include "shell/GeneralKR.h"
#include "shell/ListViews.h"
#include "shell/MDIKR.h"
#include "shell/QtHost.h"
#include "shell/Startup.h"
#include "shell/cKRActOnline.h"
#include "support/Fixtures.h"
#include "support/AnnexWindow.h"
#include "support/LargeRegister.h"
#include "support/ProgramFolder.h"
#include "support/RatioMain.h"
#include "toolkit/Ventanas.h"

namespace {

// A program folder whose user-data file holds the large register, with the paths and globals
// set as start-up sets them, and the main window shown.
struct Office {
    testsupport::ProgramFolder files;
    testsupport::LargeRegister stored;
    QtHost host;
    MDIKR* principal = nullptr;

    Office() {
        stored = testsupport::buildLargeRegister(files.mdbmod, files.mdblec);
        files.install();
        GeneralKR::objActOnline().ActOnline = 0;
        dispatch::setHost(&host);
        principal = new MDIKR;
        principal->show();
        QApplication::processEvents();
    }
};

Office& office() {
    static Office shared;
    return shared;
}

// ---- the declarant chooser -----------------------------------------------------------------

QWidget* chooser() { return office().principal->findChild<QWidget*>(QStringLiteral("frmKRListaDeclarantes")); }

// The Open command as a click gives it, until the chooser is drawn.
QWidget* openChooser() {
    office().principal->findChild<QAction*>(QStringLiteral("mnuAbrDec"))->trigger();
    QApplication::processEvents();
    return chooser();
}

// Closes every child window of the main window.
// Closing a window may show the one it returns to (the annex window its summary, the summary the
// declarations list): close until none is left.
void closeWindows() {
    auto* area = office().principal->findChild<QMdiArea*>();
    for (int vuelta = 0; vuelta < 8 && !area->subWindowList().isEmpty(); ++vuelta) {
        area->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// The peak resident memory of the process so far, in megabytes.
double peakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// ---- the annex window of the large declaration ---------------------------------------------

int32_t largeDeclaration() { return office().stored.declarationKeys.back(); }

// The annex window shown as the declaration summary shows it, drawn; nullptr when it is not.
QWidget* openAnnex() {
    cKRDeclarante& declarante = GeneralKR::objDeclarante();
    declarante.CSDE = office().stored.declarantKey;
    declarante.Modo = declarante::Existente;
    declarante.InicializaDatos();
    benchsupport::openForAnnex(largeDeclaration(), 2011, 4);
    Ventanas::MostrarHija(new frmKRDetDeclaracion);
    QApplication::processEvents();
    return office().principal->findChild<QWidget*>(QStringLiteral("frmKRDetDeclaracion"));
}

void OpenAnnex_Floor(benchmark::State& state) {
    office();
    for (auto _ : state)
        benchmark::DoNotOptimize(GeneralKR::Servidor("cKRAnexos", GeneralKR::Archivo::Usuario)
                                     ->call("CargarAnexos", largeDeclaration()));
}

void OpenAnnex_Window(benchmark::State& state) {
    office();
    for (auto _ : state) {
        QWidget* anexo = openAnnex();
        state.PauseTiming();
        const auto* lista = anexo ? anexo->findChild<QTreeWidget*>(QStringLiteral("lsvEstablecimientos")) : nullptr;
        if (!lista || lista->topLevelItemCount() != 200) {
            state.SkipWithError("the annex window does not list the 200 establishments");
            break;
        }
        closeWindows();
        state.ResumeTiming();
    }
}

// ---- peak memory ----------------------------------------------------------------------------

void Memory(benchmark::State& state) {
    office();
    for (auto _ : state) {
        QWidget* frm = openChooser();
        state.PauseTiming();
        if (!frm) {
            state.SkipWithError("the chooser did not open");
            break;
        }
        closeWindows();
        state.ResumeTiming();
    }
    const bool abiertas = openChooser() && openAnnex();
    state.counters["peak_rss_MB"] = peakResidentMb();
    if (!abiertas) state.SkipWithError("the chooser and the annex window did not both open");
    closeWindows();
}

void Chooser_Floor(benchmark::State& state) {
    office();
    for (auto _ : state) benchmark::DoNotOptimize(GeneralKR::objListaDeclarantes().ObtenerDeclarantes());
}

void Chooser_Open(benchmark::State& state) {
    office();
    for (auto _ : state) {
        QWidget* frm = openChooser();
        state.PauseTiming();
        const auto* lista = frm ? frm->findChild<QTreeWidget*>(QStringLiteral("lsvDeclarantes")) : nullptr;
        if (!lista || lista->topLevelItemCount() != 30000) {
            state.SkipWithError("the chooser does not list the register");
            break;
        }
        closeWindows();
        state.ResumeTiming();
    }
}

// A click on the caption over a column of the open chooser.
void clickCaption(QWidget* frm, const char* caption) {
    QTest::mouseClick(frm->findChild<QLabel*>(QString::fromLatin1(caption)), Qt::LeftButton);
    QApplication::processEvents();
}

void SortByName_Floor(benchmark::State& state) {
    office();
    QWidget* frm = openChooser();
    auto* lista = frm->findChild<QTreeWidget*>(QStringLiteral("lsvDeclarantes"));
    std::vector<QString> names;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) names.push_back(lista->topLevelItem(i)->text(2));
    closeWindows();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<QString> copy = names;
        state.ResumeTiming();
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}

void SortByName_Chooser(benchmark::State& state) {
    office();
    QWidget* frm = openChooser();
    for (auto _ : state) {
        state.PauseTiming();
        clickCaption(frm, "lblCol1");  // back to the NIF order
        state.ResumeTiming();
        clickCaption(frm, "lblCol2");
    }
    closeWindows();
}

// ---- the declarations list of the large declarant -----------------------------------------

void OpenDeclarations_Floor(benchmark::State& state) {
    office();
    for (auto _ : state) {
        cKRDeclarante& declarante = GeneralKR::objDeclarante();
        declarante.CSDE = office().stored.declarantKey;
        declarante.Modo = declarante::Existente;
        declarante.InicializaDatos();
        GeneralKR::objListaDeclaraciones().RellenarDeclaraciones();
    }
}

void OpenDeclarations_Window(benchmark::State& state) {
    office();
    const QString nif = QString::fromStdString(office().stored.declarantNif);
    for (auto _ : state) {
        state.PauseTiming();
        QWidget* frm = openChooser();
        auto* lista = frm->findChild<QTreeWidget*>(QStringLiteral("lsvDeclarantes"));
        const QList<QTreeWidgetItem*> fila = lista->findItems(nif, Qt::MatchExactly, 1);
        if (fila.size() != 1) {
            state.SkipWithError("the chooser does not list the large declarant");
            break;
        }
        ListViews::Select(lista, fila.value(0), true);
        state.ResumeTiming();
        QTest::mouseClick(frm->findChild<QPushButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
        QApplication::processEvents();
        state.PauseTiming();
        auto* declaraciones = office().principal->findChild<QTreeWidget*>(QStringLiteral("lsvDeclaraciones"));
        if (!declaraciones || declaraciones->topLevelItemCount() != 40) {
            state.SkipWithError("the declarations list does not show the 40 declarations");
            break;
        }
        closeWindows();
        state.ResumeTiming();
    }
}

// ---- printing one copy ---------------------------------------------------------------------

// What the pages of the large declarant's latest declaration show, one copy chosen.
const ImprimirKR::DatosImpresion& printed() {
    static const ImprimirKR::DatosImpresion datos = [] {
        office();
        cKRDeclarante& declarante = GeneralKR::objDeclarante();
        declarante.CSDE = office().stored.declarantKey;
        declarante.Modo = declarante::Existente;
        declarante.InicializaDatos();
        cKRImprimir& opciones = GeneralKR::objImprimir();
        opciones.Interesado = true;
        opciones.Ejercicio = 2011;
        opciones.Periodo = 4;
        opciones.FechaPresentacion = QStringLiteral("20/01/2012");
        GeneralKR::objDeclaraciones().CSDC = office().stored.declarationKeys.back();
        return ImprimirKR::CargarDatosImpresion();
    }();
    return datos;
}

void Print_Floor(benchmark::State& state) {
    const auto& datos = printed();
    for (auto _ : state) {
        RecordingPageDevice device;
        ImprimirKR::ImprimirEjemplar(device, datos, ImprimirKR::Interesado);
        benchmark::DoNotOptimize(device.Calls().data());
    }
}

// The engine's own floor: the calls the recording device kept for the same copy, painted by one
// QPainter straight onto a PDF printer set up as the program's (same paper, resolution and
// whole-page positions), with no page device between; the font and its ascent are set once per
// change of font. What the program adds above this is its own drawing and page device.
void paintRecorded(const std::vector<RecordingPageDevice::Call>& calls, QPrinter& printer) {
    const double dotsPerMm = printer.resolution() / 25.4;
    QPainter painter(&printer);
    QPen pen(Qt::black);
    pen.setWidthF(0.2 * dotsPerMm);
    painter.setPen(pen);
    PageDevice::Font current;
    double ascent = 0;
    for (const RecordingPageDevice::Call& call : calls) {
        const QPointF from(call.x1 * dotsPerMm, call.y1 * dotsPerMm);
        const QPointF to(call.x2 * dotsPerMm, call.y2 * dotsPerMm);
        switch (call.kind) {
        case RecordingPageDevice::Kind::Text:
            if (call.font != current) {
                current = call.font;
                QFont font(current.name);
                if (current.size > 0) font.setPointSizeF(current.size);
                font.setBold(current.bold);
                painter.setFont(font);
                ascent = QFontMetricsF(font, &printer).ascent();
            }
            painter.drawText(from + QPointF(0, ascent), call.text);
            break;
        case RecordingPageDevice::Kind::Line: painter.drawLine(from, to); break;
        case RecordingPageDevice::Kind::Rectangle: painter.drawRect(QRectF(from, to).normalized()); break;
        case RecordingPageDevice::Kind::Picture:
            painter.drawImage(QRectF(from, QSizeF(call.picture.size()) * (dotsPerMm * PageDevice::PixelMm)), call.picture);
            break;
        case RecordingPageDevice::Kind::NewPage: printer.newPage(); break;
        case RecordingPageDevice::Kind::EndJob: painter.end(); break;
        }
    }
}

void Print_PdfEngineFloor(benchmark::State& state) {
    RecordingPageDevice recorded;
    ImprimirKR::ImprimirEjemplar(recorded, printed(), ImprimirKR::Interesado);
    testsupport::TempFolder out;
    const QString fichero = QString::fromStdString(out.file("913.pdf"));
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(SalidaImpresion::ImpresoraActual().pageLayout());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fichero);
        printer.setFullPage(true);
        paintRecorded(recorded.Calls(), printer);
        state.PauseTiming();
        QFile::remove(fichero);
        state.ResumeTiming();
    }
}

void Print_Pdf(benchmark::State& state) {
    const auto& datos = printed();
    testsupport::TempFolder out;
    const QString carpeta = QString::fromStdString(out.path().string());
    for (auto _ : state) {
        auto device = SalidaImpresion::TrabajoPdf(carpeta, QStringLiteral("913"));
        ImprimirKR::ImprimirEjemplar(*device, datos, ImprimirKR::Interesado);
        device.reset();
        state.PauseTiming();
        for (const auto& file : std::filesystem::directory_iterator(out.path())) std::filesystem::remove(file);
        state.ResumeTiming();
    }
}

// ---- the export of the whole register ------------------------------------------------------

// Every declarant's key, in the chooser's order.
dispatch::Variant everyKey() {
    const dispatch::Variant tabla = GeneralKR::objListaDeclarantes().ObtenerDeclarantes();
    dispatch::VariantArray claves(0, tabla.array().ubound(2) - 1);
    for (int32_t fila = 1; fila <= tabla.array().ubound(2); ++fila) claves.at(fila - 1) = tabla.array().at(0, fila);
    return claves;
}

void Export_Floor(benchmark::State& state) {
    office();
    const dispatch::Variant claves = everyKey();
    for (auto _ : state)
        for (int32_t i = 0; i <= claves.array().ubound(); ++i) {
            dispatch::Variant buffer;
            GeneralKR::Servidor("cKRDeclarante", GeneralKR::Archivo::Usuario)
                ->call("CargarDeclarante", claves.array().at(i), buffer);
            benchmark::DoNotOptimize(buffer);
        }
}

void Export_Program(benchmark::State& state) {
    office();
    GeneralKR::objExportaciones().vBufferDtes = everyKey();
    testsupport::TempFolder out;
    const QString fichero = QString::fromStdString(out.file("declarantes.txt"));
    const ExporacionKR::Ventana ventana{QStringLiteral("frmKRExpDeclarantes"), QStringLiteral("Exportar"), [] {},
                                        [](int32_t, int32_t) {}};
    for (auto _ : state) {
        if (ExporacionKR::ExportarDeclarantes(fichero, ventana) != ExporacionKR::Resultado::Exportado) {
            state.SkipWithError("the export failed");
            break;
        }
        state.PauseTiming();
        QFile::remove(fichero);
        state.ResumeTiming();
    }
}

}  // namespace

// Registered first, so that the peak memory is the chooser's and not a later case's.
BENCHMARK(Memory)->Name("Memory/ChooserAndAnnexOpen")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Chooser_Floor)->Name("OpenChooser/Floor")->Unit(benchmark::kMillisecond);
BENCHMARK(Chooser_Open)->Name("OpenChooser/Window")->Unit(benchmark::kMillisecond);
BENCHMARK(SortByName_Floor)->Name("SortByName/Floor")->Unit(benchmark::kMillisecond);
BENCHMARK(SortByName_Chooser)->Name("SortByName/Window")->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAnnex_Floor)->Name("OpenAnnex/Floor")->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAnnex_Window)->Name("OpenAnnex/Window")->Unit(benchmark::kMillisecond);
BENCHMARK(OpenDeclarations_Floor)->Name("OpenDeclarations/Floor")->Unit(benchmark::kMillisecond);
BENCHMARK(OpenDeclarations_Window)->Name("OpenDeclarations/Window")->Unit(benchmark::kMillisecond);
BENCHMARK(Print_Floor)->Name("PrintCopy/Floor")->Unit(benchmark::kMillisecond);
BENCHMARK(Print_PdfEngineFloor)->Name("PrintCopy/FloorPdfEngine")->Unit(benchmark::kMillisecond);
BENCHMARK(Print_Pdf)->Name("PrintCopy/Pdf")->Unit(benchmark::kMillisecond);
BENCHMARK(Export_Floor)->Name("Export/Floor")->Unit(benchmark::kSecond);
BENCHMARK(Export_Program)->Name("Export/Program")->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    benchsupport::filesInMemory();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    dispatch::setLibraryFolder(testsupport::libraryDir());
    return benchsupport::runWithRatios(argc, argv, {{"PrintCopy", 2.0}, {"PrintCopy/FloorPdfEngine", 2.0}, {"Export", 2.0}},
                                       {{"OpenChooser/Window", 100}, {"SortByName/Window", 100}, {"OpenDeclarations/Window", 100}, {"OpenAnnex/Window", 100}},
                                       benchsupport::Order::AsRegistered);  // the peak memory first
}
