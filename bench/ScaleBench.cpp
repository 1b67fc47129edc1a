// The program at the size of a tax office: a register of 30,000 declarants, one of them with 200
// establishments and 40 declarations of 1,200 annex lines each, another with 2,000
// establishments and one declaration of 12,000 lines (benchsupport::Office), driven through its
// windows under the offscreen platform, each step until it is drawn. Each case stands against the
// floor beneath it, the data work the step cannot avoid (the data server's calls it makes, made
// straight), and nothing of the program's own:
//  - opening the declarant chooser from the main window's Open command (the list filled, sorted
//    and drawn) against the data server's ObtenerDeclarantes and ObtenerNombreProvincia for each
//    province the list shows;
//  - closing it with Cancel (the list of 30,000 rows gone, the main window's menu set again)
//    against ExisteDec, which that menu asks;
//  - sorting the open chooser by name (no data work) against the yardstick of sorting the same
//    30,000 names in a plain array;
//  - moving one declarant with ">" into the export window's list of the 29,999 others (no data
//    work) against the yardstick of a row taken out of a shown list of 30,000 and put back;
//  - opening the large declarant from the chooser (its Accept button, until the declarations
//    list is drawn) against CargarDeclarante, ExisteDec, NumeroDeclaraciones and
//    ObtenerDeclaraciones;
//  - opening the annex window with a click on the declaration summary's Annexes button (the
//    summary unloaded, the annex window drawn in the main window's area), on the declaration
//    of 1,200 lines and on the one of 12,000, against the annex lines, the rates of the period,
//    the declarant's establishments and their provinces' names (CargarAnexos, CargarTipImp,
//    ObtenerEstablecimientos, ObtenerNombreProvincia); and against the yardstick CargarAnexos
//    alone, the annex's one large read (switching establishment and Save are bench_anexo_ventana's);
//  - loading what a printed copy shows of the declaration of 1,200 lines (the declaration, its
//    lines with their establishments, the tax department's names, the provinces' names) against
//    those calls;
//  - one copy of that declaration printed to a PDF file against Qt's PDF engine painting the same
//    calls on its own (the typefaces mapped at the start as the program's main maps them; both
//    must embed the same fonts); the same copy drawn on the recording device, which only keeps
//    the calls, is a figure of the program's own layout, without a goal;
//  - the export of the 30,000 declarants to an exchange file against the data server's own
//    calls for them, CargarDeclarante per declarant made the program's way (the import of such
//    a file is bench_import's).
// The peak memory is bench_scale_memory's, a program of its own.
//
// The files live in TMPDIR, by default /dev/shm when there is one.
#include <stdlib.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <set>

#include "RecordingPageDevice.h"
#include "dispatch/CreateObject.h"
#include "records/cKRDeclaraciones.h"
#include "records/cKRListaDeclaraciones.h"
#include "dataserver/contract/BufferSlots.h"
#include "exchange/ExporacionKR.h"
#include "exchange/cKRExportaciones.h"
#include "printing/ImprimirKR.h"
#include "printing/QtPageDevice.h"
#include "printing/SalidaImpresion.h"
#include "records/cKRImprimir.h"
#include "records/cKRListaDeclarantes.h"
#include "common/DataServer.h"
#include "common/ListViews.h"
#include "shell/Startup.h"
#include "support/Fixtures.h"
#include "support/Office.h"
#include "support/RatioMain.h"

