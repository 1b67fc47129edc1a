// The windows the declarations list hands over to that are reached from this one place: the
// establishment list and the print options; until its window exists, the call tells the user
// that it is not available.
#pragma once

#include <cstdint>

namespace VentanasPendientes {

// Shows the establishment list of the current declarant; true when it is shown, so that the
// declarations list unloads itself.
bool MostrarEstablecimientos();
// Shows the print options for the declaration objDeclaraciones.CSDC of that year and quarter,
// modally. Until they exist: the message.
void MostrarImpresion(int16_t ejercicio, int16_t periodo);

}  // namespace VentanasPendientes
