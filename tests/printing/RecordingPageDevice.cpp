/*
 * Keeps each drawing call of a job as a Call, made by add and stamped with the current page and
 * font, so tests can read back what was drawn, where and in which font. EndJob also marks the job
 * as ended.
 */
#include "RecordingPageDevice.h"

double RecordingPageDevice::TextWidth(const QString& text) const {
    // Example: five characters in a 10-point font are 0.2 × 10 × 5 = 10 mm wide and 0.4 × 10 = 4
    // mm high.
    return 0.2 * CurrentFont().size * static_cast<double>(text.size());
}

double RecordingPageDevice::TextHeight(const QString&) const { return 0.4 * CurrentFont().size; }

RecordingPageDevice::Call& RecordingPageDevice::add(Kind kind) {
    Call call;
    call.kind = kind;
    call.page = page_;
    call.font = CurrentFont();
    // The returned reference into calls_ stays valid only until the next emplace_back, so each
    // caller fills its fields at once.
    return calls_.emplace_back(std::move(call));
}

void RecordingPageDevice::Text(double x, double y, const QString& text) {
    Call& call = add(Kind::Text);
    call.x1 = x;
    call.y1 = y;
    call.text = text;
}

void RecordingPageDevice::Line(double x1, double y1, double x2, double y2) {
    Call& call = add(Kind::Line);
    call.x1 = x1, call.y1 = y1, call.x2 = x2, call.y2 = y2;
}

void RecordingPageDevice::Rectangle(double x1, double y1, double x2, double y2) {
    Call& call = add(Kind::Rectangle);
    call.x1 = x1, call.y1 = y1, call.x2 = x2, call.y2 = y2;
}

void RecordingPageDevice::Picture(double x, double y, const QImage& picture) {
    Call& call = add(Kind::Picture);
    call.x1 = x;
    call.y1 = y;
    call.pictureSize = picture.size();
    call.picture = picture;
}

void RecordingPageDevice::NewPage() {
    // The page is advanced before recording, so the NewPage call carries the number of the page it
    // opens.
    ++page_;
    add(Kind::NewPage);
}

void RecordingPageDevice::EndJob() {
    add(Kind::EndJob);
    ended_ = true;
}
