// The page device over a QPrinter: the whole paper is the page (positions from the paper's
// top-left corner, as the printed form measures them); "Arial" and "MS Sans Serif" print in
// Liberation Sans, which has the same metrics as Arial.
#pragma once

#include <QPainter>

#include "PageDevice.h"

class QPrinter;

class QtPageDevice : public PageDevice {
public:
    // Starts a job on `printer`, set up beforehand (a system printer or a PDF file); raises error
    // 482 when the job cannot start. The printer must outlive the device.
    explicit QtPageDevice(QPrinter& printer);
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

// The printer error raised when a job cannot start, go on or be delivered.
[[noreturn]] void RaisePrinterError(const QString& what);
