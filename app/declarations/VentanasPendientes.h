// The windows the declarations list hands over to that the program does not have yet: the
// declaration summary and the establishment list. Each is reached from this one place; until its
// window exists, the call tells the user that it is not available.
#pragma once

namespace VentanasPendientes {

// Shows the summary of objDeclaraciones, once the declarations list has unloaded itself. Until
// the summary exists: the message, then the declarations list again (its row of SelCSDC selected).
void MostrarResumen();
// Shows the establishment list of the current declarant; true when it is shown, so that the
// declarations list unloads itself. Until it exists: the message, and false.
bool MostrarEstablecimientos();

}  // namespace VentanasPendientes
