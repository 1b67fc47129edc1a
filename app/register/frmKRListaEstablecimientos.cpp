/*
 * The establishment list window: it builds its controls, fills the tree from objEstablecimientos()
 * and sends its four buttons, a double click and Enter to adding, opening or deleting an
 * establishment. The constructor runs Form_Load and keeps its result in cargada_, which
 * AbrirListaEstablecimientos checks before showing the window. Form_Load sets the captions, the
 * header titles and the layout, then fills the list. Activation, on the first show and later
 * through Ventanas::PrepararHija, refreshes the buttons. Leaving sets porComando_, either through
 * salir() or in closeEvent, so closeEvent does not also open the declarations list after a command
 * has opened the next window.
 */
#include "frmKRListaEstablecimientos.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

#include "records/cKRDeclarante.h"
#include "records/cKREstablecimientos.h"
#include "VentanasRegistro.h"
#include "frmKREstablecimiento.h"
#include "common/DataServer.h"
#include "common/KeyFilters.h"
#include "common/FormHelpers.h"
#include "common/GeneralKR.h"
#include "common/Images.h"
#include "common/StringTable.h"
#include "common/frmKRMsgBox.h"
#include "common/FormKit.h"
#include "toolkit/ListaConCabeceras.h"
#include "common/Manejadores.h"
#include "common/MousePointer.h"
#include "toolkit/Ventanas.h"

namespace {

using GeneralKR::objEstablecimientos;

// The list's columns: the hidden key, CIM, address, province and municipality (widths in twips),
// with the ids of their texts and the names of the labels above them.
constexpr int kColumnas = 5;
// Column 0 has width 0, which hides the key column; the others are in twips.
constexpr int32_t kAnchos[kColumnas] = {0, 1170, 2980, 1275, 2340};
// A zero id gives the column an empty title (see InicializarLista); only the hidden key column has
// one.
constexpr int kTitulos[kColumnas] = {0, 19, 9, 70, 72};
// Both tables are indexed by column minus one, because column 0 has no label above it.
constexpr const char* kEtiquetas[kColumnas - 1] = {"lblCIM", "lblDomicilio", "lblProvincia", "lblMunicipio"};
constexpr int kTextosEtiquetas[kColumnas - 1] = {19, 9, 69, 71};

// Index into kAnchos of the column that colocarControles widens.
constexpr int kColumnaDomicilio = 2;

constexpr int kMargen = 8;
constexpr int kEntreBotones = 6;
constexpr int kAltoLista = 240;
constexpr int kAltoBoton = 30;

}  // namespace

frmKRListaEstablecimientos::frmKRListaEstablecimientos(QWidget* parent) : QWidget(parent) {
    FormKit::setUpWindow(this, "frmKRListaEstablecimientos");
    // The window is destroyed when it closes, so each Mostrar/Abrir call builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    crearControles();
    // Form_Load runs during construction, and what Manejadores::Ejecutar returns is kept as
    // cargada_.
    cargada_ = Manejadores::Ejecutar(*this, "Form_Load", [this] { Form_Load(); });
}

// ---- controls -----------------------------------------------------------------------------------

