/*
 * A chooser listing the declarants held in objListaDeclarantes' buffer, in one of two modes
 * decided by Modo: open, or any other mode, which deletes. Construction creates the controls and
 * runs Form_Load. Form_Load sets the headers and layout, fills the rows from the buffer, sorts
 * them by NIF, selects the first row and then sets the captions and the OK button to suit the
 * mode. In open mode, OK loads the chosen declarant and moves to its declarations. In delete mode,
 * OK checks for dependent records, asks, deletes and reloads the list from the data. Activating
 * the window disables the main menu; closing it enables the menu again.
 */
#include "frmKRListaDeclarantes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include "records/cKRDeclarante.h"
#include "records/cKRListaDeclarantes.h"
#include "common/DataServer.h"
#include "common/KeyFilters.h"
#include "common/Conversions.h"
#include "common/FormHelpers.h"
#include "common/GeneralKR.h"
#include "common/FormKit.h"
#include "common/Images.h"
#include "common/ListViews.h"
#include "toolkit/ListaConCabeceras.h"
#include "common/Manejadores.h"
#include "common/MousePointer.h"
#include "toolkit/Ventanas.h"
#include "common/PickLists.h"
#include "common/StringTable.h"
#include "common/frmKRMsgBox.h"

namespace {

// The list's columns: the hidden key, NIF, name, municipality and province (widths in twips;
// the NIF column has the list's default width).
constexpr int kColumnas = 5;
// A width of 0 hides the key column, which still carries each row's declarant key.
constexpr int32_t kAnchos[kColumnas] = {0, 1440, 4500, 2000, 2000};
// A title of 0 leaves the key column's header empty; the other values are string-table ids.
constexpr int kTitulos[kColumnas] = {0, 35, 36, 71, 69};
// The texts of the header labels lblCol1 to lblCol4.
constexpr int kTextosCabecera[4] = {59, 60, 71, 69};

// Pixel sizes used by colocarControles for the margin, the list height and the buttons.
constexpr int kMargen = 8;
constexpr int kAltoLista = 270;
constexpr int kAnchoBoton = 120;
constexpr int kAltoBoton = 30;


QString recortado(const dispatch::Variant& valor) { return GeneralKR::Recortar(toQString(valor)); }

}  // namespace

frmKRListaDeclarantes::frmKRListaDeclarantes(QWidget* parent) : QWidget(parent) {
    FormKit::setUpWindow(this, "frmKRListaDeclarantes");
    setAttribute(Qt::WA_DeleteOnClose);
    crearControles();
    // The data is loaded during construction, before the window is shown; positioning waits for
    // the first showEvent.
    Manejadores::Ejecutar(*this, "Form_Load", [this] { Form_Load(); });
}

// ---- controls -----------------------------------------------------------------------------------

void frmKRListaDeclarantes::crearControles() {
    lblDeclarantes_ = FormKit::boldLabel(this, "lblDeclarantes");
    lblCabecera_ = FormKit::label(this, "lblCabecera");
    lblCabecera_->setWordWrap(true);

    lista_ = new ListaConCabeceras(this, "lsvDeclarantes", {std::begin(kAnchos), std::end(kAnchos)});
    lsvDeclarantes_ = lista_->lista();
    // Sends the list's key events through eventFilter, which maps Enter, Space and the arrows to
    // the handlers below.
    lsvDeclarantes_->installEventFilter(this);
    // Only the NIF and name columns sort when their header is clicked.
    lista_->alPulsar(1, "lblCol1_Click", [this] { Ordenar(1); });
    lista_->alPulsar(2, "lblCol2_Click", [this] { Ordenar(2); });

    cmdAceptar_ = FormKit::commandButton(this, "cmdAceptar");
    cmdCancelar_ = FormKit::commandButton(this, "cmdCancelar");
    // Kept because PresentaBotones changes this picture with the mode and with whether rows exist.
    picAceptar_ = FormKit::pictureOnButton(cmdAceptar_, "picAceptar");
    FormKit::pictureOnButton(cmdCancelar_, "picCancelar", Imagen(QStringLiteral("buttons/cerrar")));

    Manejadores::AlPulsar(cmdAceptar_, this, "cmdAceptar_Click", [this] { cmdAceptar_Click(); });
    Manejadores::AlPulsar(cmdCancelar_, this, "cmdCancelar_Click", [this] { cmdCancelar_Click(); });
    Manejadores::Conectar(lsvDeclarantes_, &QTreeWidget::itemClicked, this, "lsvDeclarantes_Click",
                          [this] { lsvDeclarantes_Click(); });
    Manejadores::Conectar(lsvDeclarantes_, &QTreeWidget::itemDoubleClicked, this, "lsvDeclarantes_DblClick",
                          [this] { lsvDeclarantes_DblClick(); });
}

