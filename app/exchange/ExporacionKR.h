// The export of declarants into an exchange file (layout in FormatoDeclarantes.h): the two field
// formatters, the line of one declarant and the whole write, which the file window drives.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

#include "dispatch/Variant.h"

namespace ExporacionKR {

// A text field: the value cut to `ancho` characters, or padded on the right with `relleno`.
QString FormatearTexto(const QString& valor, int16_t ancho, const QString& relleno);
// A number field: the decimal digits of `valor`, padded on the left with `relleno` to `ancho`.
// A negative number, or one with more digits than the field, raises Overflow: written whole it
// would move every field after it.
QString FormatearNumero(int32_t valor, int16_t ancho, const QString& relleno);
// The line of one declarant buffer (slots 1 to 15): 140 Windows-1252 bytes and CR LF.
QByteArray LineaDeclarante(const dispatch::VariantArray& buffer);

// What the file window does while the export runs.
struct Ventana {
    QString nombre;   // the window's name, for the error report
    QString titulo;   // the caption, the title of the overwrite question
    std::function<void()> empezar;                             // the write starts
    std::function<void(int32_t hechos, int32_t total)> avance;  // a declarant was written
};

enum class Resultado {
    Exportado,  // the file holds every chosen declarant still stored; the user was told of the
                // others (another copy of the program deleted them)
    Rehusado,   // the user declined to overwrite the file, or was told it takes no export (a
                // folder, a pipe, a device): nothing was written
    Fallido,    // an error was reported; the file is as it was before
    Ocupado,    // another copy of the program held the data file past the wait: the user was told,
                // the file is as it was before, and the same export may be tried again
};

// Writes the declarants of objExportaciones.vBufferDtes, in that order, to `fichero`: a regular
// file, or a name that is free; anything else is refused with a message. An existing file is
// replaced only when the user agrees. The lines go to a temporary file in the same folder,
// which takes the file's place once every line is written, so a failure (or the program ending
// half-way) leaves the previous file as it was; a failure is shown in the error report.
Resultado ExportarDeclarantes(const QString& fichero, const Ventana& ventana);

}  // namespace ExporacionKR
