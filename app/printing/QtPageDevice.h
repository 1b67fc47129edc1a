// The page device over a QPrinter: positions from the top-left corner of the printable page, which
// is the paper's corner on a PDF file (it has no margins) and the corner of the area a printer can
// print on a printer with margins of its own; "Arial" and "MS Sans Serif" print in Liberation
// Sans, which has the same metrics as Arial.
#pragma once

#include <QPainter>

#include "PageDevice.h"

class QPrinter;

class QtPageDevice : public PageDevice {
public:
    // Where the positions are measured from: the paper's corner (a PDF file) or the corner of
    // the area the printer prints on (a system printer).
    enum class Origen { Papel, AreaImprimible };

    // Starts a job on `printer`, set up beforehand (a system printer or a PDF file); raises error
    // 482 when the job cannot start. The printer must outlive the device.
    QtPageDevice(QPrinter& printer, Origen origen);
    // Cancels the job when it was not ended.
    ~QtPageDevice() override;

    double TextWidth(const QString& text) const override;
    double TextHeight(const QString& text) const override;
    void Text(double x, double y, const QString& text) override;
    void Line(double x1, double y1, double x2, double y2) override;
    void Rectangle(double x1, double y1, double x2, double y2) override;
    void Picture(double x, double y, const QImage& picture) override;
    void NewPage() override;
    int Page() const override { return page_; }
    void EndJob() override;

    // Maps the form's typefaces to the installed Liberation Sans (once per program).
    static void MapTypefaces();

protected:
    void FontChanged() override;

private:
    double toDevice(double mm) const { return mm * dotsPerMm_; }
    double toMm(double dots) const { return dots / dotsPerMm_; }

    QPrinter& printer_;
    QPainter painter_;
    double dotsPerMm_;
    int page_ = 1;
};

// What a print job failed at.
enum class FalloImpresora { Comenzar, PaginaNueva, Entregar, CrearFichero, EscribirFichero, NombrarFichero };
// The printer error (482) raised when a job cannot start, go on or be delivered: its description
// says what failed in the program's language, followed by `donde` (the printer, folder or file).
[[noreturn]] void RaisePrinterError(FalloImpresora fallo, const QString& donde = {});
