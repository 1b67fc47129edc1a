// Fuzz target of the import's reading: any bytes as an exchange file go through the line reader,
// the cut and the validation, and every log line is built. A line the validation accepts must
// give, written back as the export writes it, a record of 140 bytes and CR LF that the
// validation accepts again. At exit it prints how many lines reached that round trip.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "common/Ansi.h"
#include "exchange/ExporacionKR.h"
#include "exchange/FormatoDeclarantes.h"
#include "exchange/ImportacionKR.h"
#include "common/Conversions.h"

namespace {

using dispatch::Variant;
using dispatch::VariantArray;

// A stand-in for the taxpayer-number check that passes some lines and fails others.
bool nifValido(const QString& nif) { return !nif.isEmpty() && nif[0].isDigit(); }

// The declarant buffer of a valid record, its numbers as the import stores them.
VariantArray bufferDe(const Variant& registro) {
    VariantArray buffer(0, 15);
    for (const FormatoDeclarantes::Campo& campo : FormatoDeclarantes::kCampos) {
        const Variant& texto = registro.array().at(campo.slot, 0);
        buffer.at(campo.slot) = campo.numerico() ? Variant(ImportacionKR::NumeroCampo(toQString(texto), campo.maximo))
                                                 : texto;
    }
    return buffer;
}

void comprobar(bool condicion) {
    if (!condicion) std::abort();
}

// The lines that reached the round trip through the export's writer, printed when the run ends.
struct IdasYVueltas {
    int64_t cuenta = 0;
    ~IdasYVueltas() { std::fprintf(stderr, "Lines written back and validated again: %lld\n", static_cast<long long>(cuenta)); }
} idasYVueltas;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream entrada(std::string(reinterpret_cast<const char*>(data), size));
    FormatoDeclarantes::LectorLineas lector(entrada);
    FormatoDeclarantes::Linea linea;
    for (int64_t numero = 1; lector.siguiente(linea); ++numero) {
        comprobar(linea.inicio.size() <= FormatoDeclarantes::kLongitudLinea);
        const Variant registro = ImportacionKR::DesglosarRegistro(Ansi::desdeAnsi(linea.inicio));
        const std::vector<int> errores = ImportacionKR::Validar(registro, linea.longitudCorrecta, nifValido);
        const QString nif = toQString(registro.array().at(KRBuffer::Declarante::NIF, 0));
        for (const int codigo : errores) {
            comprobar(!ImportacionKR::TextoError(codigo).isEmpty());
            comprobar(!Ansi::aAnsi(ImportacionKR::LineaError(numero, nif, codigo)).contains('\n'));
        }
        if (!errores.empty()) continue;
        const QByteArray escrita = ExporacionKR::LineaDeclarante(bufferDe(registro));
        comprobar(escrita.size() == FormatoDeclarantes::kLongitudLinea + 2 && escrita.endsWith("\r\n"));
        const Variant otra = ImportacionKR::DesglosarRegistro(Ansi::desdeAnsi(escrita.left(FormatoDeclarantes::kLongitudLinea)));
        comprobar(ImportacionKR::Validar(otra, true, nifValido).empty());
        ++idasYVueltas.cuenta;
    }
    return 0;
}
