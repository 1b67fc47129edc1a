#include "ErrorReport.h"

#include "FormHelpers.h"
#include "common/MousePointer.h"
#include "frmKRGestErrores.h"

namespace GeneralKR {

QString DescripcionError(const std::exception& error) {
    if (const auto* com = dynamic_cast<const dispatch::ComError*>(&error))
        return QString::fromStdString(com->description());
    return QString::fromUtf8(error.what());
}

void ShowError(const QString& formulario, const QString& Evento, const QString& DescError) {
    ConContexto("General.ShowError", [&] {
        MousePointer::setDefault();
        frmKRGestErrores::Mostrar(formulario, Evento, DescError);
    });
}

}  // namespace GeneralKR
