// The error report: an unexpected error caught in a window's event handler is written to a log
// file in the temporary folder and shown in the error window (frmKRGestErrores).
#pragma once

#include <QString>
#include <QWidget>
#include <exception>

#include "dispatch/ComError.h"

namespace GeneralKR {

// Sets the default mouse pointer and shows the error window (frmKRGestErrores::Mostrar).
void ShowError(const QString& formulario, const QString& Evento, const QString& DescError);

// Runs the body of an event handler of `frm`; an error leaving it is reported by ShowError with
// the window's name, `evento` (such as "MDIKR.mnuAbrDec_Click") and the error's description, and
// the window stays usable. Every handler runs through it (or traps its errors itself): no error
// of a handler ends the program.
template <class F>
void AtraparErrores(const QWidget& frm, const char* evento, F&& body) {
    try {
        body();
    } catch (const dispatch::ComError& e) {
        ShowError(frm.objectName(), QString::fromUtf8(evento), QString::fromStdString(e.description()));
    } catch (const std::exception& e) {
        ShowError(frm.objectName(), QString::fromUtf8(evento), QString::fromUtf8(e.what()));
    }
}

}  // namespace GeneralKR