void frmKRListaEstablecimientos::crearControles() {
    using FormKit::label;
    FormKit::boldLabel(this, "lblDatosDte");
    for (const char* nombre : {"lblNIF", "lblDNI", "lblDeclarante", "lblDec"}) label(this, nombre);

    // The strip behind the header labels, in their colour and without a frame of its own: over
    // the scroll bar it shows as the end of the header row.
    shpColumn_ = FormKit::named<QFrame>(this, "shpColumn");
    shpColumn_->setFrameStyle(QFrame::NoFrame);
    shpColumn_->setAutoFillBackground(true);
    shpColumn_->setBackgroundRole(QPalette::Button);
    lista_ = new ListaConCabeceras(this, "lsvEstablecimientos", {std::begin(kAnchos), std::end(kAnchos)},
                                   {std::begin(kEtiquetas), std::end(kEtiquetas)});
    lsvEstablecimientos_ = lista_->lista();
    // With the filter, Enter on the list reaches eventFilter before the tree handles it.
    lsvEstablecimientos_->installEventFilter(this);

    cmdNuevo_ = FormKit::commandButton(this, "cmdNuevo");
    cmdDatos_ = FormKit::commandButton(this, "cmdDatos");
    cmdEliminar_ = FormKit::commandButton(this, "cmdEliminar");
    cmdCerrarLista_ = FormKit::commandButton(this, "cmdCerrarLista");
    FormKit::pictureOnButton(cmdNuevo_, "picNuevo", Imagen(QStringLiteral("buttons/nuevo")));
    // The Datos and Eliminar pictures are kept because PresentaBotones changes them along with
    // their buttons.
    picDatos_ = FormKit::pictureOnButton(cmdDatos_, "picDatos");
    picEliminar_ = FormKit::pictureOnButton(cmdEliminar_, "picEliminar");
    FormKit::pictureOnButton(cmdCerrarLista_, "picCerrar", Imagen(QStringLiteral("buttons/cerrar")));

    Manejadores::AlPulsar(this, {{cmdNuevo_, "cmdNuevo_Click", &frmKRListaEstablecimientos::cmdNuevo_Click},
                                 {cmdDatos_, "cmdDatos_Click", &frmKRListaEstablecimientos::cmdDatos_Click},
                                 {cmdEliminar_, "cmdEliminar_Click", &frmKRListaEstablecimientos::cmdEliminar_Click},
                                 {cmdCerrarLista_, "cmdCerrarLista_Click",
                                  &frmKRListaEstablecimientos::cmdCerrarLista_Click}});
    // A double click does the same as the Datos button.
    Manejadores::Conectar(lsvEstablecimientos_, &QTreeWidget::itemDoubleClicked, this,
                          "lsvEstablecimientos_DblClick", [this] { cmdDatos_Click(); });
}

// The declarant's data at the top, the labels over the list's columns, and the four buttons
// under the list. When the buttons' row is wider than the list, the room left beside the list
// goes to the address column, so an address is not cut short while the window has room for it.
void frmKRListaEstablecimientos::colocarControles() {
    // Width of the button row: Close plus each other button and its gap. With widths of 90 for
    // Close and 80, 80 and 90 for the others, fila = 90 + 86 + 86 + 96 = 358. A list 300 wide then
    // gains 58 in its address column.
    int fila = cmdCerrarLista_->sizeHint().width();
    for (QPushButton* boton : {cmdNuevo_, cmdDatos_, cmdEliminar_}) fila += boton->sizeHint().width() + kEntreBotones;
    if (fila > lista_->ancho()) lista_->ensanchar(kColumnaDomicilio, fila - lista_->ancho());
    const int ancho = lista_->ancho();
    int y = kMargen;
    auto poner = [this](const char* nombre, int x, int top, int w) {
        QLabel* l = GeneralKR::Control<QLabel>(*this, nombre);
        l->setGeometry(x, top, w, l->sizeHint().height());
        return l->height();
    };
    y += poner("lblDatosDte", kMargen, y, ancho) + 4;
    // The width of the caption column that sits beside the declarant's NIF and name.
    const int etiqueta = FormKit::twips(1170);
    poner("lblNIF", kMargen, y, etiqueta);
    y += poner("lblDNI", kMargen + etiqueta, y, ancho - etiqueta) + 2;
    poner("lblDeclarante", kMargen, y, etiqueta);
    y += poner("lblDec", kMargen + etiqueta, y, ancho - etiqueta) + 10;

    // colocar returns the list's bottom edge, and the buttons go 10 below it.
    const int abajo = lista_->colocar(kMargen, y, kAltoLista);
    // The strip matches the header height and is lowered so the labels stay on top of it.
    shpColumn_->setGeometry(kMargen, y, ancho, lista_->cabecera(1)->height());
    shpColumn_->lower();
    y = abajo + 10;

    int x = kMargen;
    for (QPushButton* boton : {cmdNuevo_, cmdDatos_, cmdEliminar_}) {
        boton->setGeometry(x, y, boton->sizeHint().width(), kAltoBoton);
        x += boton->width() + kEntreBotones;
    }
    const int cerrar = cmdCerrarLista_->sizeHint().width();
    // Close is aligned to the list's right edge but never placed left of the last button. In the
    // example above, x = 8 + 272 = 280, and 8 + 358 − 90 = 276, so Close starts at 280.
    cmdCerrarLista_->setGeometry(std::max(x, kMargen + ancho - cerrar), y, cerrar, kAltoBoton);
    // The fixed width covers whichever reaches further, the list or Close.
    setFixedSize(std::max(kMargen + ancho, cmdCerrarLista_->x() + cerrar) + kMargen, y + kAltoBoton + kMargen);
}

