/*
 * Keeps a registry, per screen number, mapping each upper-cased Tag to the functions that read and
 * write a record field, plus an optional callback that marks the window modified. Windows register
 * with EnlazarCampo and EnlazarModificado. ComprobarAlEditar hooks each "txt" box so that an edit
 * not made while a key is held runs ComprobarCambios. That function copies each bound box into its
 * field and marks the window when a value really changed. EnlacesGuardados snapshots a screen's
 * entry and restores or erases it on destruction.
 */
#include "FormBinder.h"

#include <QEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <map>
#include <utility>

#include "Conversions.h"
#include "FormHelpers.h"
#include "common/Manejadores.h"

namespace GeneralKR {

struct PantallaEnlazada {
    std::map<QString, CampoEnlazado> campos;  // by upper-cased Tag
    std::function<void(QWidget&)> marcarModificado;
};

namespace {

std::map<int16_t, PantallaEnlazada>& pantallas() {
    static std::map<int16_t, PantallaEnlazada> registry;
    return registry;
}

// Tags are upper-cased on both the storing and the lookup side, so lookups ignore case. An unknown
// screen or Tag gives nullptr.
const CampoEnlazado* buscarCampo(int16_t intPantalla, const QString& tag) {
    const auto pantalla = pantallas().find(intPantalla);
    if (pantalla == pantallas().end()) return nullptr;
    const auto campo = pantalla->second.campos.find(tag.toUpper());
    return campo == pantalla->second.campos.end() ? nullptr : &campo->second;
}

void marcarModificado(int16_t intPantalla, QWidget& frm) {
    const auto pantalla = pantallas().find(intPantalla);
    if (pantalla != pantallas().end() && pantalla->second.marcarModificado)
        pantalla->second.marcarModificado(frm);
}

QString textoComparable(const QString& text) { return Recortar(text.toUpper()); }

}  // namespace

// operator[] creates the screen entry on first use. A second call with the same Tag replaces the
// earlier binding.
void EnlazarCampo(int16_t intPantalla, const QString& tag, CampoEnlazado campo) {
    pantallas()[intPantalla].campos[tag.toUpper()] = std::move(campo);
}

void EnlazarModificado(int16_t intPantalla, std::function<void(QWidget& frm)> marcar) {
    pantallas()[intPantalla].marcarModificado = std::move(marcar);
}

void DesenlazarPantalla(int16_t intPantalla) { pantallas().erase(intPantalla); }

// Copies the whole screen entry so that bindings changed afterwards can be put back. If there was
// no entry at construction, the destructor erases whatever was registered since.
EnlacesGuardados::EnlacesGuardados(int16_t intPantalla) : pantalla_(intPantalla) {
    const auto pantalla = pantallas().find(intPantalla);
    if (pantalla != pantallas().end()) guardada_ = std::make_unique<PantallaEnlazada>(pantalla->second);
}

EnlacesGuardados::~EnlacesGuardados() {
    if (guardada_) pantallas()[pantalla_] = std::move(*guardada_);
    else pantallas().erase(pantalla_);
}

QString Tag(const QObject& control) { return control.property("Tag").toString(); }
void FijarTag(QObject& control, const QString& tag) { control.setProperty("Tag", tag); }

dispatch::Variant ActualizarCampo(int16_t intPantalla, const QString& sCampo, const QString& sValor) {
    const CampoEnlazado* campo = buscarCampo(intPantalla, sCampo);
    if (!campo) return {};
    // A numeric field's value goes through CB when read and BC before being written. The previous
    // value is read before the write so that the caller can compare the two.
    const dispatch::Variant anterior = campo->numerico ? CB(campo->leer()) : campo->leer();
    const dispatch::Variant nuevo = toVariant(sValor);
    campo->escribir(campo->numerico ? BC(nuevo) : nuevo);
    return anterior;
}

namespace {
// Whether a key is down in a box: an edit made by a key is left to the window's key-release
// handling, which runs the binder once the key comes up.
class TeclaPulsada : public QObject {
public:
    using QObject::QObject;
    bool pulsada = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) pulsada = true;
        // FocusOut clears the flag too, so a key pressed in one box and released after focus left
        // it does not leave the box ignoring later edits.
        if (event->type() == QEvent::KeyRelease || event->type() == QEvent::FocusOut) pulsada = false;
        return false;
    }
};
}  // namespace

void ComprobarAlEditar(int16_t intPantalla, QWidget& frm, const char* handler) {
    const QByteArray nombre(handler);
    for (QLineEdit* caja : frm.findChildren<QLineEdit*>()) {
        if (!caja->objectName().startsWith(u"txt")) continue;
        // The filter is a child of the box and is deleted with it. The connection also ends when
        // the box, its sender, is destroyed.
        auto* tecla = new TeclaPulsada(caja);
        caja->installEventFilter(tecla);
        QObject::connect(caja, &QLineEdit::textEdited, &frm, [intPantalla, &frm, nombre, tecla] {
            if (tecla->pulsada) return;
            Manejadores::Ejecutar(frm, nombre.constData(), [&] { ComprobarCambios(intPantalla, frm); });
        });
    }
}

namespace {
// The box's text, upper-cased, stored in the field of its Tag; the field's previous value.
dispatch::Variant copiarCaja(int16_t intPantalla, const QLineEdit& caja) {
    return ActualizarCampo(intPantalla, Tag(caja).toUpper(), caja.text().toUpper());
}
}  // namespace

void TomarCampos(int16_t intPantalla, std::initializer_list<const QLineEdit*> cajas) {
    for (const QLineEdit* caja : cajas) copiarCaja(intPantalla, *caja);
}

void ComprobarCambios(int16_t intPantalla, QWidget& frm) {
    for (QLineEdit* caja : frm.findChildren<QLineEdit*>()) {
        // A box without a field (no Tag, or one its screen does not bind) changes no record.
        if (!caja->objectName().startsWith(u"txt") || !buscarCampo(intPantalla, Tag(*caja)))
            continue;
        const QString texto = caja->text().toUpper();
        const dispatch::Variant anterior = copiarCaja(intPantalla, *caja);
        // A Null compares as unknown, and unknown marks nothing.
        if (!anterior.isNull() && textoComparable(texto) != textoComparable(toQString(anterior)))
            marcarModificado(intPantalla, frm);
    }
}

// When the object has no invokable member of that name taking no arguments, invokeMethod returns
// false and the call raises MemberNotSupported.
void LlamarPorNombre(QObject& objeto, const char* procedimiento) {
    if (!QMetaObject::invokeMethod(&objeto, procedimiento, Qt::DirectConnection))
        throw dispatch::runtimeError(dispatch::err::MemberNotSupported);
}

}  // namespace GeneralKR
