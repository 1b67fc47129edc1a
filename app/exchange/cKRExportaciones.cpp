/*
 * objExportaciones creates one cKRExportaciones on first use and hands out that same object each
 * time. DeclaranteAExportar returns the data server's boolean answer to CargarDeclarante.
 */
#include "cKRExportaciones.h"

#include "common/DataServer.h"
#include "common/FormHelpers.h"

namespace GeneralKR {
cKRExportaciones& objExportaciones() {
    static cKRExportaciones exportaciones;
    return exportaciones;
}
}  // namespace GeneralKR

bool cKRExportaciones::DeclaranteAExportar(int32_t csde) {
    return GeneralKR::ConContexto("cKRExportaciones.DeclaranteAExportar", [&] {
        return GeneralKR::Servidor("cKRDeclarante", GeneralKR::Archivo::Usuario)
            ->call("CargarDeclarante", csde, vBufferDeclarante)
            .toBool();
    });
}
