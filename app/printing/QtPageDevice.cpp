#include "QtPageDevice.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPrinter>

#include "dispatch/ComError.h"

namespace {
constexpr int32_t kPrinterError = 482;
constexpr double kMmPerInch = 25.4;
// Lines a fifth of a millimetre wide.
constexpr double kLineWidthMm = 0.2;
}  // namespace

void RaisePrinterError(const QString& what) {
    throw dispatch::ComError(kPrinterError, "KIRU", "Printer error: " + what.toStdString());
}

void QtPageDevice::MapTypefaces() {
    static const bool mapped = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)mapped;
}

QtPageDevice::QtPageDevice(QPrinter& printer)
    : printer_(printer), dotsPerMm_(printer.resolution() / kMmPerInch) {
    MapTypefaces();
    printer_.setFullPage(true);
    if (!painter_.begin(&printer_))
        RaisePrinterError(QStringLiteral("the print job could not start on ") +
                          (printer_.outputFileName().isEmpty() ? printer_.printerName()
                                                               : printer_.outputFileName()));
    QPen pen(Qt::black);
    pen.setWidthF(toDevice(kLineWidthMm));
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
}

QtPageDevice::~QtPageDevice() {
    if (!painter_.isActive()) return;
    printer_.abort();
    painter_.end();
}

void QtPageDevice::FontChanged() {
    QFont font(CurrentFont().name);
    if (CurrentFont().size > 0) font.setPointSizeF(CurrentFont().size);
    font.setBold(CurrentFont().bold);
    painter_.setFont(font);
}

double QtPageDevice::TextWidth(const QString& text) const {
    return toMm(QFontMetricsF(painter_.font(), &printer_).horizontalAdvance(text));
}

double QtPageDevice::TextHeight(const QString&) const {
    return toMm(QFontMetricsF(painter_.font(), &printer_).height());
}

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

void QtPageDevice::Picture(double x, double y, const QImage& picture) {
    const QSizeF size(toDevice(picture.width() * PixelMm), toDevice(picture.height() * PixelMm));
    painter_.drawImage(QRectF(QPointF(toDevice(x), toDevice(y)), size), picture);
}

void QtPageDevice::NewPage() {
    if (!printer_.newPage()) RaisePrinterError(QStringLiteral("a new page could not start"));
    ++page_;
}

void QtPageDevice::EndJob() {
    if (!painter_.end()) RaisePrinterError(QStringLiteral("the print job could not be delivered"));
}
