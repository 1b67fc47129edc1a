// The online version check: the running version read from the program file, the download of the
// published version's INI file from the update address, its reading, and the dialogs that tell
// the user the outcome.
#pragma once

#include <QString>
#include <cstdint>

namespace ActualizacionOnlineKR {

// Results of the download and of the reading of the downloaded file.
inline constexpr int16_t kSinConexion = 1;  // the download failed
inline constexpr int16_t kLeido = 3;        // downloaded, or read
inline constexpr int16_t kIlegible = 4;     // unreadable, incomplete or bad data

// Reads the running version from the program file into objActOnline and the globals; without a
// version record it shows message 207 and leaves the version texts empty.
void ObtenerVersionPrograma();

// The whole check: download, reading, comparison and the dialog of the outcome.
void ComprobarActualizacion();
// Downloads the update query's answer into the program folder's "version.ini" (the results of
// DescargarFichero).
int16_t DescargarVersionIni();
// Downloads `url` into `fichero` (replaced atomically): kLeido; kIlegible when the server sent
// a file far too large to be the published version's; kSinConexion on any other failure.
int16_t DescargarFichero(const QString& url, const QString& fichero);
// The trimmed value of `clave` in `seccion` of an INI file (letter case ignored), without one
// pair of double quotes that encloses it; the empty text when the file, the section or the key
// is missing. A file that is not valid UTF-8 is read as Windows-1252.
QString LeerINI(const QString& seccion, const QString& clave, const QString& fichero);
// Reads the downloaded file into objActOnline and compares the versions: kLeido, or kIlegible
// when the file lacks a complete "currentversion" (three parts). The download address is taken
// as the file gives it, even empty; the browser is handed only a web address.
int16_t LeerVersionIni();

// Whether `direccion` is a web address (http or https with a host), the only kind of download
// address the program hands to the browser (frmKRVersionCheck::LanzarExplorador).
bool EsDireccionWeb(const QString& direccion);

// The longest a download may take (15 s unless changed); tests shorten it.
void setTiempoMaximoDescarga(int milisegundos);

}  // namespace ActualizacionOnlineKR
