// What the benchmarks of the annex window share: the state the declaration summary leaves when
// its Annexes button opens the window.
#pragma once

#include <cstdint>

#include "records/cKRAnexos.h"
#include "records/cKRDeclaraciones.h"
#include "common/GeneralKR.h"

namespace benchsupport {

// Opens the stored declaration `csdc` (`ejercicio`, `periodo`) of the current declarant as the
// summary does, and marks the annex as coming from the summary, unchanged.
inline void openForAnnex(int32_t csdc, int16_t ejercicio, int16_t periodo) {
    GeneralKR::objDeclaraciones().AbrirGuardada(csdc, ejercicio, periodo);
    GeneralKR::objAnexos().Procedencia = anexos::DesdeResumen;
    GeneralKR::objAnexos().Modificado = false;
}

}  // namespace benchsupport
