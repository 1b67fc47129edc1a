// The declarant chooser's hand-over: the main window's Open and Delete commands put the mode and
// the declarant table here before they show frmKRListaDeclarantes, which reads both back. One
// shared instance, GeneralKR::objListaDeclarantes().
#pragma once

#include <cstdint>

#include "dispatch/Variant.h"

namespace listadeclarantes {
// Modo: what the chooser does with the picked declarant (any value but Abrir deletes it).
inline constexpr int32_t Abrir = 0;
inline constexpr int32_t Borrar = 1;
}  // namespace listadeclarantes

class cKRListaDeclarantes {
public:
    void Modo(int32_t valor);
    int32_t Modo() const;
    // The table is handed over without copying it: a register of thousands of declarants is
    // several megabytes.
    void vBufferDeclarantes(dispatch::Variant valor);
    const dispatch::Variant& vBufferDeclarantes() const;

    // The declarant table of the user-data file (columns CSDE, NIF, name, municipality name,
    // province code; rows 1 to n ordered by NIF), or Null when no declarant is stored. Nothing
    // is kept here.
    dispatch::Variant ObtenerDeclarantes();

private:
    dispatch::Variant mvarModo;
    dispatch::Variant mvarvBufferDeclarantes;
};

namespace GeneralKR {
cKRListaDeclarantes& objListaDeclarantes();
}  // namespace GeneralKR
