// The declarant exchange file: one fixed-width line of 140 characters per declarant, in
// Windows-1252, each line ended by CR LF. The fields, their positions and widths are written
// once here; the writer (ExporacionKR) and the reader (ImportacionKR) both go by this table.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <array>
#include <cstdint>
#include <istream>
#include <limits>
#include <vector>

#include "dataserver/contract/BufferSlots.h"

namespace FormatoDeclarantes {

inline constexpr int32_t kLongitudLinea = 140;
inline constexpr char kFinLinea[] = "\r\n";

// One field of a line: the slot of the declarant buffer it carries, the label the reader stores
// beside the cut text, its 1-based position and width, and for a number field the largest value
// its column stores (0 for a text field).
struct Campo {
    int32_t slot;
    const char* etiqueta;
    int32_t posicion;
    int32_t ancho;
    int32_t maximo;
    bool numerico() const { return maximo > 0; }
};

inline constexpr int32_t kLong = std::numeric_limits<int32_t>::max();
inline constexpr int32_t kByte = std::numeric_limits<uint8_t>::max();
inline constexpr int32_t kInteger = std::numeric_limits<int16_t>::max();

// The fields in line order, which is also slot order (the import checks them in this order).
namespace S = KRBuffer::Declarante;
inline constexpr std::array<Campo, 15> kCampos = {{
    {S::NIF, "NIF", 1, 9, 0},
    {S::Nombre, "Nombre", 10, 40, 0},
    {S::Siglas, "Siglas", 50, 2, 0},
    {S::ViaPublica, "ViaPublica", 52, 30, 0},
    {S::Numero, "Numero", 82, 5, kLong},
    {S::Letra, "Letra", 87, 2, 0},
    {S::Escalera, "Escalera", 89, 2, 0},
    {S::Piso, "Piso", 91, 2, 0},
    {S::Mano, "Mano", 93, 3, 0},
    {S::Provincia, "Provincia", 96, 2, kByte},
    {S::CodigoPostal, "CP", 98, 5, kLong},
    {S::Municipio, "CM", 103, 3, kByte},
    {S::NombreMunicipio, "Municipio", 106, 25, 0},
    {S::TelefonoPrefijo, "Prefijo", 131, 3, kInteger},
    {S::TelefonoNumero, "Telefono", 134, 7, kLong},
}};

// Raises error 75 (path or file access) naming the file and the cause.
[[noreturn]] void fallaFichero(const QString& ruta, const QString& causa);
// Why the last operation on `fichero` failed, a full disk in the current language.
QString causa(const QFileDevice& fichero);
// Writes `bytes` to `fichero`, the file `ruta` (opened unbuffered, so that a failure is met here
// and its cause known); a write that cannot be completed raises error 75 as fallaFichero does.
void escribir(QFileDevice& fichero, const QString& ruta, const QByteArray& bytes);

// One line of a file as the reader keeps it: its first 140 bytes, and whether the whole line
// had the length of a record (140 bytes, blanks after them apart).
struct Linea {
    QByteArray inicio;
    bool longitudCorrecta = false;
};

// Reads the lines of an exchange file. A line ends at CR LF, at a lone CR or at a lone LF; the
// end of the file ends a last line that has characters. Whatever the length of a line, only its
// first 140 bytes are kept.
class LectorLineas {
public:
    explicit LectorLineas(std::istream& entrada) : entrada_(entrada) {}
    // The next line; false at the end of the file. A read failure raises a ComError.
    bool siguiente(Linea& linea);

private:
    int leerByte();

    std::istream& entrada_;
    std::vector<char> bufer_ = std::vector<char>(64 * 1024);
    size_t usado_ = 0;
    size_t lleno_ = 0;
    bool trasCR_ = false;
};

}  // namespace FormatoDeclarantes
