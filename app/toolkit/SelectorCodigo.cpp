#include "SelectorCodigo.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

#include "common/FormKit.h"
#include "common/Manejadores.h"
#include "common/FormHelpers.h"
#include "common/Images.h"
#include "common/KeyFilters.h"
#include "common/ListViews.h"
#include "common/PickLists.h"

namespace {

// Pictures of the pick-list buttons in the main window's 32-pixel image list.
constexpr int kBotonSinFoco = 4;
constexpr int kBotonConFoco = 5;
constexpr QSize kTamanoLista(260, 180);

// A focus change the user made inside the window (not the window losing or getting activation,
// nor a popup menu).
bool dentroDeLaVentana(const QEvent* event) {
    const auto razon = static_cast<const QFocusEvent*>(event)->reason();
    return razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason;
}

}  // namespace

SelectorCodigo::SelectorCodigo(QWidget* ventana, const Controles& controles, Clave clave)
    : QObject(ventana), ventana_(ventana), c_(controles), clave_(clave) {
    lista_ = FormKit::listView(ventana, c_.lista, 1);
    lista_->setHeaderHidden(true);
    lista_->setFixedSize(kTamanoLista);
    lista_->setColumnWidth(0, kTamanoLista.width() - 24);
    lista_->hide();
    GeneralKR::FiltrarAceptables(lista_);
    connect(lista_, &QTreeWidget::itemClicked, this, [this] { elegir(false); });
    Manejadores::AlPulsar(c_.boton, ventana_, (c_.codigo->objectName().toLatin1() + "_Click").constData(),
                          [this] { abrir(); });

    // The code box is reached by the mouse; Tab goes through the picture button instead.
    c_.codigo->setFocusPolicy(Qt::ClickFocus);
    const int alto = c_.codigo->sizeHint().height();
    c_.boton->setIconSize(QSize(alto - 4, alto - 4));
    c_.boton->setFixedSize(alto, alto);
    mostrarBoton(false);

    for (QObject* o : {static_cast<QObject*>(lista_), static_cast<QObject*>(c_.boton),
                       static_cast<QObject*>(c_.codigo), static_cast<QObject*>(ventana)})
        o->installEventFilter(this);
}

template <class F>
void SelectorCodigo::manejador(const char* suceso, F&& body) {
    Manejadores::Ejecutar(*ventana_, (c_.codigo->objectName().toLatin1() + suceso).constData(), std::forward<F>(body));
}

void SelectorCodigo::silenciarCon(QAbstractButton* cancelar) { cancelar->installEventFilter(this); }

// `pressed` comes before the click whichever way the command is run: the mouse button going
// down, the access key (whose click follows a moment later) or Enter on the focused button.
void SelectorCodigo::buscarAntesDe(QAbstractButton* orden) {
    connect(orden, &QAbstractButton::pressed, this, [this] { terminarBusqueda(); });
}

void SelectorCodigo::terminarBusqueda() {
    if (pendiente_ || c_.codigo->hasFocus()) alSalirDelCodigo();
}

QString SelectorCodigo::claveDelCodigo() const {
    if (clave_ == Clave::Texto) return c_.codigo->text();
    return QStringLiteral("c") + QString::number(static_cast<int>(GeneralKR::Val(c_.codigo->text())));
}

QString SelectorCodigo::codigoDeFila(const QTreeWidgetItem* fila) const {
    const QString clave = ListViews::Key(fila);
    if (clave_ == Clave::Texto) return clave;
    return GeneralKR::ConCeros(static_cast<int>(GeneralKR::Val(clave.mid(1))), 2);
}

void SelectorCodigo::abrir() {
    if (clave_ == Clave::Numerica) {
        GeneralKR::MostrarListaDesplegable(lista_, c_.boton, c_.codigo);
    } else {
        const QPoint en = FormKit::positionIn(c_.boton, ventana_);
        GeneralKR::ActivarLista(lista_, en.x(), en.y());
        QTreeWidgetItem* elegida = nullptr;
        for (int i = 0; i < lista_->topLevelItemCount() && !elegida; ++i)
            if (ListViews::Key(lista_->topLevelItem(i)) == c_.codigo->text()) elegida = lista_->topLevelItem(i);
        ListViews::Select(lista_, elegida ? elegida : ListViews::Item(lista_, 1), true);
        lista_->setFocus();
    }
    // A list dropped near the window's edge is moved up or left to lie wholly inside it.
    const QPoint dentro(std::clamp(lista_->x(), 0, std::max(0, ventana_->width() - lista_->width())),
                        std::clamp(lista_->y(), 0, std::max(0, ventana_->height() - lista_->height())));
    lista_->move(dentro);
}