// The list is as wide as its four visible columns and the scroll bar; the header labels stand
// above its columns, the two command buttons (each with its picture on it) below its right end.
void frmKRListaDeclarantes::colocarControles() {
    const int anchoLista = lista_->ancho();
    int y = kMargen;
    lblDeclarantes_->setGeometry(kMargen, y, anchoLista, lblDeclarantes_->sizeHint().height());
    y += lblDeclarantes_->height() + 4;
    lblCabecera_->setGeometry(kMargen, y, anchoLista, lblCabecera_->heightForWidth(anchoLista));
    y += lblCabecera_->height() + 6;
    // The buttons start 10 pixels below the bottom that lista_->colocar returns.
    y = lista_->colocar(kMargen, y, kAltoLista) + 10;

    const int derecha = kMargen + anchoLista;
    cmdCancelar_->setGeometry(derecha - kAnchoBoton, y, kAnchoBoton, kAltoBoton);
    // The buttons are right-aligned 8 pixels apart. For example, with anchoLista 600, derecha is
    // 608, Cancel is at x 488, OK at x 360, and the window is 616 wide.
    cmdAceptar_->setGeometry(derecha - 2 * kAnchoBoton - 8, y, kAnchoBoton, kAltoBoton);
    setFixedSize(derecha + kMargen, y + kAltoBoton + kMargen);
}

// ---- loading ---------------------------------------------------------------------------------------

void frmKRListaDeclarantes::Form_Load() {
    // The data comes first so that PresentaBotones can see whether the list has any rows.
    InicializarDatos();
    AnadirCaptions();
    PresentaBotones();
}

void frmKRListaDeclarantes::InicializarDatos() {
    GeneralKR::ConContexto("frmKRListaDeclarantes.InicializarDatos", [this] {
        InicializarLista();
        RellenarLista();
        GeneralKR::SeleccionarPrimero(lsvDeclarantes_);
    });
}

void frmKRListaDeclarantes::InicializarLista() {
    GeneralKR::ConContexto("frmKRListaDeclarantes.InicializarLista", [this] {
        QStringList titulos;
        for (int c = 0; c < kColumnas; ++c)
            titulos << (kTitulos[c] ? GeneralKR::Texto(kTitulos[c]) : QString());
        lsvDeclarantes_->setHeaderLabels(titulos);
        // The layout is done here and again after the captions, because the hint's height depends
        // on its text.
        colocarControles();
    });
}

void frmKRListaDeclarantes::RellenarLista() {
    GeneralKR::ConContexto("frmKRListaDeclarantes.RellenarLista", [this] {
        lsvDeclarantes_->clear();
        const dispatch::Variant& buffer = GeneralKR::objListaDeclarantes().vBufferDeclarantes();
        // A null or empty buffer leaves the list cleared, with no row to select.
        if (buffer.isNull() || buffer.isEmpty()) return;
        // The buffer is indexed [column, row], with rows running from 1 to ubound(2). Column 0 is
        // the key, 1 the NIF, 2 the name, 3 the municipality and 4 a province code that is turned
        // into its name.
        const dispatch::VariantArray& tabla = buffer.array();
        GeneralKR::NombresProvincia nombreProvincia;
        QList<QTreeWidgetItem*> filas;
        filas.reserve(tabla.ubound(2));
        for (int32_t fila = 1; fila <= tabla.ubound(2); ++fila) {
            // The key is zero-padded to four digits, so 37 becomes "0037"; Val turns it back into
            // 37 in cmdAceptar_Click.
            const QString clave = QString::number(tabla.at(0, fila).toLong()).rightJustified(4, QLatin1Char('0'));
            filas.append(ListViews::Nuevo(QString(), {clave, recortado(tabla.at(1, fila)), recortado(tabla.at(2, fila)),
                                                      recortado(tabla.at(3, fila)),
                                                      GeneralKR::Recortar(nombreProvincia(tabla.at(4, fila).toInteger()))}));
        }
        lsvDeclarantes_->addTopLevelItems(filas);
        // Rows are sorted by NIF, and then the first row is made current and selected.
        lista_->ordenar(1);
        GeneralKR::SeleccionarPrimero(lsvDeclarantes_);
        MarcarSeleccionado();
    });
}

