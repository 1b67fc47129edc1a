#include "Ventanas.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

#include "shell/FormHelpers.h"

namespace Ventanas {

namespace {
Principal* registrada = nullptr;

// Watches a window for its activations.
class Activacion : public QObject {
public:
    Activacion(QWidget* ventana, std::function<void()> accion)
        : QObject(ventana), ventana_(ventana), accion_(std::move(accion)) {
        ventana->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && !mostrada_) {
            mostrada_ = true;
            auto* hija = qobject_cast<QMdiSubWindow*>(ventana_->parentWidget());
            if (hija && hija->mdiArea())
                connect(hija->mdiArea(), &QMdiArea::subWindowActivated, this, [this, hija](QMdiSubWindow* activa) {
                    if (activa == hija) accion_();
                });
            QTimer::singleShot(0, this, [this] { accion_(); });
        } else if (event->type() == QEvent::WindowActivate && ventana_->isWindow()) {
            accion_();
        }
        return false;
    }

private:
    QWidget* ventana_;
    std::function<void()> accion_;
    bool mostrada_ = false;
};
}  // namespace

Principal* principal() { return registrada; }
void registrar(Principal* p) { registrada = p; }
void retirar(const Principal* p) {
    if (registrada == p) registrada = nullptr;
}

void MostrarHija(QWidget* ventana) {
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

void AlActivar(QWidget* ventana, std::function<void()> accion) { new Activacion(ventana, std::move(accion)); }

bool Terminando() { return registrada && registrada->descargando(); }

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
    ConContexto("General.Habilitar_menu", [] {
        if (auto* p = Ventanas::principal()) p->habilitarMenu();
    });
}

}  // namespace GeneralKR
