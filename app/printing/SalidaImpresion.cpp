#include "SalidaImpresion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include "ArchivoParcial.h"
#include "QtPageDevice.h"
#include "common/Desktop.h"
#include "common/FormHelpers.h"
#include "common/StringTable.h"
#include "common/frmKRMsgBox.h"

namespace SalidaImpresion {

namespace {

// "Imprimir - Opciones": the title of the question for the folder and of the files' message.
constexpr int kTituloImprimir = 140;

std::function<Salida()>& abrirSeam() {
    static std::function<Salida()> seam;
    return seam;
}

// The current printer, made at its first use; on a machine without a printer when tests say so.
struct Impresora {
    bool sinImpresora = false;
    std::unique_ptr<QPrinter> printer;
};
Impresora& impresora() {
    static Impresora actual;
    return actual;
}

// The folder chosen last in this run of the program; empty before the first choice.
QString& carpetaElegida() {
    static QString carpeta;
    return carpeta;
}

// The file and the printer of a PDF job, made before the job starts on them.
struct ArchivoPdf {
    ArchivoParcial archivo;
    QPrinter printer{QPrinter::HighResolution};

    ArchivoPdf(const QString& carpeta, const QString& documento) : archivo(carpeta) {
        const QPrinter& actual = ImpresoraActual();
        printer.setPageLayout(actual.pageLayout());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(archivo.Ruta());
        printer.setDocName(documento);
    }
};

// A complete PDF file ends with its end-of-file marker.
bool pdfCompleto(const QString& ruta) {
    QFile file(ruta);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16) return false;
    file.seek(file.size() - 16);
    return file.read(16).contains("%%EOF");
}

class PdfPageDevice : private ArchivoPdf, public QtPageDevice {
public:
    PdfPageDevice(const QString& carpeta, QString documento, std::function<void(const QString&)> alNombrar)
        : ArchivoPdf(carpeta, documento), QtPageDevice(printer, Origen::Papel), carpeta_(carpeta),
          documento_(std::move(documento)), alNombrar_(std::move(alNombrar)) {}

    void EndJob() override {
        QtPageDevice::EndJob();
        if (!pdfCompleto(archivo.Ruta())) RaisePrinterError(FalloImpresora::EscribirFichero, carpeta_);
        const QString destino = archivo.Nombrar([this](int n) {
            return documento_ + (n > 1 ? QStringLiteral(" (%1)").arg(n) : QString()) + QStringLiteral(".pdf");
        });
        if (alNombrar_) alNombrar_(QFileInfo(destino).fileName());
    }

private:
    QString carpeta_;
    QString documento_;
    std::function<void(const QString&)> alNombrar_;
};

Salida enImpresora() {
    return AbrirTrabajo([](const QString& documento) { return TrabajoImpresora(ImpresoraActual(), documento); });
}

// Tells the user the files a run wrote and their folder.
void avisarArchivos(const QString& carpeta, const QStringList& nombres) {
    const QString lista = QLatin1Char('\n') + nombres.join(QLatin1Char('\n'));
    GeneralKR::Mensaje(GeneralKR::IDI(QStringLiteral("Ejemplares guardados en ") + carpeta + ':',
                                      QStringLiteral("Aleak hemen gorde dira: ") + carpeta) +
                           lista,
                       GeneralKR::Texto(kTituloImprimir).trimmed(), true);
}

Salida enArchivos() {
    const QString elegido = ImpresoraActual().outputFileName();
    const QString inicio = !carpetaElegida().isEmpty() ? carpetaElegida()
                           : elegido.isEmpty()         ? QDir::homePath()
                                                       : QFileInfo(elegido).absolutePath();
    const QString carpeta = Desktop::chooseFolder({GeneralKR::Texto(kTituloImprimir).trimmed(), inicio});
    if (carpeta.isEmpty()) return {};
    carpetaElegida() = carpeta;
    BorrarPartesAbandonadas(carpeta);
    auto escritos = std::make_shared<QStringList>();
    return {[carpeta, escritos](const QString& documento) {
                return TrabajoPdf(carpeta, documento, [escritos](const QString& nombre) { escritos->append(nombre); });
            },
            [carpeta, escritos] { avisarArchivos(QDir::toNativeSeparators(carpeta), *escritos); }};
}

}  // namespace

QPrinter& ImpresoraActual() {
    Impresora& actual = impresora();
    if (!actual.printer) {
        actual.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // What Qt gives on a machine without printers: a printer whose output is PDF.
        if (actual.sinImpresora) actual.printer->setOutputFormat(QPrinter::PdfFormat);
    }
    return *actual.printer;
}

bool ImprimeEnArchivos() {
    const QPrinter& printer = ImpresoraActual();
    return printer.outputFormat() == QPrinter::PdfFormat || !printer.isValid();
}

Salida Abrir() {
    if (abrirSeam()) return abrirSeam()();
    return ImprimeEnArchivos() ? enArchivos() : enImpresora();
}

std::unique_ptr<PageDevice> TrabajoImpresora(QPrinter& printer, const QString& documento) {
    printer.setDocName(documento);
    return std::make_unique<QtPageDevice>(printer, QtPageDevice::Origen::AreaImprimible);
}

std::unique_ptr<PageDevice> TrabajoPdf(const QString& carpeta, const QString& documento,
                                       std::function<void(const QString& nombre)> alNombrar) {
    return std::make_unique<PdfPageDevice>(carpeta, documento, std::move(alNombrar));
}

void setAbrir(std::function<Salida()> replacement) { abrirSeam() = std::move(replacement); }

void OlvidarCarpeta() { carpetaElegida().clear(); }

void setSinImpresora(bool sinImpresora) {
    impresora().sinImpresora = sinImpresora;
    impresora().printer.reset();
}

}  // namespace SalidaImpresion
