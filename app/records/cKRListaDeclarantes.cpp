/*
 * Holds the declarant chooser's mode and table in two Variants and fetches the declarant table
 * from the "cKRDeclarante" object of the user-data file. The single instance is a function-local
 * static that stays alive between windows.
 */
#include "cKRListaDeclarantes.h"

#include "common/DataServer.h"
#include "common/FormHelpers.h"

namespace GeneralKR {
cKRListaDeclarantes& objListaDeclarantes() {
    static cKRListaDeclarantes lista;
    return lista;
}
}  // namespace GeneralKR

void cKRListaDeclarantes::Modo(int32_t valor) { mvarModo = valor; }

// The mode is kept as a Variant and read back as a long.
int32_t cKRListaDeclarantes::Modo() const { return mvarModo.toLong(); }

void cKRListaDeclarantes::vBufferDeclarantes(dispatch::Variant valor) { mvarvBufferDeclarantes = std::move(valor); }

const dispatch::Variant& cKRListaDeclarantes::vBufferDeclarantes() const { return mvarvBufferDeclarantes; }

dispatch::Variant cKRListaDeclarantes::ObtenerDeclarantes() {
    // ConContexto passes the lambda's result back, so the table goes straight to the caller and is
    // not kept here.
    return GeneralKR::ConContexto("cListaDeclarantes.ObtenerDeclarantes", [] {
        return GeneralKR::Servidor("cKRDeclarante", GeneralKR::Archivo::Usuario)->call("ObtenerDeclarantes");
    });
}
