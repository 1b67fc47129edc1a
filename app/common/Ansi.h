// Windows-1252, one byte per character: the character set of the declarant exchange file and of
// the text files written with the Windows tools.
#pragma once

#include <QByteArray>
#include <QString>

namespace Ansi {

// One byte per character of `texto`. A character with no Windows-1252 byte, CR or LF (which
// would end a line of the file) and NUL (which ends a text where it is read back) is written as
// "?"; a character outside the basic plane (two UTF-16 units) gives one "?".
QByteArray aAnsi(const QString& texto);
// Each byte as its Windows-1252 character; the five bytes that code no character stand for the
// control characters of the same value, so that every byte reads back as one character.
QString desdeAnsi(const QByteArray& bytes);
// `texto` as it will read back from the file: one UTF-16 unit per character written.
QString soloAnsi(const QString& texto);

}  // namespace Ansi