void SelectorCodigo::elegir(bool conIntro) {
    manejador(conIntro ? "_KeyPress" : "_Click", [&] {
        QTreeWidgetItem* fila = lista_->currentItem();
        // The focus moves on before the list hides, so it never passes through another box.
        QWidget* despues = fila && siguiente ? siguiente(conIntro) : c_.codigo;
        if (despues) despues->setFocus();
        lista_->hide();
        if (!fila) return;
        const QString codigo = codigoDeFila(fila);
        if (!codigoActual || codigo != codigoActual()) {
            c_.codigo->setText(codigo);
            c_.nombre->setText(fila->text(0).toUpper());
            if (alCambiar) alCambiar();
        }
        // A control that the change has just enabled takes the focus now.
        if (despues && !despues->hasFocus() && despues->isEnabled()) despues->setFocus();
    });
}

void SelectorCodigo::cerrar() {
    c_.codigo->setFocus();
    lista_->hide();
}

void SelectorCodigo::buscar() {
    const QString nombre = GeneralKR::ExisteValorLista(lista_, claveDelCodigo());
    c_.nombre->setText(nombre.toUpper());
    if (!nombre.isEmpty()) {
        pendiente_ = false;
        if (alEncontrar) alEncontrar();
        return;
    }
    abrir();
    // Opening the list has moved the focus out of the box: this lookup is the one owed.
    pendiente_ = false;
    if (clave_ == Clave::Numerica && c_.codigo->text() == QLatin1String("00")) c_.codigo->clear();
    if (alNoEncontrar) alNoEncontrar();
}

void SelectorCodigo::alSalirDelCodigo() {
    if (silenciado_) return;
    manejador("_LostFocus", [this] { buscar(); });
}

void SelectorCodigo::mostrarBoton(bool conFoco) {
    c_.boton->setIcon(MDIKRImages::ilsMDI32().ListImage(conFoco ? kBotonConFoco : kBotonSinFoco));
}

bool SelectorCodigo::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type tipo = event->type();
    if (watched == ventana_) {
        if (tipo == QEvent::Close) silenciado_ = true;
        return false;
    }
    if (watched == lista_) {
        if (tipo == QEvent::KeyPress) {
            auto* tecla = static_cast<QKeyEvent*>(event);
            if (GeneralKR::EsIntro(tecla)) {
                elegir(true);
                return true;
            }
            if (tecla->key() == Qt::Key_Escape) {
                cerrar();
                return true;
            }
        } else if (tipo == QEvent::FocusOut && dentroDeLaVentana(event)) {
            lista_->hide();
        }
        return false;
    }
    if (watched == c_.boton) {
        if (tipo == QEvent::FocusIn) mostrarBoton(true);
        if (tipo == QEvent::FocusOut) mostrarBoton(false);
        if (tipo == QEvent::KeyPress && introAbre && GeneralKR::EsIntro(static_cast<QKeyEvent*>(event))) {
            manejador("_KeyPress", [this] { abrir(); });
            return true;
        }
        return false;
    }
    if (watched == c_.codigo) {
        // Run once the event that moved the focus is delivered: a mouse button going down on
        // Cancel mutes the lookup. A command pressed meanwhile runs it first.
        if (tipo == QEvent::FocusOut && dentroDeLaVentana(event)) {
            pendiente_ = true;
            QTimer::singleShot(0, this, [this] {
                if (pendiente_) alSalirDelCodigo();
            });
        }
        return false;
    }
    // The window's Cancel button.
    if (tipo == QEvent::MouseButtonPress ||
        (tipo == QEvent::KeyPress && GeneralKR::EsIntro(static_cast<QKeyEvent*>(event))))
        silenciado_ = true;
    return false;
}
