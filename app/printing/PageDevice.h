// The printer as a page device: every position in millimetres from the top-left corner of the
// printable page, x to the right and y downwards; font name, size in points and weight; text
// measured and printed in the current font; lines, rectangle outlines and pictures; pages within
// one job.
//
// A device is one print job: it starts when the device is made and its pages are delivered by
// EndJob. A device destroyed before EndJob cancels its job and delivers nothing.
#pragma once

#include <QString>

class QImage;

class PageDevice {
public:
    struct Font {
        QString name;
        double size = 0;
        bool bold = false;
        friend bool operator==(const Font&, const Font&) = default;
    };

    virtual ~PageDevice() = default;

    // The font settings carry over from one text to the next until they are set again.
    void SetFontName(const QString& name);
    void SetFontBold(bool bold);
    void SetFont(const Font& font);
    const Font& CurrentFont() const { return font_; }

    // Width and height of the whole text in the current font, in millimetres.
    virtual double TextWidth(const QString& text) const = 0;
    virtual double TextHeight(const QString& text) const = 0;
    // The text in the current font with its top-left corner at (x, y).
    virtual void Text(double x, double y, const QString& text) = 0;
    // A black line from (x1, y1) to (x2, y2).
    virtual void Line(double x1, double y1, double x2, double y2) = 0;
    // The black outline of the rectangle with opposite corners (x1, y1) and (x2, y2), its interior
    // left unpainted.
    virtual void Rectangle(double x1, double y1, double x2, double y2) = 0;
    // A picture at its own size, one pixel taken as 1/96 inch, its top-left corner at (x, y).
    virtual void Picture(double x, double y, const QImage& picture) = 0;
    // Starts the next page of the job.
    virtual void NewPage() = 0;
    // The number of the current page within the job, from 1.
    virtual int Page() const = 0;
    // Ends the job and delivers its pages; raises an error when they could not be delivered.
    virtual void EndJob() = 0;

    // Millimetres in one pixel of a picture (1/96 inch).
    static constexpr double PixelMm = 25.4 / 96.0;

protected:
    // Called after every change of the font settings.
    virtual void FontChanged() {}

private:
    Font font_;
};
