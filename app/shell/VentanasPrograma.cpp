/*
 * Registers, by name, the procedures that open the declaration list, a declarant's declarations, a
 * declaration's detail and the printing options.
 */
#include "VentanasPrograma.h"

#include "declarations/frmKRDetDeclaracion.h"
#include "declarations/frmKRListaDeclaraciones.h"
#include "printing/frmKRImp.h"
#include "toolkit/Ventanas.h"

namespace GeneralKR {

// Three take no argument, so lambdas drop the widget passed in; MostrarOpcionesImpresion is
// registered as it is and receives it.
void ConectarVentanas() {
    Ventanas::Conectar(QStringLiteral("MostrarListaDeclaraciones"), [](QWidget*) { MostrarListaDeclaraciones(); });
    Ventanas::Conectar(QStringLiteral("MostrarDeclaracionesDelDeclarante"),
                       [](QWidget*) { MostrarDeclaracionesDelDeclarante(); });
    Ventanas::Conectar(QStringLiteral("MostrarDetalleDeclaracion"), [](QWidget*) { MostrarDetalleDeclaracion(); });
    Ventanas::Conectar(QStringLiteral("MostrarOpcionesImpresion"), MostrarOpcionesImpresion);
}

}  // namespace GeneralKR
