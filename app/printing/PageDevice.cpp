/*
 * Each setter stores its change in font_ and then calls FontChanged, so a device sees the new
 * font.
 */
#include "PageDevice.h"

void PageDevice::SetFontName(const QString& name) {
    font_.name = name;
    FontChanged();
}

void PageDevice::SetFontBold(bool bold) {
    font_.bold = bold;
    FontChanged();
}

void PageDevice::SetFont(const Font& font) {
    font_ = font;
    FontChanged();
}
