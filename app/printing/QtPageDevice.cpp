/*
 * Draws a PageDevice's millimetre positions onto a QPrinter through one QPainter, open from
 * construction until EndJob. Every position and size is multiplied by the printer's dots per
 * millimetre in toDevice, and measurements come back through toMm. Text metrics are taken against
 * the printer, so they match what prints. Failures at the start, at a new page or at delivery
 * throw through RaisePrinterError.
 */
#include "QtPageDevice.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPrinter>

#include "dispatch/ComError.h"
#include "common/FormHelpers.h"

namespace {
constexpr int32_t kPrinterError = 482;
constexpr double kMmPerInch = 25.4;
// Lines a fifth of a millimetre wide.
constexpr double kLineWidthMm = 0.2;
}  // namespace

// The text is picked by the enum's value, so kTextos must keep the order of FalloImpresora's
// enumerators. Texts followed by a place end in a space or colon because donde is appended as it
// is.
void RaisePrinterError(FalloImpresora fallo, const QString& donde) {
    struct Texto {
        const char* castellano;
        const char* euskera;
    };
    static constexpr Texto kTextos[] = {
        {"no se ha podido comenzar el trabajo de impresión en ", "ezin izan da inprimatze-lana hasi hemen: "},
        {"no se ha podido comenzar una página nueva", "ezin izan da orri berria hasi"},
        {"no se ha podido entregar el trabajo de impresión", "ezin izan da inprimatze-lana entregatu"},
        {"no se ha podido crear el fichero en la carpeta ", "ezin izan da fitxategia sortu karpeta honetan: "},
        {"no se ha podido escribir el fichero en la carpeta ", "ezin izan da fitxategia idatzi karpeta honetan: "},
        {"no se ha podido dar nombre al fichero ", "ezin izan zaio izena eman fitxategi honi: "}};
    const Texto& texto = kTextos[static_cast<int>(fallo)];
    const QString descripcion =
        GeneralKR::IDI(QStringLiteral("Error de impresora: ") + QString::fromUtf8(texto.castellano),
                       QStringLiteral("Inprimagailuaren errorea: ") + QString::fromUtf8(texto.euskera)) +
        donde;
    throw dispatch::ComError(kPrinterError, "KIRU", descripcion.toStdString());
}

void QtPageDevice::MapTypefaces() {
    static const bool mapped = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)mapped;
}

// At 1200 dpi the factor is 1200 / 25.4, about 47.24, so the 0.2 mm pen is about 9.45 dots wide.
// Pen and brush are set after begin, which resets the painter's settings.
QtPageDevice::QtPageDevice(QPrinter& printer, Origen origen)
    : printer_(printer), dotsPerMm_(printer.resolution() / kMmPerInch) {
    MapTypefaces();
    printer_.setFullPage(origen == Origen::Papel);
    if (!painter_.begin(&printer_))
        RaisePrinterError(FalloImpresora::Comenzar, printer_.outputFileName().isEmpty()
                                                        ? printer_.printerName()
                                                        : printer_.outputFileName());
    QPen pen(Qt::black);
    pen.setWidthF(toDevice(kLineWidthMm));
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
}

// An active painter means EndJob has not ended the job. The printer is aborted before the painter
// ends, so no pages are delivered.
QtPageDevice::~QtPageDevice() {
    if (!painter_.isActive()) return;
    printer_.abort();
    painter_.end();
}

// A size of 0 or less keeps QFont's default point size. The name goes through MapTypefaces'
// substitutions, so Arial prints as Liberation Sans.
void QtPageDevice::FontChanged() {
    QFont font(CurrentFont().name);
    if (CurrentFont().size > 0) font.setPointSizeF(CurrentFont().size);
    font.setBold(CurrentFont().bold);
    painter_.setFont(font);
}

double QtPageDevice::TextWidth(const QString& text) const {
    return toMm(QFontMetricsF(painter_.font(), &printer_).horizontalAdvance(text));
}

// The height does not depend on the text; it is the current font's line height.
double QtPageDevice::TextHeight(const QString&) const {
    return toMm(QFontMetricsF(painter_.font(), &printer_).height());
}

// drawText puts the baseline at the point, so the ascent is added to bring the text's top to y.
void QtPageDevice::Text(double x, double y, const QString& text) {
    const double ascent = QFontMetricsF(painter_.font(), &printer_).ascent();
    painter_.drawText(QPointF(toDevice(x), toDevice(y) + ascent), text);
}

void QtPageDevice::Line(double x1, double y1, double x2, double y2) {
    painter_.drawLine(QPointF(toDevice(x1), toDevice(y1)), QPointF(toDevice(x2), toDevice(y2)));
}

void QtPageDevice::Rectangle(double x1, double y1, double x2, double y2) {
    painter_.drawRect(QRectF(QPointF(toDevice(x1), toDevice(y1)), QPointF(toDevice(x2), toDevice(y2)))
                          .normalized());
}

// A picture 96 pixels wide is 25.4 mm, which is 1200 dots on a 1200 dpi printer.
void QtPageDevice::Picture(double x, double y, const QImage& picture) {
    const QSizeF size(toDevice(picture.width() * PixelMm), toDevice(picture.height() * PixelMm));
    painter_.drawImage(QRectF(QPointF(toDevice(x), toDevice(y)), size), picture);
}

// The count grows only after newPage succeeds, because RaisePrinterError throws.
void QtPageDevice::NewPage() {
    if (!printer_.newPage()) RaisePrinterError(FalloImpresora::PaginaNueva);
    ++page_;
}

void QtPageDevice::EndJob() {
    if (!painter_.end()) RaisePrinterError(FalloImpresora::Entregar);
}