void frmKRListaDeclarantes::AnadirCaptions() {
    GeneralKR::ConContexto("frmKRListaDeclarantes.AnadirCaptions", [this] {
        const bool borrar = Borrando();
        setWindowTitle(GeneralKR::Texto(borrar ? 7 : 6));
        cmdAceptar_->setText(GeneralKR::Texto(borrar ? 30 : 28));
        cmdCancelar_->setText(GeneralKR::Texto(20));
        lblDeclarantes_->setText(GeneralKR::Texto(31));
        lblCabecera_->setText(GeneralKR::Texto(1));
        QStringList cabeceras;
        for (int id : kTextosCabecera) cabeceras << GeneralKR::Texto(id);
        lista_->ponerTextos(cabeceras);
        // The hint may need another line in the other language.
        colocarControles();
    });
}

void frmKRListaDeclarantes::PresentaBotones() {
    GeneralKR::ConContexto("frmKRListaDeclarantes.PresentaBotones", [this] {
        // OK is usable only when there are rows; its picture shows delete or accept to match the
        // mode and is drawn disabled when the list is empty.
        const bool hay = lsvDeclarantes_->topLevelItemCount() > 0;
        const bool borrar = Borrando();
        cmdAceptar_->setEnabled(hay);
        FormKit::setPicture(picAceptar_, borrar ? FormKit::kPictureDelete : FormKit::kPictureAccept, hay);
    });
}

bool frmKRListaDeclarantes::Borrando() const {
    // Any mode other than Abrir counts as deleting.
    return GeneralKR::objListaDeclarantes().Modo() != listadeclarantes::Abrir;
}

// ---- commands --------------------------------------------------------------------------------------

void frmKRListaDeclarantes::cmdAceptar_Click() {
    GeneralKR::ConContexto("frmKRListaDeclarantes.cmdAceptar_Click", [this] {
        MousePointer::Reloj reloj;
        QTreeWidgetItem* fila = lsvDeclarantes_->currentItem();
        // With no current row, OK does nothing.
        if (!fila) return;
        cKRDeclarante& declarante = GeneralKR::objDeclarante();
        const int32_t clave = static_cast<int32_t>(GeneralKR::Val(fila->text(0)));
        if (!Borrando()) {
            // One that another copy of the program deleted is told; the list shows the rest.
            if (!declarante.AbrirExistente(clave, windowTitle())) {
                Recargar();
                lsvDeclarantes_->setFocus();
                return;
            }
            // The chooser unloads before the declarations window opens.
            Ventanas::Descargar(this);
            Ventanas::Abrir(QStringLiteral("MostrarDeclaracionesDelDeclarante"));
            return;
        }
        // CSDE is set first so that the checks and EliminarDeclarante act on the chosen declarant.
        declarante.CSDE = clave;
        const QString titulo = windowTitle();
        // Asked before the question and again by the delete itself: another copy of the program
        // may save a declaration or an establishment of the declarant while the question is open.
        const auto conHijos = [&] {
            GeneralKR::Mensaje(GeneralKR::Texto(55), titulo, true);
            lsvDeclarantes_->setFocus();
        };
        bool borrado = false;
        GeneralKR::SinPisarOtraCopia([&] {
            // A declarant with declarations or establishments is never deleted; the message is
            // shown and focus returns to the list.
            if (declarante.TieneDeclaraciones() || declarante.TieneEstablecimientos()) return conHijos();
            GeneralKR::intRespuesta = GeneralKR::Mensaje(GeneralKR::Texto(57) + fila->text(1), titulo, false);
            // Any answer other than 1 leaves the declarant in place.
            if (GeneralKR::intRespuesta != 1) return;
            if (!declarante.EliminarDeclarante()) return conHijos();
            borrado = true;
        });
        // The list reloads only after a deletion actually happened.
        if (borrado) GeneralKR::TrasGuardar([this] { Recargar(); });
    });
}

