// What the register's windows share: the heading with the open declarant's data, and the key
// preview of the record editors.
#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <utility>

class QEvent;
class QObject;
class QPushButton;
class QWidget;

namespace VentanasRegistro {

// Gives each label of `frm` named in `textos` its text.
void PonerTextos(const QWidget& frm, std::initializer_list<std::pair<const char*, QString>> textos);

// The heading of the declarant's data: "lblDatosDte", "lblNIF" and the name caption `etiquetaNombre`
// in the current language, and the current declarant's NIF and name in the labels `nif` and `nombre`.
void DatosDeclarante(const QWidget& frm, const char* etiquetaNombre, const char* nif, const char* nombre);

// What a record editor does with the events of its controls (key preview): every key released
// runs the binder of screen `pantalla` as the window's handler `handlerTecla` ("Form_KeyUp"),
// Enter on one of `botones` clicks it, and a text box that takes the focus selects its text.
// True when the event is used up.
bool VistaPrevia(QWidget& frm, int16_t pantalla, const char* handlerTecla,
                 std::initializer_list<QPushButton*> botones, QObject* watched, QEvent* event);

}  // namespace VentanasRegistro
