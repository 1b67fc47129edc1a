/*
 * Converts between QString and Windows-1252 bytes. aAnsi maps each code point through aByte,
 * desdeAnsi maps each byte back through the same kAlto table, and soloAnsi chains the two so a
 * text shows what survives a round trip.
 */
#include "Ansi.h"

#include <QList>
#include <array>

namespace {

// The characters of bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kAlto = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Code points below 0x80 and from 0xA0 to 0xFF are their own byte. Any other code point is looked
// up in kAlto, and its index plus 0x80 gives the byte.
char aByte(uint c) {
    if (c == u'\r' || c == u'\n' || c == 0) return '?';
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (size_t i = 0; i < kAlto.size(); ++i)
        if (kAlto[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

namespace Ansi {

QByteArray aAnsi(const QString& texto) {
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (const uint c : texto.toUcs4()) bytes.append(aByte(c));
    return bytes;
}

QString desdeAnsi(const QByteArray& bytes) {
    QString texto(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        texto[i] = QChar(b >= 0x80 && b <= 0x9F ? kAlto[b - 0x80] : char16_t{b});
    }
    return texto;
}

QString soloAnsi(const QString& texto) { return desdeAnsi(aAnsi(texto)); }

}  // namespace Ansi
