// The program's start-up: the program folder and the data folder derived from it, the paths of
// the two database files, the data server's transfer call, the configuration every window needs,
// the splash window and then the main window.
#pragma once

#include <QString>

#include "dispatch/ComError.h"

namespace GeneralKR {

// The application title (the splash's caption, the run-time error message's title).
inline const QString kTituloAplicacion = QStringLiteral("KIRU");

// The folder of the program file. Tests point it at a folder of their own.
QString CarpetaPrograma();
void setCarpetaPrograma(const QString& carpeta);

// The data folder of a program in `carpetaPrograma` (ending in "/"): the "Tablas" folder beside
// the folder that precedes a "cliente" in the path (letter case ignored), else the program
// folder's own "Tablas" folder.
QString RutaDatos(const QString& carpetaPrograma);

// The start-up procedure; a ComError leaving it stops the program.
void Main();
// Runs the start-up and then the program until its last window closes; a start-up error shows
// the standard run-time error message and gives a non-zero exit code.
int Arranque();
// The standard run-time error message: the error's number and description.
void MostrarErrorEjecucion(const dispatch::ComError& error);

// Sets strRutaBD, strMdbMod and strMdbLec.
void InicializarTodo();
// The data server's transfer call; a True answer ends the program at once.
void Traspaso();
// Loads the limits, the update address, the language and the online-check switch.
void CargarConfiguracion();
// Loads the year and quarter limits.
void InicializarDatosGenerales();

}  // namespace GeneralKR
