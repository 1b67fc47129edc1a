#include "cKRImportaciones.h"

#include "shell/DataServer.h"

namespace GeneralKR {
cKRImportaciones& objImportaciones() {
    static cKRImportaciones importaciones;
    return importaciones;
}
}  // namespace GeneralKR

void cKRImportaciones::ImportarDeclarante(int32_t clave) {
    dispatch::withErrorContext("cDeclarante.ImportarDeclarante\r\n", [&] {
        if (clave != 0) vBufferImportados.array().at(0, 0) = clave;
        GeneralKR::Servidor("cKRDeclarante", GeneralKR::Archivo::Usuario)->call("ImportarDte", vBufferImportados);
    });
}
