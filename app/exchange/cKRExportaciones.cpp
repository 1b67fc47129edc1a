#include "cKRExportaciones.h"

#include "shell/DataServer.h"

namespace GeneralKR {
cKRExportaciones& objExportaciones() {
    static cKRExportaciones exportaciones;
    return exportaciones;
}
}  // namespace GeneralKR

void cKRExportaciones::DeclaranteAExportar(int32_t csde) {
    dispatch::withErrorContext("cKRExportaciones.DeclaranteAExportar\r\n", [&] {
        GeneralKR::Servidor("cKRDeclarante", GeneralKR::Archivo::Usuario)
            ->call("CargarDeclarante", csde, vBufferDeclarante);
    });
}
