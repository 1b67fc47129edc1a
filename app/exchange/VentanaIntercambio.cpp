/*
 * Two flags steer the frame. colocada_ limits the placing and first activation to the first show.
 * descargada_ makes the unload run once and stops later activations. event() turns every
 * WindowActivate into a run of Form_Activate until the window is unloaded.
 */
#include "VentanaIntercambio.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "common/FormHelpers.h"
#include "common/FormKit.h"
#include "common/Manejadores.h"
#include "common/MousePointer.h"
#include "toolkit/Ventanas.h"

VentanaIntercambio::VentanaIntercambio(const char* nombre) {
    FormKit::setUpWindow(this, nombre);
    setAttribute(Qt::WA_DeleteOnClose);
}

void VentanaIntercambio::activar() {
    // Once the window is unloaded, no more activations run, even if an activation event reaches it
    // while it closes.
    if (!descargada_) Manejadores::Ejecutar(*this, "Form_Activate", [this] { Form_Activate(); });
}

bool VentanaIntercambio::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) activar();
    return QWidget::event(event);
}

void VentanaIntercambio::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Later shows, after the first, skip the child setup and centring; their activations come only
    // through event().
    if (colocada_) return;
    colocada_ = true;
    Ventanas::PrepararHija(this, [this] { activar(); });
    // Centred in the main window at the size the window has given itself.
    Manejadores::Ejecutar(*this, "Form_Load", [this] { GeneralKR::PosicionaFormulario(this, 0, 0); });
    // This first activation is run explicitly, after the Form_Load centring, so Form_Activate sees
    // the window already placed.
    activar();
}

void VentanaIntercambio::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Closing may be reported more than once; descargada_ is set before Form_Unload, so later
    // activations are also cut off.
    if (descargada_) return;
    descargada_ = true;
    MousePointer::setDefault();
    Manejadores::Ejecutar(*this, "Form_Unload", [this] { Form_Unload(); });
}

void VentanaIntercambio::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Cancelar is tried before Continuar. The first one that is visible and enabled is clicked
        // and the key stops there; otherwise Escape goes on to QWidget.
        for (const char* nombre : {"cmdCancelar", "CmdContinuar"}) {
            auto* salida = findChild<QPushButton*>(QLatin1String(nombre));
            if (salida && salida->isVisible() && salida->isEnabled()) {
                salida->click();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}