// ---- loading and activation -----------------------------------------------------------------------

void frmKRListaEstablecimientos::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show registers the activation callback and activates the window directly.
    if (mostrada_) return;
    mostrada_ = true;
    Ventanas::PrepararHija(this, [this] { Form_Activate(); });
    Form_Activate();
}

void frmKRListaEstablecimientos::Form_Activate() {
    Manejadores::Ejecutar(*this, "Form_Activate", [this] {
        GeneralKR::ConContexto("frmKRListaEstablecimientos.Form_Activate", [this] { PresentaBotones(); });
    });
}

void frmKRListaEstablecimientos::Form_Load() {
    AnadirCaptions();
    InicializarLista();
    // Filling comes last, after colocarControles has set the column widths.
    RellenarEstablecimientos();
}

void frmKRListaEstablecimientos::AnadirCaptions() {
    GeneralKR::ConContexto("frmKRListaEstablecimientos.AnadirCaptions", [this] {
        using GeneralKR::Texto;
        setWindowTitle(Texto(10));
        VentanasRegistro::DatosDeclarante(*this, "lblDeclarante", "lblDNI", "lblDec");
        for (int c = 1; c < kColumnas; ++c) {
            lista_->cabecera(c)->setText(Texto(kTextosEtiquetas[c - 1]));
            lista_->cabecera(c)->setIndent(3);
        }
        cmdCerrarLista_->setText(Texto(20));
        cmdNuevo_->setText(Texto(97));
        cmdDatos_->setText(Texto(98));
        cmdEliminar_->setText(Texto(99));
    });
}

void frmKRListaEstablecimientos::InicializarLista() {
    GeneralKR::ConContexto("frmKRListaEstablecimientos.InicializarLista", [this] {
        QStringList titulos;
        for (int c = 0; c < kColumnas; ++c)
            titulos << (kTitulos[c] ? GeneralKR::Recortar(GeneralKR::Texto(kTitulos[c])) : QString());
        lsvEstablecimientos_->setHeaderLabels(titulos);
        colocarControles();
    });
}

void frmKRListaEstablecimientos::RellenarEstablecimientos() {
    GeneralKR::ConContexto("frmKRListaEstablecimientos.RellenarEstablecimientos", [this] {
        lsvEstablecimientos_->clear();
        cKREstablecimientos& est = objEstablecimientos();
        est.RellenarEstablecimientos();
        // The fill also selects the row of SelCSES, as described in the header.
        VentanasRegistro::RellenarEstablecimientos(lsvEstablecimientos_, est.BufferEstablecimientos, est.SelCSES);
    });
}

void frmKRListaEstablecimientos::PresentaBotones() {
    VentanasRegistro::PresentaBotones(lsvEstablecimientos_, cmdDatos_, cmdEliminar_, picDatos_, picEliminar_);
}

// ---- commands -----------------------------------------------------------------------------------

void frmKRListaEstablecimientos::cmdNuevo_Click() {
    // The edit is prepared before salir() unloads this window, and the editor is shown afterwards.
    objEstablecimientos().PrepararEdicion(establecimiento::DesdeLista, 0);
    salir();
    MostrarEditorEstablecimiento();
}

