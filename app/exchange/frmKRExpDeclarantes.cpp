/*
 * The chooser shows every declarant in the left list and the chosen ones in the right list.
 * Form_Load fills the left list from objListaDeclarantes. A single move inserts a copy of the row
 * at its NIF place and deletes the original. Moving all refills the target list from the server,
 * which empties the other list. Aceptar writes the chosen keys, in display order, into
 * vBufferDtes. It then sets exportando_, so unloading leaves the main menu disabled, and opens
 * frmKRFicheroAExportar.
 */
#include "frmKRExpDeclarantes.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "exchange/ControlesIntercambio.h"
#include "exchange/cKRExportaciones.h"
#include "exchange/frmKRFicheroAExportar.h"
#include "records/cKRListaDeclarantes.h"
#include "common/Conversions.h"
#include "common/FormHelpers.h"
#include "common/Images.h"
#include "common/ListViews.h"
#include "common/StringTable.h"
#include "common/FormKit.h"
#include "toolkit/ListaConCabeceras.h"
#include "common/Manejadores.h"
#include "common/MousePointer.h"
#include "toolkit/Ventanas.h"

namespace {

// The hidden key, the NIF and the name (twips).
const std::vector<int32_t> kAnchos = {0, 1800, 4000};
// The NIF column is the one that sorting and ordered insertion use; column 0 holds the declarant
// key at width 0.
constexpr int16_t kColumnaNif = 1;

// Layout sizes, in pixels as setGeometry takes them.
constexpr int kMargen = 8;
constexpr int kAltoLista = 260;
constexpr int kAnchoFlecha = 40;
constexpr int kAltoBoton = 30;

// A current row that is not selected does not count. This lets Mover and RellenarLista leave a
// current item while keeping the Uno buttons off.
bool conSeleccion(const QTreeWidget* lista) {
    const QTreeWidgetItem* actual = lista->currentItem();
    return actual && actual->isSelected();
}

}  // namespace

frmKRExpDeclarantes::frmKRExpDeclarantes() : VentanaIntercambio("frmKRExpDeclarantes") {
    crearControles();
    Manejadores::Ejecutar(*this, "Form_Load", [this] {
        AnadirCaptions();
        InicializarLista();
        RellenarLista(lsvDeclarantes_);
    });
    ActualizarBotones();  // as the lists stand, even when they could not be filled
}

