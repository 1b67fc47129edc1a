// The declarations of the open declarant, as the declarations list window shows them: one shared
// instance, GeneralKR::objListaDeclaraciones(), which outlives the window. It reads the
// declarant's declarations from the data server, deletes one, and keeps the key of the row to
// select when the list is next filled (SelCSDC).
#pragma once

#include <cstdint>
#include <vector>

#include "dispatch/Variant.h"

// One row of the list: the key, the fiscal year, the quarter and the total amount in hundredths
// (shown with Importes::Formatear and GeneralKR::DameStringPeriodo).
struct FilaDeclaracion {
    int32_t CSDC = 0;
    int16_t Ejercicio = 0;
    int16_t Periodo = 0;
    int64_t Cuota = 0;
    bool operator==(const FilaDeclaracion&) const = default;
};

class cKRListaDeclaraciones {
public:
    // Nothing sets or reads it.
    int32_t Procedencia = 0;
    // Key of the declaration to select when the list is next filled; 0 = the last row. Every
    // window that opens the list for a newly chosen declarant sets it to 0 first; leaving the
    // list stores the selected row's key; creating a declaration stores the new key.
    int32_t SelCSDC = 0;
    // A declaration key; the declarant editor sets it to 0, nothing reads it.
    int32_t CSDC = 0;
    // The number of declarations of the current declarant, as last counted.
    int16_t NumDecla = 0;
    // The current declarant's declarations: the data server's table buffer (columns CSDC, year,
    // quarter, total in currency units; rows from 1 ordered by year, then quarter), or Null when
    // the declarant has none.
    dispatch::Variant BufferDeclaraciones = dispatch::Variant::null();

    // Counts the declarations of objDeclarante.CSDE into NumDecla.
    void NumeroDeDeclaraciones();
    // NumeroDeDeclaraciones, then BufferDeclaraciones: the declarant's declarations, or Null.
    void RellenarDeclaraciones();
    // Deletes the declaration (its annex lines, then its row) and sets objDeclaraciones.CSDC to
    // it; false when the data server failed, in which case nothing is deleted. Another copy of the
    // program holding the file past the wait raises GeneralKR::OtraCopiaOcupada.
    bool EliminarDeclaracion(int32_t lngCSDC);

    // The rows of BufferDeclaraciones in their order (none when it is Null); each total is the
    // exact number of hundredths stored.
    std::vector<FilaDeclaracion> Filas() const;
    // The position (1 to the number of rows) of the row to select in `filas`: the row whose key
    // is SelCSDC, after which SelCSDC is 0; the last row when SelCSDC is 0 or names a key no
    // row holds (SelCSDC then keeps its value); 0 when there are no rows.
    int FilaSeleccionada(const std::vector<FilaDeclaracion>& filas);
};

namespace GeneralKR {
// The one declarations list state, created on first use.
cKRListaDeclaraciones& objListaDeclaraciones();
}  // namespace GeneralKR