namespace {

using benchsupport::chooser;
using benchsupport::closeWindows;
using benchsupport::Declaracion;
using benchsupport::office;
using benchsupport::openChooser;

dispatch::ObjectPtr usuario(const char* clase) { return GeneralKR::Servidor(clase, GeneralKR::Archivo::Usuario); }
dispatch::ObjectPtr referencia(const char* clase) { return GeneralKR::Servidor(clase, GeneralKR::Archivo::Referencia); }

// The names of the provinces in column `columna` of `tabla`, each asked once, as the lists ask them.
void provinceNames(const dispatch::Variant& tabla, int columna, std::set<int32_t> provincias = {}) {
    if (tabla.isArray())
        for (int32_t fila = 1; fila <= tabla.array().ubound(2); ++fila)
            provincias.insert(tabla.array().at(columna, fila).toInteger());
    for (const int32_t provincia : provincias)
        benchmark::DoNotOptimize(referencia("cKRDatosGeneral")
                                     ->call("ObtenerNombreProvincia", static_cast<int16_t>(provincia), GeneralKR::intIdioma));
}

// ---- the declarant chooser -----------------------------------------------------------------

constexpr int kProvinciaDeLaLista = 4;  // the province's column of the register's list

// A floor of one data server call without arguments on the user-data file.
void OneCall_Floor(benchmark::State& state, const char* clase, const char* miembro) {
    office();
    for (auto _ : state) benchmark::DoNotOptimize(usuario(clase)->call(miembro));
}

// What the chooser asks: the register's list, then the name of each province it shows, once each.
void OpenChooser_Floor(benchmark::State& state) {
    office();
    for (auto _ : state) {
        const dispatch::Variant lista = usuario("cKRDeclarante")->call("ObtenerDeclarantes");
        provinceNames(lista, kProvinciaDeLaLista);
    }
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

// Not data work: a yardstick that gives the sort's size a scale.
void SortByName_YardstickSortNames(benchmark::State& state) {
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

// Cancel, until the chooser is gone and the main window drawn again.
void CloseChooser_Window(benchmark::State& state) {
    office();
    for (auto _ : state) {
        state.PauseTiming();
        QWidget* frm = openChooser();
        if (!frm) {
            state.SkipWithError("the chooser did not open");
            break;
        }
        state.ResumeTiming();
        QTest::mouseClick(frm->findChild<QPushButton*>(QStringLiteral("cmdCancelar")), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        state.PauseTiming();
        if (chooser()) {
            state.SkipWithError("Cancel did not close the chooser");
            break;
        }
        state.ResumeTiming();
    }
}

// ---- the export window's move --------------------------------------------------------------

constexpr int kFilaMovida = 15000;  // a row in the middle of the register

// The export window open from the main window's Export command, every declarant moved to the
// list to export (its ">>"); nullptr, the case failed, when it did not open so.
QWidget* openExportOfEveryDeclarant(benchmark::State& state) {
    QWidget* frm = nullptr;
    office().principal->findChild<QAction*>(QStringLiteral("mnuExport"))->trigger();
    QApplication::processEvents();
    if (QWidget* abierta = office().principal->findChild<QWidget*>(QStringLiteral("frmKRExpDeclarantes"))) {
        QTest::mouseClick(abierta->findChild<QPushButton*>(QStringLiteral("cmdTodosF")), Qt::LeftButton);
        QApplication::processEvents();
        const auto* elegidos = abierta->findChild<QTreeWidget*>(QStringLiteral("lsvDeclarantesExp"));
        if (elegidos && elegidos->topLevelItemCount() == 30000) frm = abierta;
    }
    if (!frm) state.SkipWithError("the export window does not list the register");
    return frm;
}

// Not data work: a yardstick that gives the move's size a scale, a row taken out of a shown list
// of the register's 30,000 rows and put back in its place, until drawn.
void MoveToExport_YardstickTakeAndPutBack(benchmark::State& state) {
    QWidget* frm = openExportOfEveryDeclarant(state);
    if (!frm) return;
    const auto* elegidos = frm->findChild<QTreeWidget*>(QStringLiteral("lsvDeclarantesExp"));
    QTreeWidget lista;
    lista.setColumnCount(3);
    QList<QTreeWidgetItem*> filas;
    for (int i = 0; i < elegidos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* fila = elegidos->topLevelItem(i);
        filas << ListViews::Nuevo(QString(), {fila->text(0), fila->text(1), fila->text(2)});
    }
    closeWindows();
    lista.addTopLevelItems(filas);
    lista.show();
    QApplication::processEvents();
    for (auto _ : state) {
        lista.insertTopLevelItem(kFilaMovida, lista.takeTopLevelItem(kFilaMovida));
        lista.setCurrentItem(lista.topLevelItem(kFilaMovida));
        QApplication::processEvents();
    }
}

// ">" on one row chosen in the list of declarants, which goes to its place among the other
// 29,999 in the list to export, until drawn. Before each, "<" takes a row of the middle back.
void MoveToExport_Window(benchmark::State& state) {
    QWidget* frm = openExportOfEveryDeclarant(state);
    if (!frm) return;
    auto* existentes = frm->findChild<QTreeWidget*>(QStringLiteral("lsvDeclarantes"));
    auto* elegidos = frm->findChild<QTreeWidget*>(QStringLiteral("lsvDeclarantesExp"));
    const auto pulsar = [frm](const char* boton) {
        QTest::mouseClick(frm->findChild<QPushButton*>(QString::fromLatin1(boton)), Qt::LeftButton);
        QApplication::processEvents();
    };
    const auto elegir = [](QTreeWidget* lista, int fila) {  // a click on the row
        lista->scrollToItem(lista->topLevelItem(fila));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->topLevelItem(fila)).center());
    };
    for (auto _ : state) {
        state.PauseTiming();
        const QString nif = elegidos->topLevelItem(kFilaMovida)->text(1);
        elegir(elegidos, kFilaMovida);
        pulsar("cmdUnoB");
        elegir(existentes, 0);
        if (elegidos->topLevelItemCount() != 29999 || existentes->topLevelItemCount() != 1) {
            state.SkipWithError("\"<\" did not take the row back");
            break;
        }
        state.ResumeTiming();
        pulsar("cmdUnoF");
        state.PauseTiming();
        if (elegidos->topLevelItemCount() != 30000 || elegidos->topLevelItem(kFilaMovida)->text(1) != nif) {
            state.SkipWithError("the row moved is not back in its place");
            break;
        }
        state.ResumeTiming();
    }
    closeWindows();
}

// ---- the declarations list of the large declarant -----------------------------------------

// What the Accept button asks of the data server: the declarant, ExisteDec when the chooser
// unloads, and the declarations' count and list.
void OpenDeclarations_Floor(benchmark::State& state) {
    office();
    const int32_t csde = office().stored.declarantKey;
    for (auto _ : state) {
        dispatch::Variant declarante;
        usuario("cKRDeclarante")->call("CargarDeclarante", csde, declarante);
        benchmark::DoNotOptimize(declarante);
        benchmark::DoNotOptimize(usuario("cKRGeneral")->call("ExisteDec"));
        benchmark::DoNotOptimize(usuario("cKRDeclaraciones")->call("NumeroDeclaraciones", csde));
        benchmark::DoNotOptimize(usuario("cKRDeclaraciones")->call("ObtenerDeclaraciones", csde));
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

// ---- the annex window ------------------------------------------------------------------------

// The annex window's reads: the declaration's lines, the rates of its period, the declarant's
// establishments and the names of their provinces.
void OpenAnnex_Floor(benchmark::State& state, Declaracion (*cual)()) {
    const Declaracion d = cual();
    for (auto _ : state) {
        benchmark::DoNotOptimize(usuario("cKRAnexos")->call("CargarAnexos", d.clave));
        benchmark::DoNotOptimize(referencia("cKRDatosGeneral")->call("CargarTipImp", d.ejercicio, d.periodo));
        const dispatch::Variant establecimientos =
            usuario("cKREstablecimientos")->call("ObtenerEstablecimientos", d.declarante);
        provinceNames(establecimientos, KRBuffer::Establecimientos::Provincia);
    }
}

void OpenAnnex_CargarAnexos(benchmark::State& state, Declaracion (*cual)()) {
    const Declaracion d = cual();
    for (auto _ : state) benchmark::DoNotOptimize(usuario("cKRAnexos")->call("CargarAnexos", d.clave));
}

// A click on the summary's Annexes button until the summary is unloaded and the annex window
// drawn in its place, its list filled.
void OpenAnnex_Window(benchmark::State& state, Declaracion (*cual)()) {
    const Declaracion d = cual();
    for (auto _ : state) {
        state.PauseTiming();
        QWidget* resumen = benchsupport::openSummaryOf(d);
        if (!resumen) {
            state.SkipWithError("the declaration's summary did not open");
            break;
        }
        state.ResumeTiming();
        QWidget* anexo = benchsupport::clickAnnexes(resumen);
        state.PauseTiming();
        const auto* lista = anexo ? anexo->findChild<QTreeWidget*>(QStringLiteral("lsvEstablecimientos")) : nullptr;
        if (!lista || lista->topLevelItemCount() != d.establecimientos) {
            state.SkipWithError("the annex window does not list the declarant's establishments");
            break;
        }
        closeWindows();
        state.ResumeTiming();
    }
}

// ---- printing one copy ---------------------------------------------------------------------

// The state the Print dialog leaves: the large declarant's latest declaration, one copy chosen.
void choosePrint() {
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
}

// What the pages of that declaration show.
const ImprimirKR::DatosImpresion& printed() {
    static const ImprimirKR::DatosImpresion datos = [] {
        choosePrint();
        return *ImprimirKR::CargarDatosImpresion();
    }();
    return datos;
}

// What loading the print data asks: the declaration, its lines with their establishments, the
// provinces' names and the tax department's name in both languages.
void LoadPrintData_Floor(benchmark::State& state) {
    choosePrint();
    const int32_t csdc = GeneralKR::objDeclaraciones().CSDC;
    const int32_t provinciaDeclarante = GeneralKR::objDeclarante().Provin;
    for (auto _ : state) {
        benchmark::DoNotOptimize(usuario("cKRDeclaraciones")->call("CargarDeclaracion", csdc));
        const dispatch::Variant lineas = usuario("cKRAnexos")->call("CargarEstablecimientos", csdc);
        provinceNames(lineas, KRBuffer::ImpresionAnexos::Provincia, {provinciaDeclarante});
        const dispatch::ObjectPtr miscelaneos = dispatch::CreateObject("SvrVenkaLib.cMiscelaneos");
        for (const int32_t idioma : {1000, 0}) {
            miscelaneos->put("idioma", idioma);
            benchmark::DoNotOptimize(miscelaneos->get("HaciendaFiscalidad"));
        }
    }
}

void LoadPrintData_Program(benchmark::State& state) {
    choosePrint();
    for (auto _ : state) benchmark::DoNotOptimize(ImprimirKR::CargarDatosImpresion());
}

// The program's own layout of the copy, drawn on a device that only keeps the calls.
void PrintLayout_RecordingDevice(benchmark::State& state) {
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

// The fonts a PDF file embeds, their subset tags left out ("LiberationSans, LiberationSans-Bold").
QString embeddedFonts(const QString& fichero) {
    QFile pdf(fichero);
    if (!pdf.open(QIODevice::ReadOnly)) return {};
    const QString texto = QString::fromLatin1(pdf.readAll());
    static const QRegularExpression baseFont(QStringLiteral("/BaseFont\\s*/(?:[A-Z]{6}\\+)?([^\\s/<>\\[\\]()]+)"));
    std::set<QString> fuentes;
    for (const QRegularExpressionMatch& m : baseFont.globalMatch(texto)) fuentes.insert(m.captured(1));
    return QStringList(fuentes.begin(), fuentes.end()).join(QStringLiteral(", "));
}

// The fonts of the floor's and the case's files: both must embed the same ones, or the floor is not
// painting the same text.
struct FuentesImpresas {
    QString floor, pdf;
};
FuentesImpresas& fuentesImpresas() {
    static FuentesImpresas fuentes;
    return fuentes;
}

// Records the fonts of `fichero` as `mias`, shows them beside the case, and fails the case when the
// other side embeds others.
void checkFonts(benchmark::State& state, const QString& fichero, QString& mias, const QString& otras) {
    mias = embeddedFonts(fichero);
    state.SetLabel(("fonts: " + mias).toStdString());
    if (mias.isEmpty()) state.SkipWithError("the PDF file embeds no font");
    else if (!otras.isEmpty() && otras != mias) {
        const std::string error = ("the PDF engine floor and the program embed different fonts: " +
                                   fuentesImpresas().floor + " against " + fuentesImpresas().pdf)
                                      .toStdString();
        state.SkipWithError(error.c_str());
    }
}

void Print_PdfEngineFloor(benchmark::State& state) {
    RecordingPageDevice recorded;
    ImprimirKR::ImprimirEjemplar(recorded, printed(), ImprimirKR::Interesado);
    testsupport::TempFolder out;
    const QString fichero = QString::fromStdString(out.file("913.pdf"));
    const auto imprimir = [&] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(SalidaImpresion::ImpresoraActual().pageLayout());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fichero);
        printer.setFullPage(true);
        paintRecorded(recorded.Calls(), printer);
    };
    imprimir();
    checkFonts(state, fichero, fuentesImpresas().floor, fuentesImpresas().pdf);
    for (auto _ : state) {
        imprimir();
        state.PauseTiming();
        QFile::remove(fichero);
        state.ResumeTiming();
    }
}

void Print_Pdf(benchmark::State& state) {
    const auto& datos = printed();
    testsupport::TempFolder out;
    const QString carpeta = QString::fromStdString(out.path().string());
    const auto imprimir = [&] {
        auto device = SalidaImpresion::TrabajoPdf(carpeta, QStringLiteral("913"));
        ImprimirKR::ImprimirEjemplar(*device, datos, ImprimirKR::Interesado);
    };
    const auto vaciar = [&] {
        for (const auto& file : std::filesystem::directory_iterator(out.path())) std::filesystem::remove(file);
    };
    imprimir();
    for (const auto& file : std::filesystem::directory_iterator(out.path()))
        checkFonts(state, QString::fromStdString(file.path().string()), fuentesImpresas().pdf, fuentesImpresas().floor);
    vaciar();
    for (auto _ : state) {
        imprimir();
        state.PauseTiming();
        vaciar();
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

BENCHMARK(OpenChooser_Floor)->Name("OpenChooser/Floor")->Unit(benchmark::kMillisecond);
BENCHMARK(Chooser_Open)->Name("OpenChooser/Window")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneCall_Floor, ExisteDec, "cKRGeneral", "ExisteDec")
    ->Name("CloseChooser/Floor")->Unit(benchmark::kMillisecond);
BENCHMARK(CloseChooser_Window)->Name("CloseChooser/Window")->Unit(benchmark::kMillisecond);
BENCHMARK(SortByName_YardstickSortNames)->Name("SortByName/YardstickSortNames")->Unit(benchmark::kMillisecond);
BENCHMARK(SortByName_Chooser)->Name("SortByName/Window")->Unit(benchmark::kMillisecond);
BENCHMARK(MoveToExport_YardstickTakeAndPutBack)->Name("MoveToExport/YardstickTakeAndPutBack")->Unit(benchmark::kMillisecond);
BENCHMARK(MoveToExport_Window)->Name("MoveToExport/Window")->Unit(benchmark::kMillisecond);
BENCHMARK(OpenDeclarations_Floor)->Name("OpenDeclarations/Floor")->Unit(benchmark::kMillisecond);
BENCHMARK(OpenDeclarations_Window)->Name("OpenDeclarations/Window")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadPrintData_Floor)->Name("LoadPrintData/Floor")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadPrintData_Program)->Name("LoadPrintData/Program")->Unit(benchmark::kMillisecond);
BENCHMARK(PrintLayout_RecordingDevice)->Name("PrintLayout/RecordingDevice")->Unit(benchmark::kMillisecond);
BENCHMARK(Print_PdfEngineFloor)->Name("PrintCopy/FloorPdfEngine")->Unit(benchmark::kMillisecond);
BENCHMARK(Print_Pdf)->Name("PrintCopy/Pdf")->Unit(benchmark::kMillisecond);
BENCHMARK(Export_Floor)->Name("Export/Floor")->Unit(benchmark::kSecond);
BENCHMARK(Export_Program)->Name("Export/Program")->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    benchsupport::filesInMemory();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QtPageDevice::MapTypefaces();  // as the program's main maps them, before any case runs
    dispatch::setLibraryFolder(testsupport::libraryDir());
    using Paso = void (*)(benchmark::State&, Declaracion (*)());
    for (const auto& [lineas, cual] : {std::pair{std::string("1200"), &benchsupport::declaracion1200},
                                       std::pair{std::string("12000"), &benchsupport::declaracion12000}})
        for (const auto& [caso, paso] : {std::pair<const char*, Paso>{"/Floor", OpenAnnex_Floor},
                                         {"/YardstickCargarAnexos", OpenAnnex_CargarAnexos},
                                         {"/Window", OpenAnnex_Window}})
            benchmark::RegisterBenchmark(("OpenAnnex" + lineas + caso).c_str(), paso, cual)
                ->Unit(benchmark::kMillisecond);
    const double limiteMs = 100;  // a step the user waits for at a click
    return benchsupport::runWithRatios(
        argc, argv,
        {{"OpenAnnex12000/YardstickCargarAnexos", 6.0}, {"MoveToExport/YardstickTakeAndPutBack", 3.0},
         {"LoadPrintData", 2.0}, {"PrintCopy/FloorPdfEngine", 2.0}, {"Export", 2.0}},
        {{"OpenChooser/Window", limiteMs}, {"CloseChooser/Window", limiteMs}, {"SortByName/Window", limiteMs},
         {"MoveToExport/Window", limiteMs},
         {"OpenDeclarations/Window", limiteMs}, {"OpenAnnex1200/Window", limiteMs}, {"OpenAnnex12000/Window", limiteMs}});
}