void frmKRListaDeclarantes::Recargar() {
    cKRListaDeclarantes& lista = GeneralKR::objListaDeclarantes();
    // The buffer is fetched again from the data, so rows that another copy of the program deleted
    // disappear.
    lista.vBufferDeclarantes(lista.ObtenerDeclarantes());
    // Turning sorting off lets the new rows go in without being re-sorted as each one is added;
    // RellenarLista sorts them afterwards.
    lsvDeclarantes_->setSortingEnabled(false);
    RellenarLista();
    PresentaBotones();
}

void frmKRListaDeclarantes::cmdCancelar_Click() {
    GeneralKR::ConContexto("frmKRListaDeclarantes.cmdCancelar_Click", [this] {
        MousePointer::Reloj reloj;
        cKRDeclarante& declarante = GeneralKR::objDeclarante();
        // Cancel leaves a blank declarant in Nuevo mode.
        declarante.Modo = declarante::Nuevo;
        declarante.InicializaDatos();
        Ventanas::Descargar(this);
    });
}

void frmKRListaDeclarantes::Ordenar(int16_t intColumna) {
    lista_->ordenar(intColumna);
    GeneralKR::SeleccionarPrimero(lsvDeclarantes_);
}

// ---- the list's events -------------------------------------------------------------------------------

void frmKRListaDeclarantes::MarcarSeleccionado() {
    if (QTreeWidgetItem* fila = lsvDeclarantes_->currentItem()) fila->setSelected(true);
}

void frmKRListaDeclarantes::lsvDeclarantes_Click() { PresentaBotones(); }

void frmKRListaDeclarantes::lsvDeclarantes_DblClick() { cmdAceptar_Click(); }

void frmKRListaDeclarantes::lsvDeclarantes_KeyPress(int keyAscii) {
    // Space selects the current row, which Enter requires: Enter opens or deletes only a current
    // row that is also selected.
    if (keyAscii == ' ') {
        MarcarSeleccionado();
        PresentaBotones();
    } else if (keyAscii == '\r') {
        QTreeWidgetItem* fila = lsvDeclarantes_->currentItem();
        if (fila && fila->isSelected()) cmdAceptar_Click();
    }
}

void frmKRListaDeclarantes::lsvDeclarantes_KeyUp(int keyCode) {
    switch (keyCode) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        MarcarSeleccionado();
        PresentaBotones();
        break;
    default:
        break;
    }
}

bool frmKRListaDeclarantes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lsvDeclarantes_) {
        if (event->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<QKeyEvent*>(event);
            // Enter and Space are consumed, so the tree's own handling of those keys does not run.
            const bool intro = GeneralKR::EsIntro(tecla);
            const bool espacio = tecla->key() == Qt::Key_Space && tecla->modifiers() == Qt::NoModifier;
            if (intro || espacio) {
                Manejadores::Ejecutar(*this, "lsvDeclarantes_KeyPress",
                                      [this, intro] { lsvDeclarantes_KeyPress(intro ? '\r' : ' '); });
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            const int codigo = static_cast<QKeyEvent*>(event)->key();
            Manejadores::Ejecutar(*this, "lsvDeclarantes_KeyUp", [this, codigo] { lsvDeclarantes_KeyUp(codigo); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- activation and unloading ------------------------------------------------------------------------

void frmKRListaDeclarantes::Activar() {
    // Once unloading has begun, activation no longer disables the menu.
    if (!descargado_)
        Manejadores::Ejecutar(*this, "Form_Activate", [] { GeneralKR::Deshabilitar_menu(); });
}

bool frmKRListaDeclarantes::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) Activar();
    return QWidget::event(event);
}

void frmKRListaDeclarantes::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // These steps run on the first show only: the child window is prepared with Activar as its
    // callback, placed at 0,0 and given the list as focus.
    if (colocado_) return;
    colocado_ = true;
    Ventanas::PrepararHija(this, [this] { Activar(); });
    Manejadores::Ejecutar(*this, "Form_Load", [this] { GeneralKR::PosicionaFormulario(this, 0, 0); });
    lsvDeclarantes_->setFocus();
    Activar();
}

// Unloading the chooser, however it is closed, switches the main window's commands on again.
void frmKRListaDeclarantes::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Like the editor, the unload runs once, restoring the pointer and enabling the menu.
    if (descargado_) return;
    descargado_ = true;
    MousePointer::setDefault();
    Manejadores::Ejecutar(*this, "Form_Unload", [] { GeneralKR::Habilitar_menu(); });
}
