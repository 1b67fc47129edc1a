/*
 * Builds the window-and-handler context text that the error trap reports with.
 */
#include "Manejadores.h"

namespace Manejadores {

QByteArray Contexto(const QWidget& ventana, const char* handler) {
    return ventana.objectName().toUtf8() + '.' + handler;
}

}  // namespace Manejadores
