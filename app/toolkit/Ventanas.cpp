/*
 * Keeps one process-wide pointer to the registered main window and a table of named opening
 * procedures, so that child windows reach the main window and each other only through these free
 * functions. Each call that needs the main window checks the pointer first. When none is
 * registered, it shows or centres the window on its own, or does nothing. The table is filled by
 * Conectar and read by Abrir and Conectado.
 */
#include "Ventanas.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <map>

#include "common/FormKit.h"
#include "common/FormHelpers.h"
#include "dispatch/ComError.h"

namespace Ventanas {

namespace {
// Only registrar sets it. retirar clears it only for the same pointer, so a stale retirar cannot
// drop a newer registration.
Principal* registrada = nullptr;

std::map<QString, Apertura>& aperturas() {
    // Built on first call, so a Conectar run during another file's static initialisation still
    // finds the map constructed.
    static std::map<QString, Apertura> conectadas;
    return conectadas;
}
}  // namespace

Principal* principal() { return registrada; }
void registrar(Principal* p) { registrada = p; }
void retirar(const Principal* p) {
    if (registrada == p) registrada = nullptr;
}

bool PuedenTerminarLasHijas(const QWidget& principal) {
    for (QMdiSubWindow* hija : principal.findChildren<QMdiSubWindow*>())
        if (auto* ventana = dynamic_cast<AlTerminar*>(hija->widget()); ventana && !ventana->PuedeTerminar())
            return false;
    return true;
}

void MostrarHija(QWidget* ventana) {
    // Set on both paths, so closing the window deletes it whether it sits in the MDI area or
    // stands alone.
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    if (registrada) {
        registrada->mostrarHija(ventana);
    } else {
        ventana->adjustSize();
        ventana->show();
    }
}

void Descargar(QWidget* ventana) {
    if (auto* hija = qobject_cast<QMdiSubWindow*>(ventana->parentWidget()))
        hija->close();
    else
        ventana->close();
}

void PrepararHija(QWidget* ventana, std::function<void()> alActivar) {
    auto* hija = qobject_cast<QMdiSubWindow*>(ventana->parentWidget());
    if (!hija) {
        FormKit::centerOnScreen(ventana);
        return;
    }
    hija->adjustSize();
    if (QMdiArea* area = hija->mdiArea()) {
        // The connection has `ventana` as its context, so it goes when the window is destroyed.
        QObject::connect(area, &QMdiArea::subWindowActivated, ventana,
                         [hija, alActivar = std::move(alActivar)](QMdiSubWindow* activa) {
                             if (activa == hija) alActivar();
                         });
    }
}

bool Terminando() { return registrada && registrada->descargando(); }

void Volver(const std::function<void()>& volver) {
    if (!Terminando()) volver();
}

// operator[] overwrites, so a name connected twice keeps its last procedure.
void Conectar(const QString& nombre, Apertura abrir) { aperturas()[nombre] = std::move(abrir); }

void Abrir(const QString& nombre, QWidget* desde) {
    const auto apertura = aperturas().find(nombre);
    if (apertura == aperturas().end())
        throw dispatch::runtimeError(dispatch::err::InvalidProcedureCall)
            .withContext("Ventanas.Abrir " + nombre.toStdString() + "\r\n");
    apertura->second(desde);
}

bool Conectado(const QString& nombre) { return aperturas().count(nombre) != 0; }

void AnadirCaptionsPrincipal() {
    if (registrada) registrada->anadirCaptions();
}

void MostrarPrincipal() {
    if (registrada) registrada->mostrarPrincipal();
}

}  // namespace Ventanas

namespace GeneralKR {

void Deshabilitar_menu() {
    ConContexto("General.Deshabilitar_menu", [] {
        if (auto* p = Ventanas::principal()) p->deshabilitarMenu();
    });
}

void Habilitar_menu() {
    if (Ventanas::Terminando()) return;
    ConContexto("General.Habilitar_menu", [] {
        if (auto* p = Ventanas::principal()) p->habilitarMenu();
    });
}

}  // namespace GeneralKR
