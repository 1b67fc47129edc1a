// The form-to-object binder: copies a window's text boxes into the fields of the shared record
// that the window edits, each box to the field named by its Tag, and marks the record modified
// when a value changed.
//
// The binder knows no record class. Each record registers, per screen code, its fields by Tag
// (a getter, a setter and whether the field is numeric) and what marking it modified does:
//
//     GeneralKR::EnlazarCampo(GeneralKR::Pantalla::Declarante, "NUMERO",
//         {[] { return dispatch::Variant(objDeclarante().Numero()); },
//          [](const dispatch::Variant& v) { objDeclarante().setNumero(v.toInteger()); }, true});
//     GeneralKR::EnlazarModificado(GeneralKR::Pantalla::Declarante, [](QWidget& frm) {
//         objDeclarante().setModificado(true);
//         GeneralKR::LlamarPorNombre(frm, "PresentaBotones");
//     });
//
// A box's Tag is its dynamic property "Tag" (FijarTag).
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>

#include "Conversions.h"
#include "dispatch/Object.h"
#include "dispatch/Variant.h"

class QLineEdit;
class QObject;
class QWidget;

namespace GeneralKR {

// The binder's screen codes.
namespace Pantalla {
inline constexpr int16_t Declarante = 0;       // declarant editor, objDeclarante
inline constexpr int16_t Anexos = 1;           // annex window, no record
inline constexpr int16_t Establecimiento = 2;  // establishment editor, objEstablecimientos
}  // namespace Pantalla

// One field of a record. A numeric field is read through CB (0 shows as "") and written through
// BC ("" stores 0); the setter converts the text to the field's own type and raises the
// conversion's error when it cannot.
struct CampoEnlazado {
    std::function<dispatch::Variant()> leer;
    std::function<void(const dispatch::Variant&)> escribir;
    bool numerico = false;
};

// The row of a field of a shared record: `objeto` gives the record (objDeclarante, ...), `field`
// its member; a text field is copied as it is, any other field is numeric and converted to its
// own type.
template <class R, class T>
CampoEnlazado CampoDe(R& (*objeto)(), T R::*field) {
    constexpr bool texto = std::is_same_v<T, QString>;
    return {[objeto, field] {
                if constexpr (texto) return toVariant(objeto().*field);
                else return dispatch::Variant(objeto().*field);
            },
            [objeto, field](const dispatch::Variant& value) {
                if constexpr (texto) objeto().*field = toQString(value);
                else objeto().*field = dispatch::convertTo<T>(value);
            },
            !texto};
}

// Binds `tag` (compared upper-cased) of screen `intPantalla` to `campo`, replacing an earlier
// binding of the same Tag.
void EnlazarCampo(int16_t intPantalla, const QString& tag, CampoEnlazado campo);
// What marking the record of `intPantalla` modified does, given the window being checked.
void EnlazarModificado(int16_t intPantalla, std::function<void(QWidget& frm)> marcar);
// Forgets every binding of a screen.
void DesenlazarPantalla(int16_t intPantalla);

struct PantallaEnlazada;
// Keeps the bindings of a screen as they stand and puts them back when it goes, whatever was
// bound, replaced or forgotten on that screen in between (a binding to a record that lives only
// as long as its caller).
class EnlacesGuardados {
public:
    explicit EnlacesGuardados(int16_t intPantalla);
    ~EnlacesGuardados();
    EnlacesGuardados(const EnlacesGuardados&) = delete;
    EnlacesGuardados& operator=(const EnlacesGuardados&) = delete;

private:
    int16_t pantalla_;
    std::unique_ptr<PantallaEnlazada> guardada_;  // null: the screen had no bindings
};

// The Tag of a control (its dynamic property "Tag").
QString Tag(const QObject& control);
void FijarTag(QObject& control, const QString& tag);

// For each text box of the window (name beginning with "txt"), in the window's control order:
// copies its text, upper-cased, into the field of its Tag, and when the upper-cased, trimmed
// text differs from the field's previous value, marks the record modified. A box whose Tag names
// no field of the screen is passed over.
void ComprobarCambios(int16_t intPantalla, QWidget& frm);
// Runs ComprobarCambios whenever a text box of the window is edited without a key release (a
// paste from the context menu, a drop), so the record never misses what the window shows; it
// runs as the window's handler `handler` ("txt_Change").
void ComprobarAlEditar(int16_t intPantalla, QWidget& frm, const char* handler);
// Copies the text of each box of `cajas`, upper-cased, into the field of its Tag as
// ComprobarCambios does, and marks nothing modified: what a lookup that found its code gives
// the record.
void TomarCampos(int16_t intPantalla, std::initializer_list<const QLineEdit*> cajas);
// Stores `sValor` in the field bound to `sCampo` on `intPantalla` and returns the field's
// previous value; a Tag without a field changes nothing and returns Empty.
dispatch::Variant ActualizarCampo(int16_t intPantalla, const QString& sCampo, const QString& sValor);

// Calls the procedure `procedimiento` of `objeto` by name (an invokable member without
// arguments); raises 438 when the object has none.
void LlamarPorNombre(QObject& objeto, const char* procedimiento);

}  // namespace GeneralKR
