#include "cKRExportaciones.h"

#include "common/DataServer.h"
#include "common/FormHelpers.h"

namespace GeneralKR {
cKRExportaciones& objExportaciones() {
    static cKRExportaciones exportaciones;
    return exportaciones;
}
}  // namespace GeneralKR

void cKRExportaciones::DeclaranteAExportar(int32_t csde) {
    GeneralKR::ConContexto("cKRExportaciones.DeclaranteAExportar", [&] {
        GeneralKR::Servidor("cKRDeclarante", GeneralKR::Archivo::Usuario)
            ->call("CargarDeclarante", csde, vBufferDeclarante);
    });
}
