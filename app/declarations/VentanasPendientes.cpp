/*
 * Both calls show the not-available message in the current language, under the title of string 75,
 * with the accept button alone.
 */
#include "VentanasPendientes.h"

#include <QApplication>

#include "declarations/frmKRListaDeclaraciones.h"
#include "shell/FormHelpers.h"
#include "shell/StringTable.h"
#include "shell/frmKRMsgBox.h"

namespace VentanasPendientes {

namespace {
void NoDisponible() {
    GeneralKR::Mensaje(GeneralKR::IDI(QStringLiteral("Esta parte del programa todavía no está disponible."),
                                      QStringLiteral("Programaren zati hau ez dago oraindik erabilgarri.")),
                       GeneralKR::Texto(75), true);
}
}  // namespace

void MostrarResumen() {
    NoDisponible();
    // The declarations list is shown again after the message.
    MostrarListaDeclaraciones();
    // Lets pending events run after the list is shown.
    QApplication::processEvents();
}

bool MostrarEstablecimientos() {
    NoDisponible();
    return false;
}

}  // namespace VentanasPendientes
