// The windows that subsystems open in each other through the child-window seam
// (Ventanas::Abrir), connected by name to the procedures that show them.
#pragma once

namespace GeneralKR {

// Connects every name; running it again changes nothing.
void ConectarVentanas();

}  // namespace GeneralKR
