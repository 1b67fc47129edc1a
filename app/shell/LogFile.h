// Writing a log file at a predictable name in a shared folder (the temporary folder) without
// letting whatever already lies at that name redirect the write.
#pragma once

#include <QByteArray>
#include <QString>

namespace GeneralKR {

// Writes `texto` to the file `nombre` and gives the path written. A link at that name is never
// followed; a regular file of this user with no other name is replaced. When the name holds
// anything else (a link, a file with other names or of another user, a pipe or device), the
// text goes to the next free name "<name> (2).<ext>", "<name> (3).<ext>" and so on. When nothing
// can be written (the name is a folder, the folder does not exist or refuses files) `nombre` is
// given back with nothing written.
QString EscribirLog(const QString& nombre, const QByteArray& texto);

}  // namespace GeneralKR
