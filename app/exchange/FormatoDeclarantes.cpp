/*
 * Raises the exchange file's access errors and moves its bytes. escribir loops until a buffer is
 * fully written. LectorLineas pulls the file through a 64 KiB buffer one byte at a time, and
 * remembers a line-ending CR across calls so that the LF after it is skipped.
 */
#include "FormatoDeclarantes.h"

#include "dispatch/ComError.h"
#include "common/FormHelpers.h"

namespace FormatoDeclarantes {

void fallaFichero(const QString& ruta, const QString& causa) {
    throw dispatch::ComError(75, "KIRU",
                             "Error de acceso a la ruta o el archivo " + ruta.toStdString() + ": " + causa.toStdString());
}

QString causa(const QFileDevice& fichero) {
    // ResourceError gets a full-disk text in the current language; any other error keeps Qt's own
    // text.
    if (fichero.error() == QFileDevice::ResourceError)
        return GeneralKR::IDI(QStringLiteral("no queda espacio en el disco"), QStringLiteral("diskoan ez dago lekurik"));
    return fichero.errorString();
}

void escribir(QFileDevice& fichero, const QString& ruta, const QByteArray& bytes) {
    // A disk that fills up takes part of a write, and says why only at the next one.
    for (qint64 escritos = 0; escritos < bytes.size();) {
        const qint64 n = fichero.write(bytes.constData() + escritos, bytes.size() - escritos);
        // A write of zero or fewer bytes makes no progress, so it raises instead of looping
        // forever.
        if (n <= 0) fallaFichero(ruta, causa(fichero));
        escritos += n;
    }
}

int LectorLineas::leerByte() {
    if (usado_ == lleno_) {
        if (!entrada_) return -1;
        entrada_.read(bufer_.data(), static_cast<std::streamsize>(bufer_.size()));
        // Only bad() is an error: a short read at the end of the file still hands over the gcount
        // bytes it read.
        if (entrada_.bad()) throw dispatch::ComError(57, "KIRU", "Error de E/S en el dispositivo");
        lleno_ = static_cast<size_t>(entrada_.gcount());
        usado_ = 0;
        if (lleno_ == 0) return -1;
    }
    return static_cast<unsigned char>(bufer_[usado_++]);
}

bool LectorLineas::siguiente(Linea& linea) {
    linea.inicio.clear();
    int64_t longitud = 0;
    bool sobranCaracteres = false;  // a character other than a blank after position 140
    int c = leerByte();
    // An LF right after the CR that ended the previous line completes that line's end; it does not
    // start an empty line.
    if (trasCR_ && c == '\n') c = leerByte();
    trasCR_ = false;
    if (c < 0) return false;
    for (; c >= 0 && c != '\r' && c != '\n'; c = leerByte()) {
        if (longitud < kLongitudLinea) linea.inicio.append(static_cast<char>(c));
        else if (c != ' ') sobranCaracteres = true;
        ++longitud;
    }
    trasCR_ = (c == '\r');
    // Example: 138 bytes gives false; 140 bytes followed by three blanks gives true; 141 bytes
    // with an 'x' at position 141 gives false.
    linea.longitudCorrecta = longitud >= kLongitudLinea && !sobranCaracteres;
    return true;
}

}  // namespace FormatoDeclarantes
