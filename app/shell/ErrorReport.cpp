/*
 * Shows an error in the error window after restoring the default mouse pointer, so a busy pointer
 * left by the failing handler does not stay.
 */
#include "ErrorReport.h"

#include "FormHelpers.h"
#include "toolkit/MousePointer.h"
#include "frmKRGestErrores.h"

namespace GeneralKR {

void ShowError(const QString& formulario, const QString& Evento, const QString& DescError) {
    ConContexto("General.ShowError", [&] {
        MousePointer::setDefault();
        frmKRGestErrores::Mostrar(formulario, Evento, DescError);
    });
}

}  // namespace GeneralKR