void frmKRListaEstablecimientos::cmdDatos_Click() {
    // Of the two callbacks, the first unloads this window and the second refills the list and
    // refreshes the buttons.
    VentanasRegistro::EditarEstablecimiento(*this, lsvEstablecimientos_, establecimiento::DesdeLista, [this] { salir(); },
                                            [this] {
                                                RellenarEstablecimientos();
                                                PresentaBotones();
                                            });
}

void frmKRListaEstablecimientos::cmdEliminar_Click() {
    MousePointer::Reloj reloj;
    const int32_t clave = VentanasRegistro::ClaveActual(lsvEstablecimientos_);
    // A key of 0 ends the command without any message.
    if (clave == 0) return;
    cKREstablecimientos& est = objEstablecimientos();
    using GeneralKR::Texto;
    // Asked before the question and again by the delete itself: another copy of the program may
    // save a line of the establishment while the question is open.
    const auto conAnexos = [this] {
        GeneralKR::Mensaje(Texto(58), Texto(88), true);
        lsvEstablecimientos_->setFocus();
    };
    bool borrado = false;
    // The annex check, the question and the delete all run inside this one call.
    GeneralKR::SinPisarOtraCopia([&] {
        if (!est.EstablecimientosSinAnexos(clave)) return conAnexos();
        GeneralKR::intRespuesta = GeneralKR::Mensaje(Texto(193), windowTitle(), false);
        // Any answer other than 1 cancels, and focus returns to the list.
        if (GeneralKR::intRespuesta != 1) return lsvEstablecimientos_->setFocus();
        // A failed delete gets the same annex message as the check before the question.
        if (!est.EliminarEstablecimiento(clave)) return conAnexos();
        borrado = true;
    });
    // Nothing is refilled when the user cancelled or the delete did not happen.
    if (!borrado) return;
    // Clearing SelCSES makes the refill select the last row, because the deleted key no longer has
    // one.
    est.SelCSES = 0;
    // The list is refilled and the buttons refreshed through GeneralKR::TrasGuardar.
    GeneralKR::TrasGuardar([this] {
        RellenarEstablecimientos();
        PresentaBotones();
    });
}

void frmKRListaEstablecimientos::cmdCerrarLista_Click() {
    salir();
    VolverADeclaraciones();
}

void frmKRListaEstablecimientos::VolverADeclaraciones() {
    Ventanas::Abrir(QStringLiteral("MostrarListaDeclaraciones"));  // its declaration reselected
}

void frmKRListaEstablecimientos::salir() {
    // The flag is set before unloading, so the closeEvent that follows does not also open the
    // declarations list; the command shows the next window itself.
    porComando_ = true;
    Ventanas::Descargar(this);
}

// Closed other than by its commands (its close box, Ctrl+F4), the list goes back to the
// declarations list as Close does, so the open declarant always has a window.
void frmKRListaEstablecimientos::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (porComando_) return;
    porComando_ = true;
    // The return to the declarations list goes through Ventanas::Volver.
    Manejadores::Ejecutar(*this, "Form_Unload", [] { Ventanas::Volver(VolverADeclaraciones); });
}

// Enter opens the current row when it is selected.
bool frmKRListaEstablecimientos::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lsvEstablecimientos_ && event->type() == QEvent::KeyPress &&
        GeneralKR::EsIntro(static_cast<QKeyEvent*>(event))) {
        Manejadores::Ejecutar(*this, "lsvEstablecimientos_KeyPress", [this] {
            const QTreeWidgetItem* fila = lsvEstablecimientos_->currentItem();
            if (fila && fila->isSelected()) cmdDatos_Click();
        });
        // Enter is consumed even when no row is selected, so the tree never receives it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Shows the window even when its load failed; AbrirListaEstablecimientos is the checked form.
void MostrarListaEstablecimientos() { Ventanas::MostrarHija(new frmKRListaEstablecimientos); }

bool AbrirListaEstablecimientos() {
    // The unique_ptr deletes the window when its load failed, so no list is left behind.
    auto lista = std::make_unique<frmKRListaEstablecimientos>();
    if (!lista->cargada()) return false;
    Ventanas::MostrarHija(lista.release());
    return true;
}
