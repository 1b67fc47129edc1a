// The import of an exchange file (layout in FormatoDeclarantes.h): each line is cut, validated
// and stored as a new declarant or in place of the declarant with its NIF; a line that fails
// gets one line per error in the import error log Errores.log in the program folder.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "dispatch/Variant.h"
#include "exchange/FormatoDeclarantes.h"

namespace ImportacionKR {

// The import error codes (texts in both languages in TextoError).
namespace Codigo {
inline constexpr int NIF = 1;
inline constexpr int Nombre = 2;
inline constexpr int Provincia = 4;
inline constexpr int ProvinciaCP = 6;
inline constexpr int Municipio = 7;
inline constexpr int ViaPublica = 8;
inline constexpr int Numero = 9;
inline constexpr int ProvinciaNumerica = 10;
inline constexpr int CPNumerico = 11;
inline constexpr int Prefijo = 12;
inline constexpr int Telefono = 13;
inline constexpr int Longitud = 14;
inline constexpr int CMNumerico = 15;
}  // namespace Codigo

// Cuts a line (its first 140 characters) into the parsed record: a two-dimensional array with
// rows 0 to 17 and columns 0 to 1; row = the field's slot, column 0 the cut text (not trimmed),
// column 1 the field's label. Rows 0, 16 and 17 stay empty.
dispatch::Variant DesglosarRegistro(const QString& linea);

// The value of a number field: digits with optional blanks around them, no larger than
// `maximo`; -1 when the text is no such number.
int32_t NumeroCampo(const QString& texto, int32_t maximo);

// The codes of the errors of a parsed record in the order found; empty when the line is valid.
// A line without the length of a record gets code 14 first. `nifValido` checks the taxpayer
// number (the maker's library in the program).
std::vector<int> Validar(const dispatch::Variant& registro, bool longitudCorrecta,
                         const std::function<bool(const QString&)>& nifValido);

// The text of an import error code in the current language.
QString TextoError(int codigo);
// One log line: "Linea n - NIF x: text", in Basque "Lerroa n - IFK x: text".
QString LineaError(int64_t linea, const QString& nif, int codigo);

// The five counters of a run.
struct Contadores {
    int32_t importados = 0;
    int32_t incorrectos = 0;
    int32_t sustituidos = 0;
    int32_t ignorados = 0;
    int32_t total() const { return importados + incorrectos + sustituidos + ignorados; }
    // The five in the summary's order: imported, incorrect, replaced, ignored, their sum.
    std::array<int32_t, 5> enOrden() const { return {importados, incorrectos, sustituidos, ignorados, total()}; }
};

// What the import window gives a run and how it follows it.
struct Opciones {
    bool automatico = false;  // replace existing declarants without asking
    std::function<void()> empezar;                           // the file has lines: show the bar
    std::function<void(int32_t hechas, int32_t total)> avance;  // a line was handled
};

// The import error log of the program folder.
QString FicheroErrores();

// How a run ended.
struct Resultado {
    Contadores cuenta;
    // Another copy of the program held the data file past the wait and stopped the run: the same
    // import may be tried again, and replaces the declarants this run stored (one row each).
    bool otraCopiaOcupada = false;
};

// One run over `fichero`. objImportaciones.vBufferImportados ends holding the summary
// (0 imported, 1 incorrect, 2 replaced, 3 ignored, 4 their sum, 5 to 8 zero); it holds zeros
// when the file could not be read. A missing file, or the error log chosen as the file, is
// told with a message; so is another copy of the program that held the data file past the wait,
// which stops the run there. Any other failure goes to the error report. Either way the lines
// stored before the stop stay stored and counted.
Resultado Import(const QString& fichero, const Opciones& opciones);

}  // namespace ImportacionKR
