#include "VentanaIntercambio.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "shell/ErrorReport.h"
#include "shell/FormHelpers.h"
#include "toolkit/FormKit.h"
#include "toolkit/MousePointer.h"

VentanaIntercambio::VentanaIntercambio(const char* nombre) {
    FormKit::setUpWindow(this, nombre);
    setAttribute(Qt::WA_DeleteOnClose);
}

void VentanaIntercambio::manejador(const char* handler, const std::function<void()>& cuerpo) {
    const QByteArray evento = objectName().toLatin1() + '.' + handler;
    GeneralKR::AtraparErrores(*this, evento.constData(), cuerpo);
}

void VentanaIntercambio::alPulsar(QAbstractButton* boton, const char* handler, std::function<void()> cuerpo) {
    connect(boton, &QAbstractButton::clicked, this,
            [this, handler, cuerpo = std::move(cuerpo)] { manejador(handler, cuerpo); });
}

void VentanaIntercambio::activar() {
    if (!descargada_) manejador("Form_Activate", [this] { Form_Activate(); });
}

bool VentanaIntercambio::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) activar();
    return QWidget::event(event);
}

void VentanaIntercambio::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (colocada_) return;
    colocada_ = true;
    if (auto* hija = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        hija->adjustSize();
        if (QMdiArea* area = hija->mdiArea())
            connect(area, &QMdiArea::subWindowActivated, this, [this, hija](QMdiSubWindow* activa) {
                if (activa == hija) activar();
            });
    } else {
        FormKit::centerOnScreen(this);
    }
    // Centred in the main window at the size the window has given itself.
    manejador("Form_Load", [this] { GeneralKR::PosicionaFormulario(this, 0, 0); });
    activar();
}

void VentanaIntercambio::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (descargada_) return;
    descargada_ = true;
    MousePointer::setDefault();
    manejador("Form_Unload", [this] { Form_Unload(); });
}
