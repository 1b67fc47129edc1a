#include "SalidaImpresion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>

#include "QtPageDevice.h"
#include "shell/Desktop.h"
#include "shell/StringTable.h"

namespace SalidaImpresion {

namespace {

// "Imprimir - Opciones": the title of the question for the folder.
constexpr int kTituloImprimir = 140;

std::function<AbrirTrabajo()>& abrirSeam() {
    static std::function<AbrirTrabajo()> seam;
    return seam;
}

// The temporary file and the printer of a PDF job, made before the job starts on them.
struct ArchivoTemporal {
    QTemporaryFile temporal;
    QPrinter printer{QPrinter::HighResolution};

    ArchivoTemporal(const QString& carpeta, const QString& documento)
        : temporal(QDir(carpeta).filePath(QStringLiteral(".kiru-XXXXXX.pdf.part"))) {
        if (!temporal.open())
            RaisePrinterError(QStringLiteral("the file could not be created in ") + carpeta);
        temporal.close();
        const QPrinter& actual = ImpresoraActual();
        printer.setPageLayout(actual.pageLayout());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(temporal.fileName());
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

class PdfPageDevice : private ArchivoTemporal, public QtPageDevice {
public:
    PdfPageDevice(const QString& carpeta, QString documento)
        : ArchivoTemporal(carpeta, documento), QtPageDevice(printer), carpeta_(carpeta),
          documento_(std::move(documento)) {}

    void EndJob() override {
        QtPageDevice::EndJob();
        if (!pdfCompleto(temporal.fileName()))
            RaisePrinterError(QStringLiteral("the file could not be written in ") + carpeta_);
        for (int n = 1;; ++n) {
            const QString nombre = documento_ + (n > 1 ? QStringLiteral(" (%1)").arg(n) : QString()) +
                                   QStringLiteral(".pdf");
            const QString destino = QDir(carpeta_).filePath(nombre);
            if (QFileInfo::exists(destino)) continue;
            if (!temporal.rename(destino))
                RaisePrinterError(QStringLiteral("the file could not be named ") + destino);
            temporal.setAutoRemove(false);
            return;
        }
    }

private:
    QString carpeta_;
    QString documento_;
};

AbrirTrabajo enImpresora() {
    return [](const QString& documento) -> std::unique_ptr<PageDevice> {
        ImpresoraActual().setDocName(documento);
        return std::make_unique<QtPageDevice>(ImpresoraActual());
    };
}

AbrirTrabajo enArchivos() {
    const QString elegido = ImpresoraActual().outputFileName();
    const QString carpeta = Desktop::chooseFolder(
        {GeneralKR::Texto(kTituloImprimir).trimmed(),
         elegido.isEmpty() ? QDir::homePath() : QFileInfo(elegido).absolutePath()});
    if (carpeta.isEmpty()) return {};
    return [carpeta](const QString& documento) { return TrabajoPdf(carpeta, documento); };
}

}  // namespace

QPrinter& ImpresoraActual() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

bool ImprimeEnArchivos() {
    const QPrinter& printer = ImpresoraActual();
    return printer.outputFormat() == QPrinter::PdfFormat || !printer.isValid();
}

AbrirTrabajo Abrir() {
    if (abrirSeam()) return abrirSeam()();
    return ImprimeEnArchivos() ? enArchivos() : enImpresora();
}

std::unique_ptr<PageDevice> TrabajoPdf(const QString& carpeta, const QString& documento) {
    return std::make_unique<PdfPageDevice>(carpeta, documento);
}

void setAbrir(std::function<AbrirTrabajo()> replacement) { abrirSeam() = std::move(replacement); }

}  // namespace SalidaImpresion
