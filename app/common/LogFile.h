// Writing the program's own files at fixed names (a log in the temporary folder, the import's
// error log and the browser's hand-off page in the program folder) without letting whatever
// already lies at that name redirect the write.
#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace GeneralKR {

// Writes `texto` to the file `nombre` and gives the path written. A link at that name is never
// followed; a regular file of this user with no other name is replaced. When the name holds
// anything else (a link, a file with other names or of another user, a pipe or device), the
// text goes to the next free name "<name> (2).<ext>", "<name> (3).<ext>" and so on. When nothing
// can be written (the name is a folder, the folder does not exist or refuses files) `nombre` is
// given back with nothing written.
QString EscribirLog(const QString& nombre, const QByteArray& texto);

// Opens the program's own file `fichero` (its name set) for writing, emptied and unbuffered (a
// write that fails does so at once, with its cause). A link at that name
// is never followed: whatever lies there that is not a regular file of this user with no other
// name (a link, a second name of another file, a pipe, a file of another user) is removed, never
// what it leads to, and a new file takes its place. False, with the cause in `causa`, when the
// file cannot be opened so (the name is a folder, the folder refuses the change). The file is
// opened by its descriptor: `fichero.fileName()` is empty from then on.
bool AbrirFicheroPropio(QFile& fichero, QString& causa);

}  // namespace GeneralKR
