// The error report: an unexpected error caught in a window's event handler is written to a log
// file in the temporary folder and shown in the error window (frmKRGestErrores). A refusal is no
// error of the program: the trap shows it as a notice and writes no log.
#pragma once

#include <QString>
#include <QWidget>
#include <exception>
#include <stdexcept>
#include <utility>

#include "dispatch/ComError.h"

namespace GeneralKR {

// Sets the default mouse pointer and shows the error window (frmKRGestErrores::Mostrar).
void ShowError(const QString& formulario, const QString& Evento, const QString& DescError);

// The description of an error: a ComError's own description, otherwise its what().
QString DescripcionError(const std::exception& error);

// What the program tells the user, in its language, when it will not do what was asked because of
// another copy of the program (it changed or deleted the record, or holds the file past the wait):
// nothing was written, and the window keeps what was typed.
class Rechazo : public std::runtime_error {
public:
    explicit Rechazo(const QString& texto);
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

// Shows a refusal's text in the program's notice box (titled with the program's name, its button
// in the program's language) over `padre`, or over the active window when none is given.
void AvisarRechazo(const QString& texto, QWidget* padre = nullptr);

// While it lives, a command's own write has been stored and what runs now are the reads after it
// (GeneralKR::TrasGuardar).
class GuardadoHecho {
public:
    GuardadoHecho();
    ~GuardadoHecho();
    GuardadoHecho(const GuardadoHecho&) = delete;
    GuardadoHecho& operator=(const GuardadoHecho&) = delete;
    // Whether one lives.
    static bool activo();
};

// What a handler's trap does with an error that left the handler: the engine's "database is
// locked" (another copy of the program held the file past the wait) is no fault of the program and
// is told as a notice with no log: TextoOtraCopiaLeyendo, or TextoGuardadoSinMostrar after a
// command's own write (GuardadoHecho); a write refused by it says so itself, as a Rechazo. Any other
// error goes to ShowError with the window's name, `evento` and the error's description.
void InformarDeError(const QString& formulario, const char* evento, const std::exception& error);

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
// handed to InformarDeError with that name and `evento` (such as "MDIKR.mnuAbrDec_Click"), a
// refusal is shown by AvisarRechazo, and the window stays usable. True when the body completed.
template <class F>
bool AtraparErrores(const QString& formulario, const char* evento, F&& body) {
    try {
        body();
        return true;
    } catch (const Rechazo& rechazo) {
        AvisarRechazo(rechazo.texto());
    } catch (const std::exception& e) {
        InformarDeError(formulario, evento, e);
    }
    return false;
}

// The same for a handler of `frm`, reported with the window's name. Every handler runs through
// it (or traps its errors itself): no error of a handler ends the program.
template <class F>
bool AtraparErrores(const QWidget& frm, const char* evento, F&& body) {
    return AtraparErrores(frm.objectName(), evento, std::forward<F>(body));
}

}  // namespace GeneralKR