void frmKRExpDeclarantes::crearControles() {
    lblDecExis_ = FormKit::label(this, "lblDecExis");
    lblDecAExp_ = FormKit::label(this, "lblDecAExp");
    // Sorted by NIF only: the title labels are named after the list and show no sort marker.
    existentes_ = new ListaConCabeceras(this, "lsvDeclarantes", kAnchos, {"lblNumero", "lblNombre"});
    elegidos_ = new ListaConCabeceras(this, "lsvDeclarantesExp", kAnchos, {"lblNumeroExp", "lblNombreExp"});
    // The bare tree widgets serve the handlers; the ListaConCabeceras objects keep the title
    // labels and the placing.
    lsvDeclarantes_ = existentes_->lista();
    lsvDeclarantesExp_ = elegidos_->lista();
    cmdUnoF_ = FormKit::commandButton(this, "cmdUnoF", QStringLiteral(">"));
    cmdTodosF_ = FormKit::commandButton(this, "cmdTodosF", QStringLiteral(">>"));
    cmdUnoB_ = FormKit::commandButton(this, "cmdUnoB", QStringLiteral("<"));
    cmdTodosB_ = FormKit::commandButton(this, "cmdTodosB", QStringLiteral("<<"));
    cmdAceptar_ = FormKit::commandButton(this, "cmdAceptar");
    cmdCancelar_ = FormKit::commandButton(this, "cmdCancelar");
    picAceptar_ = FormKit::pictureOnButton(cmdAceptar_, "picAceptar");
    // Only Aceptar's picture is kept, because ActualizarBotones switches its enabled look.
    FormKit::pictureOnButton(cmdCancelar_, "picCancelar", Imagen(QStringLiteral("buttons/cerrar")));

    Manejadores::AlPulsar(cmdUnoF_, this, "cmdUnoF_Click", [this] { cmdUnoF_Click(); });
    Manejadores::AlPulsar(cmdTodosF_, this, "cmdTodosF_Click", [this] { cmdTodosF_Click(); });
    Manejadores::AlPulsar(cmdUnoB_, this, "cmdUnoB_Click", [this] { cmdUnoB_Click(); });
    Manejadores::AlPulsar(cmdTodosB_, this, "cmdTodosB_Click", [this] { cmdTodosB_Click(); });
    Manejadores::AlPulsar(cmdAceptar_, this, "cmdAceptar_Click", [this] { cmdAceptar_Click(); });
    Manejadores::AlPulsar(cmdCancelar_, this, "cmdCancelar_Click", [this] { cmdCancelar_Click(); });

    // A click selects (the Uno button follows it); a double click or Enter moves the row.
    const auto eventos = [this](QTreeWidget* l, const char* click, const char* dblClick, QPushButton* uno,
                                std::function<void()> mover) {
        Manejadores::Conectar(l, &QTreeWidget::itemClicked, this, click,
                              [l, uno] { uno->setEnabled(l->topLevelItemCount() > 0 && conSeleccion(l)); });
        Manejadores::Conectar(l, &QTreeWidget::itemDoubleClicked, this, dblClick, [l, mover] {
            if (l->topLevelItemCount() > 0) mover();
        });
        // The filter sends Enter pressed in a list to eventFilter.
        l->installEventFilter(this);
    };
    eventos(lsvDeclarantes_, "lsvDeclarantes_Click", "lsvDeclarantes_DblClick", cmdUnoF_, [this] { cmdUnoF_Click(); });
    eventos(lsvDeclarantesExp_, "lsvDeclarantesExp_Click", "lsvDeclarantesExp_DblClick", cmdUnoB_,
            [this] { cmdUnoB_Click(); });
}

// The two lists side by side, the move buttons between them, Aceptar and Cancelar below.
void frmKRExpDeclarantes::colocarControles() {
    // Both lists take their widths from kAnchos, so the left list's width also serves the right
    // list.
    const int anchoLista = existentes_->ancho();
    int y = kMargen;
    lblDecExis_->setGeometry(kMargen, y, anchoLista, lblDecExis_->sizeHint().height());
    // With a list width of 400, the right list starts at 8 + 400 + 16 + 40 = 464 and the arrows at
    // 416. That leaves 8 pixels on each side of the arrow column.
    const int xElegidos = kMargen + anchoLista + 2 * kMargen + kAnchoFlecha;
    lblDecAExp_->setGeometry(xElegidos, y, anchoLista, lblDecAExp_->sizeHint().height());
    y += lblDecExis_->height() + 4;
    existentes_->colocar(kMargen, y, kAltoLista);
    // The bottom edge that colocar returns for the right list sets the row of Aceptar and
    // Cancelar.
    const int abajo = elegidos_->colocar(xElegidos, y, kAltoLista);
    // The name labels reach the lists' right edges.
    for (ListaConCabeceras* l : {existentes_, elegidos_})
        l->cabecera(2)->resize(l->lista()->x() + l->ancho() - l->cabecera(2)->x(), l->cabecera(2)->height());
    const int xFlechas = kMargen + anchoLista + kMargen;
    // The arrows start 40 below the list tops, one every kAltoBoton + 8 = 38 pixels.
    int yFlecha = y + 40;
    for (QPushButton* b : {cmdUnoF_, cmdTodosF_, cmdUnoB_, cmdTodosB_}) {
        b->setGeometry(xFlechas, yFlecha, kAnchoFlecha, kAltoBoton);
        yFlecha += kAltoBoton + 8;
    }
    const int derecha = xElegidos + anchoLista;
    const int yBotones = abajo + 10;
    Intercambio::ColocarAceptarCancelar(cmdAceptar_, cmdCancelar_, derecha, yBotones);
    // The window takes a fixed size that ends one margin past the right list and past the button
    // row.
    setFixedSize(derecha + kMargen, yBotones + kAltoBoton + kMargen);
}

