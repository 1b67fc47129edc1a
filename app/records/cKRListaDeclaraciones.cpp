/*
 * Keeps the state of the declarations list for the current declarant. Every data-server call goes
 * to the "cKRDeclaraciones" object of the user-data file and passes the declarant's CSDE or a
 * declaration key. RellenarDeclaraciones first refreshes NumDecla and fetches the table only when
 * the count is at least 1. Filas and FilaSeleccionada then read a buffer that is either Null or a
 * filled table. FilaSeleccionada is the only method here that changes the selection key.
 */
#include "cKRListaDeclaraciones.h"

#include "dataserver/contract/BufferSlots.h"
#include "records/ProductosEscalados.h"
#include "records/cKRDeclaraciones.h"
#include "records/cKRDeclarante.h"
#include "common/DataServer.h"
#include "common/FormHelpers.h"
#include "common/Importes.h"

using dispatch::Variant;

namespace {

// Each call asks GeneralKR::Servidor for the object again, and no reference to it is kept here.
dispatch::ObjectPtr servidor() { return GeneralKR::Servidor("cKRDeclaraciones", GeneralKR::Archivo::Usuario); }

}  // namespace

namespace GeneralKR {
cKRListaDeclaraciones& objListaDeclaraciones() {
    static cKRListaDeclaraciones lista;
    return lista;
}
}  // namespace GeneralKR

void cKRListaDeclaraciones::NumeroDeDeclaraciones() {
    GeneralKR::ConContexto("cListaDeclaraciones.NumeroDeDeclaraciones", [&] {
        NumDecla = servidor()->call("NumeroDeclaraciones", GeneralKR::objDeclarante().CSDE).toInteger();
    });
}

void cKRListaDeclaraciones::RellenarDeclaraciones() {
    GeneralKR::ConContexto("cKRListaDeclaraciones.RellenarDeclaraciones", [&] {
        NumeroDeDeclaraciones();
        // A count of 0 leaves the buffer Null rather than an empty table, and Filas and
        // cKRNuevaDec::Sugerencia test for exactly that.
        BufferDeclaraciones = NumDecla < 1 ? Variant::null()
                                           : servidor()->call("ObtenerDeclaraciones", GeneralKR::objDeclarante().CSDE);
    });
}

bool cKRListaDeclaraciones::EliminarDeclaracion(int32_t lngCSDC) {
    // The key is stored before the call, so objDeclaraciones().CSDC holds it even when the
    // deletion then fails.
    GeneralKR::objDeclaraciones().CSDC = lngCSDC;
    try {
        return GeneralKR::SinPisarOtraCopia([&] { return servidor()->call("EliminarDeclaraciones", lngCSDC).toBool(); });
    } catch (const dispatch::ComError&) {
        // Only dispatch::ComError becomes false here; any other exception reaches the caller.
        return false;
    }
}

std::vector<FilaDeclaracion> cKRListaDeclaraciones::Filas() const {
    std::vector<FilaDeclaracion> filas;
    if (BufferDeclaraciones.isNull()) return filas;
    const dispatch::VariantArray& tabla = BufferDeclaraciones.array();
    namespace Col = KRBuffer::ListaDeclaraciones;
    // The first index of the table is the column and the second is the row, so rows run from 1 to
    // the upper bound of dimension 2.
    for (int32_t i = 1; i <= tabla.ubound(2); ++i) {
        // The amount in currency units becomes whole hundredths, so 12.34 is stored as 1234.
        const int64_t cuota = declaraciones::Escalar(tabla.at(Col::TotalCuota, i).toDouble(), Importes::Centesimas);
        filas.push_back({tabla.at(Col::CSDC, i).toLong(), tabla.at(Col::Ejercicio, i).toInteger(),
                         tabla.at(Col::Periodo, i).toInteger(), cuota});
    }
    return filas;
}

int cKRListaDeclaraciones::FilaSeleccionada(const std::vector<FilaDeclaracion>& filas) {
    const int ultima = static_cast<int>(filas.size());
    // Positions are 1-based. An empty list gives 0 whether or not SelCSDC is set.
    if (SelCSDC == 0) return ultima;
    for (int i = 0; i < ultima; ++i) {
        if (filas[static_cast<size_t>(i)].CSDC == SelCSDC) {
            // The key is cleared only when it matches, so a key that is not in this list yet is
            // kept for the next fill.
            SelCSDC = 0;
            return i + 1;
        }
    }
    return ultima;
}
