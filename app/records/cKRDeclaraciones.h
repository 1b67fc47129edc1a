// The open declaration of the whole program: one shared instance, GeneralKR::objDeclaraciones().
//
// The declarations list sets Modo, CSDC, Ejercicio and Periodo and calls InicializarDatos: with
// Modo 0 the stored declaration CSDC is loaded (CargarDeclaracion), with Modo 2 the record becomes
// a new declaration with zero values and the rates of the period chosen in objNuevaDec. The
// summary window and the printed declaration read the six products and the total from it, the
// annex model its key, period and rates. Every time the record loads rates it hands them to the
// annex model (objAnexos), product by product.
//
// Values are kept as the user-data file stores them, as whole numbers: exempt supplies, bases,
// amounts and the total in hundredths, rates in millionths (ProductosEscalados: SUMEX(n) ...
// in ordinary units, Escalados(n) the whole numbers).
#pragma once

#include <cstdint>

#include "records/ProductosEscalados.h"
#include "dispatch/Variant.h"

namespace declaracion {
// Modo: how InicializarDatos fills the record; any other value leaves it unchanged.
inline constexpr int32_t Abrir = 0;  // load the stored declaration CSDC
inline constexpr int32_t Nueva = 2;  // zeros and the rates of objNuevaDec's period
}  // namespace declaracion

namespace declaraciones {
// The rate vector of quarter `periodo` of year `ejercicio`, read from the reference file
// (cKRDatosGeneral.CargarTipImp).
dispatch::Variant LeerTasas(int16_t ejercicio, int16_t periodo);
}  // namespace declaraciones

class cKRDeclaraciones : public declaraciones::ProductosEscalados {
public:
    // Stored and returned; nothing else reads it.
    int32_t Procedencia = 0;
    int32_t Modo = 0;
    // Key of the open declaration.
    int32_t CSDC = 0;
    // The declaration's fiscal year and quarter (1 to 4), set by the window that opens it; the
    // record never sets them from stored data.
    int16_t Ejercicio = 0;
    int16_t Periodo = 0;
    // The rate vector last read from the reference data (six rates in millionths, or Null).
    dispatch::Variant vBufferTasas;

    // Fills the record according to Modo. With Modo 2: the 24 values, the total, Ejercicio and
    // Periodo to 0, then the rates of objNuevaDec's year and quarter (CargarTipImp). False only
    // when Modo 0 finds no stored declaration CSDC (CargarDeclaracion).
    bool InicializarDatos();
    // Loads the stored declaration `csdc` of year `ejercicio` and quarter `periodo` as the
    // declarations list opens it (Modo 0 and InicializarDatos); false when it is not stored.
    bool AbrirGuardada(int32_t csdc, int16_t ejercicio, int16_t periodo);
    // Loads the stored declaration CSDC: the 24 values and the total as stored, each rate handed
    // to objAnexos as it is read. When the stored rate of product 1 is 0, the six rates of the
    // declaration's year and quarter are read again from the reference data (CargarTipImp).
    // False, and no field changed, when no row has the key (another copy of the program deleted
    // the declaration); a Null value raises 94 "Invalid use of Null", the fields already read
    // keeping their new values.
    bool CargarDeclaracion();
    // Reads the rates of the latest rate period not after that year and quarter into
    // vBufferTasas; when there are six, they become the six rates of this record and of
    // objAnexos. Without rates (Null or a short vector) every rate keeps its value.
    void CargarTipImp(int16_t intEjercicio, int16_t intPeriodo);

private:
    // The six rates of the vector to this record and to the annex model.
    void AsignarTasas(const declaraciones::Tasas& tasas);

    dispatch::Variant vRegistroDeclaracion;
};

namespace GeneralKR {
// The one open declaration, created on first use.
cKRDeclaraciones& objDeclaraciones();
}  // namespace GeneralKR
