// The program folder, the data folder derived from it and the paths of the two database files,
// the backups folder; the application title.
#pragma once

#include <QString>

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

// The folder backups go to unless another is chosen: the program folder's "backups" (ending in
// "/"); and the name of the backup copy.
QString CarpetaCopias();
inline const QString kArchivoCopia = QStringLiteral("KIRUMod_bak.mdb");

// Sets strRutaBD, strMdbMod and strMdbLec.
void InicializarTodo();

}  // namespace GeneralKR
