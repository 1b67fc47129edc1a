// The error report: an unexpected error caught in a window's event handler is written to a log
// file in the temporary folder and shown in the error window (frmKRGestErrores).
#pragma once

#include <QString>
#include <QWidget>
#include <exception>
#include <utility>

#include "dispatch/ComError.h"

namespace GeneralKR {

// Sets the default mouse pointer and shows the error window (frmKRGestErrores::Mostrar).
void ShowError(const QString& formulario, const QString& Evento, const QString& DescError);

// The description of an error: a ComError's own description, otherwise its what().
QString DescripcionError(const std::exception& error);

// Runs `body`; an error leaving it is handed, with its description, to `informar`. True when
// the body completed.
template <class F, class Informe>
bool Atrapar(F&& body, Informe&& informar) {
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        informar(DescripcionError(e));
        return false;
    }
}

// Runs the body of an event handler of the window named `formulario`; an error leaving it is
// reported by ShowError with that name, `evento` (such as "MDIKR.mnuAbrDec_Click") and the
// error's description, and the window stays usable. True when the body completed.
template <class F>
bool AtraparErrores(const QString& formulario, const char* evento, F&& body) {
    return Atrapar(std::forward<F>(body), [&](const QString& descripcion) {
        ShowError(formulario, QString::fromUtf8(evento), descripcion);
    });
}

// The same for a handler of `frm`, reported with the window's name. Every handler runs through
// it (or traps its errors itself): no error of a handler ends the program.
template <class F>
void AtraparErrores(const QWidget& frm, const char* evento, F&& body) {
    AtraparErrores(frm.objectName(), evento, std::forward<F>(body));
}

}  // namespace GeneralKR
