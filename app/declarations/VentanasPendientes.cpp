#include "VentanasPendientes.h"

#include "register/frmKRListaEstablecimientos.h"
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

bool MostrarEstablecimientos() {
    MostrarListaEstablecimientos();
    return true;
}

void MostrarImpresion(int16_t ejercicio, int16_t periodo) {
    (void)ejercicio;
    (void)periodo;
    NoDisponible();
}

}  // namespace VentanasPendientes
