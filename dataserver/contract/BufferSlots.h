// The slots of the buffers that cross between the program and the data server, named once.
// Both sides include this header (it needs nothing but the standard library), so the position
// of a field in a buffer is written in one place.
#pragma once

#include <cstdint>

namespace KRBuffer {

// Declarant buffer: a one-dimensional array of 16 slots (0 to 15); an empty key asks for an insert.
namespace Declarante {
inline constexpr int32_t CSDE = 0;
inline constexpr int32_t NIF = 1;
inline constexpr int32_t Nombre = 2;
inline constexpr int32_t Siglas = 3;
inline constexpr int32_t ViaPublica = 4;
inline constexpr int32_t Numero = 5;
inline constexpr int32_t Letra = 6;
inline constexpr int32_t Escalera = 7;
inline constexpr int32_t Piso = 8;
inline constexpr int32_t Mano = 9;
inline constexpr int32_t Provincia = 10;
inline constexpr int32_t CodigoPostal = 11;
inline constexpr int32_t Municipio = 12;
inline constexpr int32_t NombreMunicipio = 13;
inline constexpr int32_t TelefonoPrefijo = 14;
inline constexpr int32_t TelefonoNumero = 15;
inline constexpr int32_t Slots = 16;
}  // namespace Declarante

// Establishment buffer: a one-dimensional array of 7 slots; an empty key asks for an insert. In
// the buffer the server returns, the two keys are decimal texts.
namespace Establecimiento {
inline constexpr int32_t CSES = 0;
inline constexpr int32_t CSDE = 1;
inline constexpr int32_t CIM = 2;
inline constexpr int32_t Domicilio = 3;
inline constexpr int32_t Provincia = 4;
inline constexpr int32_t Municipio = 5;
inline constexpr int32_t NombreMunicipio = 6;
inline constexpr int32_t Slots = 7;
}  // namespace Establecimiento

// A declarant's establishments: a table buffer (column, row), data rows from 1 in the order of the
// CIM; the key is a number.
namespace Establecimientos {
inline constexpr int32_t CSES = 0;
inline constexpr int32_t CIM = 1;
inline constexpr int32_t Domicilio = 2;
inline constexpr int32_t Provincia = 3;
inline constexpr int32_t Municipio = 4;
inline constexpr int32_t NombreMunicipio = 5;
}  // namespace Establecimientos

// New-declaration buffer: 9 slots, the declarant, the year, the quarter and the six rates of the
// period in millionths.
namespace NuevaDeclaracion {
inline constexpr int32_t CSDE = 0;
inline constexpr int32_t Ejercicio = 1;
inline constexpr int32_t Periodo = 2;
inline constexpr int32_t PrimerTipo = 3;  // product p (1 to 6) at PrimerTipo + p - 1
inline constexpr int32_t Slots = 9;
}  // namespace NuevaDeclaracion

// The declaration an annex window loaded its lines for, sent with the annex save: a
// one-dimensional array of 3 slots, the declarant, the year and the quarter.
namespace AnexoDeLaDeclaracion {
inline constexpr int32_t CSDE = 0;
inline constexpr int32_t Ejercicio = 1;
inline constexpr int32_t Periodo = 2;
inline constexpr int32_t Slots = 3;
}  // namespace AnexoDeLaDeclaracion

// Declaration row: a record buffer of the 29 columns of a declaration and one empty slot. Product
// p (1 to 6) holds its four values from PrimerProducto + 4 x (p - 1): exempt supplies, base, rate
// and amount.
namespace Declaracion {
inline constexpr int32_t CSDC = 0;
inline constexpr int32_t CSDE = 1;
inline constexpr int32_t Ejercicio = 2;
inline constexpr int32_t Periodo = 3;
inline constexpr int32_t PrimerProducto = 4;
inline constexpr int32_t ValoresPorProducto = 4;
inline constexpr int32_t Exentas = 0;  // offsets within a product's four slots
inline constexpr int32_t Base = 1;
inline constexpr int32_t Tipo = 2;
inline constexpr int32_t Cuota = 3;
inline constexpr int32_t TotalCuota = 28;
inline constexpr int32_t Slots = 30;
}  // namespace Declaracion

// A declarant's declarations: a table buffer (column, row), rows from 1 ordered by year and then
// quarter; the total in currency units.
namespace ListaDeclaraciones {
inline constexpr int32_t CSDC = 0;
inline constexpr int32_t Ejercicio = 1;
inline constexpr int32_t Periodo = 2;
inline constexpr int32_t TotalCuota = 3;
}  // namespace ListaDeclaraciones

// Annex table: a two-dimensional (column, row) array, data rows from 1. Exempt supplies, base and
// amount in hundredths, the rate in millionths.
namespace Anexo {
inline constexpr int32_t CSAN = 0;
inline constexpr int32_t CSDC = 1;
inline constexpr int32_t CSES = 2;
inline constexpr int32_t Producto = 3;
inline constexpr int32_t Exentas = 4;
inline constexpr int32_t Base = 5;
inline constexpr int32_t Tipo = 6;
inline constexpr int32_t Cuota = 7;
inline constexpr int32_t Columnas = 8;
}  // namespace Anexo

// Annex print table: two-dimensional (column, row), data rows from 1; one row per annex line with
// its establishment. Exempt supplies, base and amount in hundredths, the rate in millionths.
namespace ImpresionAnexos {
inline constexpr int32_t CIM = 0;
inline constexpr int32_t Domicilio = 1;
inline constexpr int32_t Provincia = 2;
inline constexpr int32_t NombreMunicipio = 3;
inline constexpr int32_t Producto = 4;
inline constexpr int32_t Exentas = 5;
inline constexpr int32_t Base = 6;
inline constexpr int32_t Tipo = 7;
inline constexpr int32_t Cuota = 8;
}  // namespace ImpresionAnexos

// The six products, in their order.
inline constexpr int32_t Productos = 6;

}  // namespace KRBuffer
