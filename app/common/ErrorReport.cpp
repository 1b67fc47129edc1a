/*
 * Handles the trap's side of error reporting. Refusals become warning notices, and "database is
 * locked" becomes one of two notices depending on whether a GuardadoHecho is alive. Any other
 * error goes to the error window with its description.
 */
#include "ErrorReport.h"

#include <QApplication>

#include "DataServer.h"
#include "FormHelpers.h"
#include "Rutas.h"
#include "common/MousePointer.h"
#include "frmKRGestErrores.h"
#include "frmKRMsgBox.h"

namespace GeneralKR {

Rechazo::Rechazo(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}

void AvisarRechazo(const QString& texto, QWidget* padre) {
    MousePointer::setDefault();
    Aviso(QMessageBox::Warning, kTituloAplicacion, texto, padre ? padre : QApplication::activeWindow());
}

namespace {
// This is a counter rather than a flag, so nested GuardadoHecho objects keep activo() true until
// the last of them is destroyed.
int guardadosHechos = 0;
}  // namespace

GuardadoHecho::GuardadoHecho() { ++guardadosHechos; }
GuardadoHecho::~GuardadoHecho() { --guardadosHechos; }
bool GuardadoHecho::activo() { return guardadosHechos > 0; }

void InformarDeError(const QString& formulario, const char* evento, const std::exception& error) {
    const auto* com = dynamic_cast<const dispatch::ComError*>(&error);
    if (com && com->number() == kErrorOtraCopiaOcupada)
        AvisarRechazo(GuardadoHecho::activo() ? TextoGuardadoSinMostrar() : TextoOtraCopiaLeyendo());
    else
        ShowError(formulario, QString::fromUtf8(evento), DescripcionError(error));
}

// The dynamic_cast picks a ComError's own description over what(). Any other exception gives its
// what() read as UTF-8.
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
