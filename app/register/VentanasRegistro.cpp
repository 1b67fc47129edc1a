/*
 * Holds helpers that the register's record editors and establishment lists call from their own
 * handlers. The caller passes the window in, and controls are found by object name through
 * GeneralKR::Control. VistaPrevia serves as each editor's eventFilter body.
 * RellenarEstablecimientos, ClaveActual and EditarEstablecimiento share one rule: column 0 of each
 * row holds the record key as text, which is read back with GeneralKR::Val. EditarEstablecimiento
 * gives that key to objEstablecimientos and leaves the calling window only once the record is
 * ready.
 */
#include "VentanasRegistro.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "records/cKRDeclarante.h"
#include "records/cKREstablecimientos.h"
#include "frmKREstablecimiento.h"
#include "dataserver/contract/BufferSlots.h"
#include "common/Conversions.h"
#include "common/DataServer.h"
#include "common/FormBinder.h"
#include "common/FormHelpers.h"
#include "common/KeyFilters.h"
#include "common/ListViews.h"
#include "common/PickLists.h"
#include "common/StringTable.h"
#include "common/FormKit.h"
#include "common/Manejadores.h"
#include "common/MousePointer.h"

namespace VentanasRegistro {

void PonerTextos(const QWidget& frm, std::initializer_list<std::pair<const char*, QString>> textos) {
    // Texts are set in the order given, and the caller has already translated them.
    for (const auto& [nombre, texto] : textos) GeneralKR::Control<QLabel>(frm, nombre)->setText(texto);
}

void DatosDeclarante(const QWidget& frm, const char* etiquetaNombre, const char* nif, const char* nombre) {
    using GeneralKR::Texto;
    const cKRDeclarante& declarante = GeneralKR::objDeclarante();
    // Only the name caption's label name varies, so windows that name that label differently can
    // share this heading.
    PonerTextos(frm, {{"lblDatosDte", Texto(74)},
                      {"lblNIF", Texto(59) + QLatin1Char(':')},
                      {etiquetaNombre, Texto(60) + QLatin1Char(':')},
                      {nif, declarante.NIF},
                      {nombre, declarante.Nombre}});
}

bool VistaPrevia(QWidget& frm, int16_t pantalla, const char* handlerTecla, QPushButton* aceptar,
                 QPushButton* cancelar, QObject* watched, QEvent* event) {
    switch (event->type()) {
    // The check runs on every key release, not only after edits, so any change to a box reaches
    // the record through the binder.
    case QEvent::KeyRelease:
        // The release of the key that closed the window (Escape, Enter on Cancel) copies nothing
        // into the record the window has let go.
        if (frm.isVisible())
            Manejadores::Ejecutar(frm, handlerTecla, [&] { GeneralKR::ComprobarCambios(pantalla, frm); });
        break;
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(event);
        // A pick list keeps its Escape: it closes the list only.
        if (tecla->key() == Qt::Key_Escape && tecla->modifiers() == Qt::NoModifier &&
            !qobject_cast<QAbstractItemView*>(watched)) {
            // Escape with no modifier is consumed after the click, so no control receives it.
            cancelar->click();
            return true;
        }
        // Enter is consumed only when it lands on Accept or Cancel. On any other control it falls
        // through to false, and that control handles it.
        if (!GeneralKR::EsIntro(tecla)) break;
        for (QPushButton* boton : {aceptar, cancelar}) {
            if (watched != boton) continue;
            boton->click();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        // Selecting on focus means that typing into a text box replaces its text.
        if (auto* caja = qobject_cast<QLineEdit*>(watched)) GeneralKR::SeleccionarAlEntrar(caja);
        break;
    default:
        break;
    }
    return false;
}

bool RellenarEstablecimientos(QTreeWidget* lista, const dispatch::Variant& buffer, int32_t elegido,
                              const std::function<void(QTreeWidgetItem*, int32_t)>& completar) {
    namespace Columna = KRBuffer::Establecimientos;
    // A Null or Empty buffer leaves the list as it was. A filled buffer appends rows without
    // clearing the list, so the caller must clear it first.
    if (buffer.isNull() || buffer.isEmpty()) return false;
    const dispatch::VariantArray& tabla = buffer.array();
    // One name lookup object serves every row of this fill.
    GeneralKR::NombresProvincia nombreProvincia;
    // The table is indexed as (column, row), with rows from 1 to the upper bound of dimension 2.
    for (int32_t fila = 1; fila <= tabla.ubound(2); ++fila) {
        // The key goes into column 0 as text, and the selection loop and ClaveActual read it back
        // from there.
        QTreeWidgetItem* item = ListViews::Add(lista, QString(), toQString(tabla.at(Columna::CSES, fila)));
        item->setText(1, toQString(tabla.at(Columna::CIM, fila)));
        item->setText(2, toQString(tabla.at(Columna::Domicilio, fila)));
        item->setText(3, nombreProvincia(tabla.at(Columna::Provincia, fila).toInteger()));
        item->setText(4, toQString(tabla.at(Columna::NombreMunicipio, fila)));
        // `completar` gets the key as a number and may fill the columns after 4.
        if (completar) completar(item, tabla.at(Columna::CSES, fila).toLong());
    }
    // List positions are 1-based here. An `elegido` of 0 skips the search and falls through to the
    // last row.
    for (int i = 1; elegido != 0 && i <= lista->topLevelItemCount(); ++i) {
        // Keys are compared by numeric value, so a key shown with leading zeros still matches.
        if (GeneralKR::Val(ListViews::Item(lista, i)->text(0)) == elegido) {
            GeneralKR::SeleccionarElemento(lista, static_cast<int16_t>(i));
            return true;
        }
    }
    // This is also reached when `elegido` is not in the list.
    GeneralKR::SeleccionarUltimo(lista);
    return true;
}

int32_t ClaveActual(const QTreeWidget* lista) {
    const QTreeWidgetItem* fila = lista->currentItem();
    // No current row gives 0, and EditarEstablecimiento reads 0 as nothing chosen.
    return fila ? static_cast<int32_t>(GeneralKR::Val(fila->text(0))) : 0;
}

void PresentaBotones(QTreeWidget* lista, QPushButton* cmdDatos, QPushButton* cmdEliminar, QToolButton* picDatos,
                     QToolButton* picEliminar) {
    const bool hay = lista->topLevelItemCount() > 0;
    // The row is shown and the list takes the focus only when both a row exists and one is
    // current.
    if (QTreeWidgetItem* fila = lista->currentItem(); hay && fila) {
        lista->scrollToItem(fila);
        fila->setSelected(true);
        lista->setFocus();
    }
    // An empty list disables Data and Delete and greys their pictures.
    cmdDatos->setEnabled(hay);
    cmdEliminar->setEnabled(hay);
    FormKit::setPicture(picDatos, FormKit::kPictureData, hay);
    FormKit::setPicture(picEliminar, FormKit::kPictureDelete, hay);
}

void ProvinciaEncontrada(QWidget& frm, int16_t pantalla) {
    GeneralKR::TomarCampos(pantalla, {GeneralKR::Control<QLineEdit>(frm, "txtProvin")});
    GeneralKR::HabilitarMunicipio(frm);
}

void MunicipioEncontrado(const QWidget& frm, int16_t pantalla) {
    GeneralKR::TomarCampos(pantalla, {GeneralKR::Control<QLineEdit>(frm, "txtMuni"),
                                      GeneralKR::Control<QLineEdit>(frm, "txtNombreMunicipio")});
}

void EditarEstablecimiento(const QWidget& ventana, const QTreeWidget* lista, int32_t procedencia,
                           const std::function<void()>& salir, const std::function<void()>& mostrarGuardados) {
    // The wait cursor lasts until the function returns, including while the editor opens.
    MousePointer::Reloj reloj;
    const int32_t clave = ClaveActual(lista);
    if (clave == 0) return;
    // When loading fails, `salir` is not called, so the calling window stays and shows the stored
    // establishments again.
    if (!GeneralKR::objEstablecimientos().PrepararEdicion(procedencia, clave)) {
        GeneralKR::AvisarYaNoExiste(GeneralKR::YaNoExiste::Registro, ventana.windowTitle());
        mostrarGuardados();
        return;
    }
    // The calling window goes before the editor is shown.
    salir();
    MostrarEditorEstablecimiento();
}

}  // namespace VentanasRegistro
