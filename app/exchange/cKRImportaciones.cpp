/*
 * objImportaciones hands out one object created on first use. ImportarDeclarante puts a nonzero
 * key in the buffer's row 0, column 0, then passes the whole buffer to ImportarDte.
 */
#include "cKRImportaciones.h"

#include "common/DataServer.h"
#include "common/FormHelpers.h"

namespace GeneralKR {
cKRImportaciones& objImportaciones() {
    static cKRImportaciones importaciones;
    return importaciones;
}
}  // namespace GeneralKR

void cKRImportaciones::ImportarDeclarante(int32_t clave) {
    GeneralKR::ConContexto("cDeclarante.ImportarDeclarante", [&] {
        if (clave != 0) vBufferImportados.array().at(0, 0) = clave;
        GeneralKR::Servidor("cKRDeclarante", GeneralKR::Archivo::Usuario)->call("ImportarDte", vBufferImportados);
    });
}
