// What the register's windows share: the heading with the open declarant's data, the key
// preview of the record editors, and the lists of the declarant's establishments.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

namespace dispatch {
class Variant;
}

class QEvent;
class QObject;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace VentanasRegistro {

// Gives each label of `frm` named in `textos` its text.
void PonerTextos(const QWidget& frm, std::initializer_list<std::pair<const char*, QString>> textos);

// The heading of the declarant's data: "lblDatosDte", "lblNIF" and the name caption `etiquetaNombre`
// in the current language, and the current declarant's NIF and name in the labels `nif` and `nombre`.
void DatosDeclarante(const QWidget& frm, const char* etiquetaNombre, const char* nif, const char* nombre);

// What a record editor does with the events of its controls (key preview): every key released
// runs the binder of screen `pantalla` as the window's handler `handlerTecla` ("Form_KeyUp"),
// Enter on `aceptar` or `cancelar` clicks it, Escape on any control but a pick list clicks
// `cancelar` (the window's Cancel button), and a text box that takes the focus selects its text.
// True when the event is used up.
bool VistaPrevia(QWidget& frm, int16_t pantalla, const char* handlerTecla, QPushButton* aceptar,
                 QPushButton* cancelar, QObject* watched, QEvent* event);

// Fills a list of establishments from `buffer` (an establishments' buffer, or Null): a row for
// each, with the hidden key, the CIM, the address, the province's name and the municipality;
// `completar` adds what follows to each row, given its key. Then selects the row of key `elegido`,
// the last row when `elegido` is 0 or not in the list. False, with nothing done, when the buffer
// is empty.
bool RellenarEstablecimientos(QTreeWidget* lista, const dispatch::Variant& buffer, int32_t elegido,
                              const std::function<void(QTreeWidgetItem*, int32_t)>& completar = {});
// The key of the list's current row; 0 when there is none.
int32_t ClaveActual(const QTreeWidget* lista);
// The Data and Delete buttons of a list of establishments: enabled, with their pictures, while the
// list has rows; the current row is then shown selected, and the list takes the focus.
void PresentaBotones(QTreeWidget* lista, QPushButton* cmdDatos, QPushButton* cmdEliminar, QToolButton* picDatos,
                     QToolButton* picEliminar);

// Opens the establishment of the list's current row in the editor, coming from `procedencia`
// (establecimiento::DesdeLista, DesdeAnexos): the record is loaded before the window `ventana`
// goes (`salir`), so one that cannot be loaded leaves it on screen with the error; one that another
// copy of the program deleted is told, titled with the window's title, and `mostrarGuardados`
// shows the establishments stored now. Nothing when the list has no current row.
void EditarEstablecimiento(const QWidget& ventana, const QTreeWidget* lista, int32_t procedencia,
                           const std::function<void()>& salir, const std::function<void()>& mostrarGuardados);

// What a lookup that found the code of a record editor's box gives the record of screen
// `pantalla`, through the fields bound to the boxes, and nothing more: the province's code, the
// municipality boxes then following the province as after a pick; the municipality's code and
// the name now shown. Nothing is marked modified: an untouched record whose box shows "01" for
// the code 1 stays untouched.
void ProvinciaEncontrada(QWidget& frm, int16_t pantalla);
void MunicipioEncontrado(const QWidget& frm, int16_t pantalla);

}  // namespace VentanasRegistro
