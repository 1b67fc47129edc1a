// The program's start-up: the data paths set (common/Rutas.h), the data server's transfer call,
// the configuration every window needs, the splash window and then the main window.
#pragma once

#include <QString>

#include "common/Rutas.h"
#include "dispatch/ComError.h"

namespace GeneralKR {

// The start-up procedure; a ComError leaving it stops the program. When a data file cannot be
// written (read-only) or another copy holds it past the wait, the error's description is that
// cause, naming that file and what to do, in the language stored in the user-data file; in both
// languages when another copy keeps the user-data file from being read at once (it is not waited
// for a second time).
void Main();
// Runs the start-up and then the program until its last window closes; a start-up error shows
// the standard run-time error message and gives a non-zero exit code.
int Arranque();
// The standard run-time error message: the error's number and description.
void MostrarErrorEjecucion(const dispatch::ComError& error);

// The data server's transfer call; a True answer ends the program at once.
void Traspaso();
// Loads the limits, the update address, the language and the online-check switch.
void CargarConfiguracion();
// Loads the year and quarter limits.
void InicializarDatosGenerales();

}  // namespace GeneralKR
