// A page device that keeps every call, so that tests read back what a job drew, where and in
// which font. Text is measured with fixed metrics (see TextWidth and TextHeight), so that the
// position of a centred or right-aligned text is known in advance.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

#include "printing/PageDevice.h"

class RecordingPageDevice : public PageDevice {
public:
    enum class Kind { Text, Line, Rectangle, Picture, NewPage, EndJob };
    struct Call {
        Kind kind = Kind::Text;
        int page = 1;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        QString text;
        Font font;
        QSize pictureSize;  // pixels
        QImage picture;     // the picture itself (shared, not copied)
    };

    // A text is 0.2 mm per character and point wide and 0.4 mm per point high.
    double TextWidth(const QString& text) const override;
    double TextHeight(const QString& text) const override;
    void Text(double x, double y, const QString& text) override;
    void Line(double x1, double y1, double x2, double y2) override;
    void Rectangle(double x1, double y1, double x2, double y2) override;
    void Picture(double x, double y, const QImage& picture) override;
    void NewPage() override;
    int Page() const override { return page_; }
    void EndJob() override;

    const std::vector<Call>& Calls() const { return calls_; }
    bool Ended() const { return ended_; }

private:
    Call& add(Kind kind);

    std::vector<Call> calls_;
    int page_ = 1;
    bool ended_ = false;
};
