#include "FormatoDeclarantes.h"

#include "dispatch/ComError.h"

namespace FormatoDeclarantes {

void fallaFichero(const QString& ruta, const QString& causa) {
    throw dispatch::ComError(75, "KIRU",
                             "Error de acceso a la ruta o el archivo " + ruta.toStdString() + ": " + causa.toStdString());
}

void escribir(QFileDevice& fichero, const QByteArray& bytes) {
    if (fichero.write(bytes) != bytes.size()) fallaFichero(fichero.fileName(), fichero.errorString());
}

int LectorLineas::leerByte() {
    if (usado_ == lleno_) {
        if (!entrada_) return -1;
        entrada_.read(bufer_.data(), static_cast<std::streamsize>(bufer_.size()));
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
    if (trasCR_ && c == '\n') c = leerByte();
    trasCR_ = false;
    if (c < 0) return false;
    for (; c >= 0 && c != '\r' && c != '\n'; c = leerByte()) {
        if (longitud < kLongitudLinea) linea.inicio.append(static_cast<char>(c));
        else if (c != ' ') sobranCaracteres = true;
        ++longitud;
    }
    trasCR_ = (c == '\r');
    linea.longitudCorrecta = longitud >= kLongitudLinea && !sobranCaracteres;
    return true;
}

}  // namespace FormatoDeclarantes