void frmKRExpDeclarantes::AnadirCaptions() {
    GeneralKR::ConContexto("frmKRExpDeclarantes.AnadirCaptions", [this] {
        setWindowTitle(GeneralKR::Texto(15));
        lblDecExis_->setText(GeneralKR::Texto(31));
        lblDecAExp_->setText(GeneralKR::Texto(157));
        cmdAceptar_->setText(GeneralKR::Texto(28));
        cmdCancelar_->setText(GeneralKR::Texto(29));
    });
}

void frmKRExpDeclarantes::InicializarLista() {
    GeneralKR::ConContexto("frmKRExpDeclarantes.InicializarLista", [this] {
        lsvDeclarantes_->clear();
        lsvDeclarantesExp_->clear();
        // Column 0 is the hidden key column that cmdAceptar_Click reads.
        const QStringList columnas{QStringLiteral("Clave"), GeneralKR::Texto(35), GeneralKR::Texto(36)};
        for (ListaConCabeceras* l : {existentes_, elegidos_}) {
            l->lista()->setHeaderLabels(columnas);
            l->cabecera(1)->setText(QLatin1Char(' ') + GeneralKR::Texto(59));
            l->cabecera(2)->setText(GeneralKR::Texto(60));
        }
        // Placing comes after AnadirCaptions, so the labels' sizeHint already reflects their
        // texts.
        colocarControles();
    });
}

void frmKRExpDeclarantes::RellenarLista(QTreeWidget* lista) {
    GeneralKR::ConContexto("frmKRExpDeclarantes.RellenarLista", [this, lista] {
        // Both lists are emptied, whichever list is filled. This is how MoverTodos takes every row
        // out of the other list.
        lsvDeclarantes_->clear();
        lsvDeclarantesExp_->clear();
        lista->setSortingEnabled(false);
        const dispatch::Variant tabla = GeneralKR::objListaDeclarantes().ObtenerDeclarantes();
        // When the server gives no array, both lists stay empty.
        if (!tabla.isArray()) return;
        const dispatch::VariantArray& filas = tabla.array();
        // The table has a field in the first index (0 key, 1 NIF, 2 name) and a declarant in the
        // second, read from 1 to ubound(2).
        for (int32_t fila = 1; fila <= filas.ubound(2); ++fila) {
            QTreeWidgetItem* item = ListViews::Add(lista, QString(), QString::number(filas.at(0, fila).toLong()));
            item->setText(1, GeneralKR::Recortar(toQString(filas.at(1, fila))));
            item->setText(2, GeneralKR::Recortar(toQString(filas.at(2, fila))));
        }
        // Nothing is left selected, so the Uno buttons stay off until a click, Form_Activate or
        // Mover selects a row.
        lista->clearSelection();
    });
}

void frmKRExpDeclarantes::ActualizarBotones() {
    const bool hayExistentes = lsvDeclarantes_->topLevelItemCount() > 0;
    cmdUnoF_->setEnabled(hayExistentes && conSeleccion(lsvDeclarantes_));
    cmdTodosF_->setEnabled(hayExistentes);
    const bool hayElegidos = lsvDeclarantesExp_->topLevelItemCount() > 0;
    cmdUnoB_->setEnabled(hayElegidos && conSeleccion(lsvDeclarantesExp_));
    cmdTodosB_->setEnabled(hayElegidos);
    // Aceptar and its picture are on only while at least one declarant is chosen.
    cmdAceptar_->setEnabled(hayElegidos);
    FormKit::setPicture(picAceptar_, FormKit::kPictureAccept, hayElegidos);
}

void frmKRExpDeclarantes::OrdenarPorNif(QTreeWidget* lista) { GeneralKR::OrdenarLista(lista, kColumnaNif, nullptr, nullptr); }

