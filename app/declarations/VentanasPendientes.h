// The windows the declarations list hands over to: the declaration summary, the establishment
// list and the print options. Each is reached from this one place; until its window exists, the
// call tells the user that it is not available.
#pragma once

#include <cstdint>

namespace VentanasPendientes {

// Shows the summary of objDeclaraciones, once the declarations list has unloaded itself. Until
// the summary exists: the message, then the declarations list again (its row of SelCSDC selected).
void MostrarResumen();
// Shows the establishment list of the current declarant; true when it is shown, so that the
// declarations list unloads itself.
bool MostrarEstablecimientos();
// Shows the print options for the declaration objDeclaraciones.CSDC of that year and quarter,
// modally. Until they exist: the message.
void MostrarImpresion(int16_t ejercicio, int16_t periodo);

}  // namespace VentanasPendientes