void frmKRExpDeclarantes::Mover(QTreeWidget* origen, QTreeWidget* destino, bool reseleccionar) {
    MousePointer::Reloj reloj;
    // Sorting is switched off before any other step, even when nothing is selected, so the widget
    // does not reorder the rows that InsertarEnOrden places.
    destino->setSortingEnabled(false);
    if (!conSeleccion(origen)) return;
    QTreeWidgetItem* movido = origen->currentItem();
    // Both lists are in NIF order: the row goes straight to its place, the others stay where they are.
    QTreeWidgetItem* copia = ListViews::Nuevo(QString(), {movido->text(0), movido->text(1), movido->text(2)});
    ListViews::InsertarEnOrden(destino, copia, kColumnaNif);
    ListViews::Select(destino, copia, true);
    // Select makes the copy the current item; clearing the selection afterwards keeps the
    // destination's Uno button off.
    destino->clearSelection();
    // The position is taken before the removal, so the row that moves up into it gets selected.
    // Moving index 2 of 5 selects the new index 2; moving index 4 of 5 selects min(4, 3) = 3.
    const int posicion = origen->indexOfTopLevelItem(movido);
    // takeTopLevelItem only detaches the row; delete frees it.
    delete origen->takeTopLevelItem(posicion);
    if (reseleccionar && origen->topLevelItemCount() > 0)
        ListViews::Select(origen, origen->topLevelItem(std::min(posicion, origen->topLevelItemCount() - 1)), true);
    (reseleccionar ? origen : destino)->setFocus();
    ActualizarBotones();
}

void frmKRExpDeclarantes::cmdUnoF_Click() { Mover(lsvDeclarantes_, lsvDeclarantesExp_, true); }
void frmKRExpDeclarantes::cmdUnoB_Click() { Mover(lsvDeclarantesExp_, lsvDeclarantes_, false); }

void frmKRExpDeclarantes::MoverTodos(QTreeWidget* destino) {
    MousePointer::Reloj reloj;
    // The destination gets every declarant from the server and the other list ends empty; sorting
    // by NIF then lets single moves insert in order.
    RellenarLista(destino);
    OrdenarPorNif(destino);
    ActualizarBotones();
}

void frmKRExpDeclarantes::cmdTodosF_Click() { MoverTodos(lsvDeclarantesExp_); }
void frmKRExpDeclarantes::cmdTodosB_Click() { MoverTodos(lsvDeclarantes_); }

void frmKRExpDeclarantes::cmdAceptar_Click() {
    MousePointer::Reloj reloj;
    const int n = lsvDeclarantesExp_->topLevelItemCount();
    // Nothing is handed on from an empty list.
    if (n == 0) return;
    dispatch::VariantArray claves(0, n - 1);
    for (int i = 0; i < n; ++i)
        claves.at(i) = static_cast<int32_t>(GeneralKR::Val(lsvDeclarantesExp_->topLevelItem(i)->text(0)));
    GeneralKR::objExportaciones().vBufferDtes = std::move(claves);
    // This is set before Descargar, whose Form_Unload would otherwise give the main menu back
    // while the file window is opening.
    exportando_ = true;
    Ventanas::Descargar(this);
    Ventanas::MostrarHija(new frmKRFicheroAExportar);
}

void frmKRExpDeclarantes::cmdCancelar_Click() {
    MousePointer::Reloj reloj;
    Ventanas::Descargar(this);
}

void frmKRExpDeclarantes::Form_Activate() {
    // On every activation the first existing row is selected and the > button follows it; the
    // other buttons keep their state.
    if (lsvDeclarantes_->topLevelItemCount() > 0) ListViews::Select(lsvDeclarantes_, lsvDeclarantes_->topLevelItem(0), true);
    GeneralKR::Deshabilitar_menu();
    cmdUnoF_->setEnabled(conSeleccion(lsvDeclarantes_));
}

// Closed in any way but by Aceptar, the main window's commands come back.
void frmKRExpDeclarantes::Form_Unload() {
    if (!exportando_) GeneralKR::Habilitar_menu();
}

bool frmKRExpDeclarantes::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            if (watched == lsvDeclarantes_)
                Manejadores::Ejecutar(*this, "lsvDeclarantes_KeyPress", [this] { cmdUnoF_Click(); });
            if (watched == lsvDeclarantesExp_)
                Manejadores::Ejecutar(*this, "lsvDeclarantesExp_KeyPress", [this] { cmdUnoB_Click(); });
            // Return or Enter in a list moves its current row like a double click does, and the
            // key goes no further.
            return true;
        }
    }
    // All other events take the frame's normal path.
    return VentanaIntercambio::eventFilter(watched, event);
}
