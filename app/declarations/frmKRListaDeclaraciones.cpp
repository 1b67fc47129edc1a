/*
 * Lists the declarant's stored declarations, with the declarant's heading, seven commands at the
 * right and a panel for starting a new declaration. Only one window is registered at a time
 * (`instancia`); MostrarListaDeclaraciones brings it forward or makes a new one. bNuevaDeclaracion
 * picks one of HabilitarControles' two modes: the list with its commands, or the panel with its
 * year box, quarter drop list and accept and cancel pictures. The list reads from the shared
 * objListaDeclaraciones model, and the panel reads from objNuevaDec. Commands that hand over to
 * another window leave through salir(), so closeEvent keeps the declarant open, and every unload
 * stores the current row's key in SelCSDC for the next list.
 */
#include "frmKRListaDeclaraciones.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

#include "register/frmKRListaEstablecimientos.h"
#include "declarations/frmKRDeclaracion.h"
#include "records/cKRDeclaraciones.h"
#include "records/cKRListaDeclaraciones.h"
#include "records/cKRNuevaDec.h"
#include "records/cKRImprimir.h"
#include "register/VentanasRegistro.h"
#include "records/cKRDeclarante.h"
#include "register/frmKRDeclarante.h"
#include "common/DataServer.h"
#include "common/FormHelpers.h"
#include "common/GeneralKR.h"
#include "common/Images.h"
#include "common/Importes.h"
#include "common/KeyFilters.h"
#include "common/ListViews.h"
#include "common/StringTable.h"
#include "common/frmKRMsgBox.h"
#include "common/FormKit.h"
#include "toolkit/ListaConCabeceras.h"
#include "common/Manejadores.h"
#include "common/MousePointer.h"
#include "toolkit/Ventanas.h"

namespace {

// The window being shown, if any. The constructor sets it, and the destructor and closeEvent clear
// it, so cargada() gives null once unloading has begun.
frmKRListaDeclaraciones* instancia = nullptr;

// The list's columns: the hidden key, year, quarter and amount (widths in twips).
enum Columna { kClave, kEjercicio, kPeriodo, kCuota };
// Indexed by the Columna values, so the order of widths must follow the enum.
const std::vector<int32_t> kAnchos = {0, 2000, 2240, 2345};

// Pictures of the quarter button (ilsMDI32): at rest and while the quarter box has the focus.
constexpr int kDesplegable = 4, kDesplegableFoco = 5;

// Layout sizes in pixels, used by the colocar methods.
constexpr int kMargen = 8;
constexpr int kAltoLista = 250;
constexpr int kAltoBoton = 30;
constexpr int kSeparacionBotones = 6;
constexpr int kAnchoMinimoBoton = 130;
constexpr int kAltoCaja = 24;
// One row per quarter. With rows of 20 pixels, altoPeriodos gives 4 * 20 + 4 = 84 pixels.
constexpr int kFilasPeriodos = 4;


// The height of the quarter list that shows its four quarters in rows of `altoFila` pixels.
int altoPeriodos(int altoFila) { return kFilasPeriodos * altoFila + 4; }

// The key is read back from the hidden column's text. QString::toInt gives 0 when the text is not
// a number.
int32_t claveDe(const QTreeWidgetItem* fila) { return fila->text(kClave).toInt(); }

// A plain box frame drawn over other controls. Mouse events pass through it to the controls
// beneath, so the frame never takes their clicks.
QFrame* forma(QWidget* ventana, const char* nombre) {
    auto* shape = FormKit::named<QFrame>(ventana, nombre);
    shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    shape->setAttribute(Qt::WA_TransparentForMouseEvents);
    return shape;
}

}  // namespace

// The window deletes itself when closed. It registers itself before building its controls, and
// Form_Load runs last, once every control and connection exists.
frmKRListaDeclaraciones::frmKRListaDeclaraciones(QWidget* parent) : QWidget(parent) {
    FormKit::setUpWindow(this, "frmKRListaDeclaraciones");
    setAttribute(Qt::WA_DeleteOnClose);
    instancia = this;
    crearControles();
    conectar();
    Manejadores::Ejecutar(*this, "Form_Load", [this] { Form_Load(); });
}

frmKRListaDeclaraciones::~frmKRListaDeclaraciones() {
    // Cleared only if still registered, since a newer window may already have replaced this one.
    if (instancia == this) instancia = nullptr;
}

frmKRListaDeclaraciones* frmKRListaDeclaraciones::cargada() { return instancia; }

// ---- controls -----------------------------------------------------------------------------------

void frmKRListaDeclaraciones::crearControles() {
    using FormKit::label;
    lblDatosDte_ = FormKit::boldLabel(this, "lblDatosDte");
    lblDeclarante_ = label(this, "lblDeclarante");
    lblNIF_ = label(this, "lblNIF");
    lblDec_ = FormKit::boldLabel(this, "lblDec");
    lblDNI_ = FormKit::boldLabel(this, "lblDNI");

    shpLista_ = forma(this, "shpLista");
    // The list of declarations and its heading labels are built together with the column widths.
    // lsvDeclaraciones_ is the tree inside it, used everywhere else.
    lista_ = new ListaConCabeceras(this, "lsvDeclaraciones", kAnchos, {"lblEjercicio", "lblPeriodo", "lblCuota"});
    lsvDeclaraciones_ = lista_->lista();

    cmddatdecla_ = FormKit::commandButton(this, "cmddatdecla");
    cmdnuedecla_ = FormKit::commandButton(this, "cmdnuedecla");
    cmdeli_ = FormKit::commandButton(this, "cmdeli");
    cmdImpOfi_ = FormKit::commandButton(this, "cmdImpOfi");
    cmdDte_ = FormKit::commandButton(this, "cmdDte");
    cmdEstablecimientos_ = FormKit::commandButton(this, "cmdEstablecimientos");
    cmdCerrarDec_ = FormKit::commandButton(this, "cmdCerrarDec");

    crearPanel();
}

void frmKRListaDeclaraciones::crearPanel() {
    shpPanel_ = forma(this, "shpPanel");
    shpNuevaDec_ = forma(this, "shpNuevaDec");
    lblNuevaDec_ = FormKit::boldLabel(this, "lblNuevaDec");
    lblEjer_ = FormKit::label(this, "lblEjer");
    lblPer_ = FormKit::label(this, "lblPer");
    txtEjercicio_ = FormKit::textBox(this, "txtEjercicio", 4);
    GeneralKR::FiltrarNaturales(txtEjercicio_);
    txtPeriodo_ = FormKit::textBox(this, "txtPeriodo");
    // The quarter is only ever picked from the list, never typed.
    txtPeriodo_->setReadOnly(true);  // a quarter is picked from the list
    picPeriodo_ = FormKit::pictureButton(this, "picPeriodo");
    picPeriodo_->setIconSize(QSize(20, 20));
    // One column only: the quarter's text, which ValidarPeriodo and lsvPeriodos_Click read from
    // column 0.
    lsvPeriodos_ = FormKit::listView(this, "lsvPeriodos", 1);
    lsvPeriodos_->setHeaderHidden(true);
    lsvPeriodos_->header()->setStretchLastSection(true);  // a selected quarter fills the row
    lsvPeriodos_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lsvPeriodos_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list starts hidden and only AbrirPeriodos shows it.
    lsvPeriodos_->hide();
    GeneralKR::FiltrarAceptables(lsvPeriodos_);  // the list's search by typing, Esc and Enter apart
    // Index 0 is cancel and index 1 is accept, as HabilitarControles' icons and ImgNueva_Click's
    // branches show.
    const char* imagenes[2] = {"ImgNueva_0", "ImgNueva_1"};
    for (int i = 0; i < 2; ++i) {
        ImgNueva_[i] = FormKit::commandPicture(this, imagenes[i]);
        ImgNueva_[i]->setIconSize(QSize(16, 16));
    }
    // Tab moves from year to quarter to its button, then to accept and last to cancel.
    setTabOrder(txtEjercicio_, txtPeriodo_);
    setTabOrder(txtPeriodo_, picPeriodo_);
    setTabOrder(picPeriodo_, ImgNueva_[1]);
    setTabOrder(ImgNueva_[1], ImgNueva_[0]);
}

void frmKRListaDeclaraciones::conectar() {
    Manejadores::AlPulsar(
        this, {{cmddatdecla_, "cmddatdecla_Click", &frmKRListaDeclaraciones::cmddatdecla_Click},
               {cmdnuedecla_, "cmdnuedecla_Click", &frmKRListaDeclaraciones::cmdnuedecla_Click},
               {cmdeli_, "cmdeli_Click", &frmKRListaDeclaraciones::cmdeli_Click},
               {cmdImpOfi_, "cmdImpOfi_Click", &frmKRListaDeclaraciones::cmdImpOfi_Click},
               {cmdDte_, "cmdDte_Click", &frmKRListaDeclaraciones::cmdDte_Click},
               {cmdEstablecimientos_, "cmdEstablecimientos_Click", &frmKRListaDeclaraciones::cmdEstablecimientos_Click},
               {cmdCerrarDec_, "cmdCerrarDec_Click", &frmKRListaDeclaraciones::cmdCerrarDec_Click}});
    using Manejadores::Conectar;
    // A single click only refreshes the commands' state, while a double click opens the row as the
    // data command does.
    Conectar(lsvDeclaraciones_, &QTreeWidget::itemClicked, this, "lsvDeclaraciones_ItemClick",
             [this] { HabilitarControles(); });
    Conectar(lsvDeclaraciones_, &QTreeWidget::itemDoubleClicked, this, "lsvDeclaraciones_DblClick",
             [this] { cmddatdecla_Click(); });
    // textEdited fires only for the user's typing, not for setText, so MostrarSugerencia writing
    // the year does not call txtEjercicio_Change again.
    Conectar(txtEjercicio_, &QLineEdit::textEdited, this, "txtEjercicio_KeyUp", [this] { txtEjercicio_Change(); });
    // The quarter box is read-only, so a click on it opens the quarter list just as its button
    // does.
    FormKit::onClick(txtPeriodo_,
                     [this] { Manejadores::Ejecutar(*this, "txtPeriodo_Click", [this] { AbrirPeriodos(); }); });
    Manejadores::AlPulsar(picPeriodo_, this, "picPeriodo_Click", [this] { AbrirPeriodos(); });
    Conectar(lsvPeriodos_, &QTreeWidget::itemClicked, this, "lsvPeriodos_Click", [this] { lsvPeriodos_Click(); });
    for (int i = 0; i < 2; ++i)
        Manejadores::AlPulsar(ImgNueva_[i], this, "ImgNueva_Click", [this, i] { ImgNueva_Click(i); });
    // eventFilter handles Enter, Esc and the focus changes of these four widgets.
    for (QWidget* vigilado : {static_cast<QWidget*>(lsvDeclaraciones_), static_cast<QWidget*>(lsvPeriodos_),
                              static_cast<QWidget*>(picPeriodo_), static_cast<QWidget*>(txtPeriodo_)})
        vigilado->installEventFilter(this);
}

// The declarant block on top; under it the list with its heading labels, framed, and the seven
// commands in a column at its right; under the list the new-declaration panel.
void frmKRListaDeclaraciones::colocarControles() {
    // Each step's result places the next: the declarant block sets the list's top, and the list's
    // bottom sets the commands' column and the panel.
    const int anchoLista = lista_->ancho();
    const int arribaLista = colocarDeclarante(anchoLista) + 10;
    const int abajoLista = lista_->colocar(kMargen, arribaLista, kAltoLista);
    // The frame sits 3 pixels outside the list on every side.
    shpLista_->setGeometry(kMargen - 3, arribaLista - 3, anchoLista + 6, abajoLista - arribaLista + 6);
    const int xBotones = kMargen + anchoLista + 14;
    const int anchoBotones = colocarBotones(xBotones, arribaLista, abajoLista);
    const int abajo = colocarPanel(abajoLista + 12, anchoLista);
    // The window takes a fixed size, from the commands' right edge and the panel's bottom, so the
    // user cannot resize it.
    setFixedSize(xBotones + anchoBotones + kMargen, abajo + kMargen);
}

// Returns the y just below the two heading rows.
int frmKRListaDeclaraciones::colocarDeclarante(int ancho) {
    int y = kMargen;
    lblDatosDte_->setGeometry(kMargen, y, ancho, lblDatosDte_->sizeHint().height());
    y += lblDatosDte_->height() + 4;
    // The label column is as wide as the wider of its two labels, plus 6.
    const int anchoRotulo = std::max(lblDeclarante_->sizeHint().width(), lblNIF_->sizeHint().width()) + 6;
    for (auto [rotulo, dato] : {std::pair{lblDeclarante_, lblDec_}, std::pair{lblNIF_, lblDNI_}}) {
        // Each row is as tall as the taller of its label and its data.
        const int alto = std::max(rotulo->sizeHint().height(), dato->sizeHint().height());
        rotulo->setGeometry(kMargen, y, anchoRotulo, alto);
        dato->setGeometry(kMargen + anchoRotulo, y, ancho - anchoRotulo, alto);
        y += alto + 2;
    }
    return y;
}

// The commands one under another from `arriba`, close declarant apart at the bottom; all as wide
// as the widest text needs, which is the width returned.
int frmKRListaDeclaraciones::colocarBotones(int x, int arriba, int abajo) {
    // The width starts at the 130-pixel minimum and grows to fit any push button that is a child
    // of the window.
    int ancho = kAnchoMinimoBoton;
    for (const QPushButton* b : findChildren<QPushButton*>()) ancho = std::max(ancho, b->sizeHint().width());
    int y = arriba;
    for (QPushButton* b : {cmddatdecla_, cmdnuedecla_, cmdeli_, cmdImpOfi_, cmdDte_, cmdEstablecimientos_}) {
        b->setGeometry(x, y, ancho, kAltoBoton);
        y += kAltoBoton + kSeparacionBotones;
    }
    // The close command's bottom lines up with the list's bottom.
    cmdCerrarDec_->setGeometry(x, abajo - kAltoBoton, ancho, kAltoBoton);
    return ancho;
}

// The panel from `arriba`: its heading, then the year box, the quarter box with its button and
// the accept and cancel pictures at the right end. Gives the y below it and the quarter list.
int frmKRListaDeclaraciones::colocarPanel(int arriba, int ancho) {
    // The title band is the heading's height plus 6 pixels of padding.
    const int altoTitulo = lblNuevaDec_->sizeHint().height() + 6;
    shpNuevaDec_->setGeometry(kMargen - 3, arriba, ancho + 6, altoTitulo);
    lblNuevaDec_->setGeometry(kMargen + 4, arriba + 3, ancho - 8, altoTitulo - 6);
    const int y = arriba + altoTitulo + 10;
    int x = kMargen + 6;
    lblEjer_->setGeometry(x, y, lblEjer_->sizeHint().width(), kAltoCaja);
    x += lblEjer_->width() + 6;
    // Wide enough for five digits plus 14 pixels.
    txtEjercicio_->setGeometry(x, y, txtEjercicio_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 14,
                               kAltoCaja);
    x += txtEjercicio_->width() + 18;
    lblPer_->setGeometry(x, y, lblPer_->sizeHint().width(), kAltoCaja);
    x += lblPer_->width() + 6;
    // The width fits the sample text, plus 14 pixels.
    const int anchoPeriodo = txtPeriodo_->fontMetrics().horizontalAdvance(QStringLiteral("4. hiruhilekoaW")) + 14;
    txtPeriodo_->setGeometry(x, y, anchoPeriodo, kAltoCaja);
    // The drop button is a square placed just right of the quarter box.
    picPeriodo_->setGeometry(x + anchoPeriodo, y, kAltoCaja, kAltoCaja);
    // A first height from the font. AbrirPeriodos recomputes it from the real row height once the
    // list has rows.
    colocarPeriodos(altoPeriodos(lsvPeriodos_->fontMetrics().height() + 8));
    const int derecha = kMargen + ancho;
    // Cancel sits 6 pixels from the right edge. Accept ends 6 pixels left of cancel: it starts at
    // derecha - 60, and cancel at derecha - 30.
    ImgNueva_[0]->setGeometry(derecha - 6 - kAltoCaja, y, kAltoCaja, kAltoCaja);
    ImgNueva_[1]->setGeometry(derecha - 12 - 2 * kAltoCaja, y, kAltoCaja, kAltoCaja);
    const int abajo = y + kAltoCaja + 10;
    // The panel frame encloses the title band and the row of boxes.
    shpPanel_->setGeometry(kMargen - 3, arriba, ancho + 6, abajo - arriba);
    return abajo;
}

// The quarter list opens upwards from its box, over the list of declarations, as wide as the box
// and its button, so that the window keeps no room below the panel for it.
void frmKRListaDeclaraciones::colocarPeriodos(int alto) {
    // The list's bottom meets the box's top, so the list covers whatever lies above it.
    lsvPeriodos_->setGeometry(txtPeriodo_->x(), txtPeriodo_->y() - alto, txtPeriodo_->width() + picPeriodo_->width(), alto);
    // Raised so it paints over the list of declarations.
    lsvPeriodos_->raise();
}

// ---- loading and activation ------------------------------------------------------------------------

void frmKRListaDeclaraciones::Form_Load() {
    // The panel starts hidden. The main menu stays disabled until CerrarDeclarante enables it
    // again.
    OcultarNuevaDeclaracion();
    InicializarLista();
    GeneralKR::Deshabilitar_menu();
    // The model reads the declarations before the list is filled from it.
    GeneralKR::objListaDeclaraciones().RellenarDeclaraciones();
    RellenarListaDeclaraciones();
    // The texts come last. AnadirCaptions lays the window out again, because widths depend on the
    // texts.
    AnadirCaptions();
}

void frmKRListaDeclaraciones::InicializarLista() {
    GeneralKR::ConContexto("frmKRListaDeclaraciones.InicializarLista", [this] {
        lsvDeclaraciones_->setHeaderLabels({QString(), GeneralKR::Texto(37), GeneralKR::Recortar(GeneralKR::Texto(38)),
                                            GeneralKR::Recortar(GeneralKR::Texto(8))});
        // The amount heading is right-aligned, as its cells are.
        lsvDeclaraciones_->headerItem()->setTextAlignment(kCuota, Qt::AlignRight | Qt::AlignVCenter);
        colocarControles();
    });
}

void frmKRListaDeclaraciones::RellenarListaDeclaraciones() {
    GeneralKR::ConContexto("frmKRListaDeclaraciones.RellenarListaDeclaraciones", [this] {
        lsvDeclaraciones_->clear();
        cKRListaDeclaraciones& lista = GeneralKR::objListaDeclaraciones();
        // The rows are taken once, then used both for filling and for finding the row to select.
        const std::vector<FilaDeclaracion> filas = lista.Filas();
        for (const FilaDeclaracion& f : filas) {
            // The declaration's key goes into the hidden key column.
            QTreeWidgetItem* item = ListViews::Add(lsvDeclaraciones_, QString(), QString::number(f.CSDC));
            item->setText(kEjercicio, QString::number(f.Ejercicio));
            item->setText(kPeriodo, GeneralKR::DameStringPeriodo(f.Periodo));
            item->setText(kCuota, Importes::Formatear(f.Cuota));
            item->setTextAlignment(kCuota, Qt::AlignRight | Qt::AlignVCenter);
        }
        // Only a positive position selects a row; any other value leaves none selected.
        const int seleccionada = lista.FilaSeleccionada(filas);
        if (seleccionada > 0) GeneralKR::SeleccionarElemento(lsvDeclaraciones_, static_cast<int16_t>(seleccionada));
    });
}

void frmKRListaDeclaraciones::AnadirCaptions() {
    using GeneralKR::Texto;
    setWindowTitle(Texto(75));
    VentanasRegistro::DatosDeclarante(*this, "lblDeclarante", "lblDNI", "lblDec");
    lista_->ponerTextos({Texto(37), Texto(38), Texto(189)});
    lblEjer_->setText(Texto(37));
    lblPer_->setText(Texto(38));
    lblNuevaDec_->setText(Texto(81));
    cmddatdecla_->setText(Texto(165));
    cmdnuedecla_->setText(Texto(164));
    cmdeli_->setText(Texto(30));
    cmdImpOfi_->setText(Texto(14));
    cmdDte_->setText(Texto(2));
    cmdEstablecimientos_->setText(Texto(190));
    cmdCerrarDec_->setText(Texto(20));
    // The window is laid out again, since label and button widths follow the new texts.
    colocarControles();
}

void frmKRListaDeclaraciones::Form_Activate() {
    // Once unloading has begun, activation changes nothing, so a closing window does not enable
    // its controls again.
    if (descargado_) return;
    Manejadores::Ejecutar(*this, "Form_Activate", [this] {
        GeneralKR::ConContexto("frmKRListaDeclaraciones.Form_Activate", [this] { HabilitarControles(); });
    });
}

bool frmKRListaDeclaraciones::event(QEvent* event) {
    // Runs every time the window becomes active, for example when the user comes back to it from
    // another child window.
    if (event->type() == QEvent::WindowActivate) Form_Activate();
    return QWidget::event(event);
}

void frmKRListaDeclaraciones::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first showing is the only one that prepares and positions the window.
    if (colocado_) return;
    colocado_ = true;
    Ventanas::PrepararHija(this, [this] { Form_Activate(); });
    Manejadores::Ejecutar(*this, "Form_Load", [this] { GeneralKR::PosicionaFormulario(this, 0, 0); });
    Form_Activate();
}

// ---- panel and buttons --------------------------------------------------------------------------------

void frmKRListaDeclaraciones::HabilitarControles() {
    // The seven commands are found by the "cmd" prefix of their object names.
    const QList<QPushButton*> comandos = findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^cmd")));
    // List mode: the panel is hidden and the list works.
    if (!bNuevaDeclaracion) {
        OcultarNuevaDeclaracion();
        lsvDeclaraciones_->setEnabled(true);
        // With declarations, every command is enabled, and the current row is scrolled into view,
        // marked selected and given the focus.
        if (GeneralKR::objListaDeclaraciones().NumDecla > 0) {
            for (QPushButton* c : comandos) c->setEnabled(true);
            if (QTreeWidgetItem* fila = lsvDeclaraciones_->currentItem()) {
                lsvDeclaraciones_->scrollToItem(fila);
                fila->setSelected(true);
            }
            lsvDeclaraciones_->setFocus();
        } else {
            // With no declarations, data, delete and print stay off, since each needs a row; new,
            // close, declarant and establishments stay on.
            for (QPushButton* c : {cmdnuedecla_, cmdCerrarDec_, cmdDte_, cmdEstablecimientos_}) c->setEnabled(true);
            for (QPushButton* c : {cmddatdecla_, cmdeli_, cmdImpOfi_}) c->setEnabled(false);
        }
    } else {
        // Panel mode: the commands and the list are disabled, so only the panel can be used until
        // accept or cancel.
        for (QPushButton* c : comandos) c->setEnabled(false);
        lsvDeclaraciones_->setEnabled(false);
        ImgNueva_[0]->setIcon(Imagen(QStringLiteral("buttons/cancelar")));
        ImgNueva_[1]->setIcon(Imagen(QStringLiteral("buttons/aceptar")));
        for (QWidget* w : controlesDelPanel()) w->show();
    }
    // The quarter button always goes back to its resting picture.
    picPeriodo_->setIcon(MDIKRImages::ilsMDI32().ListImage(kDesplegable));
}

void frmKRListaDeclaraciones::OcultarNuevaDeclaracion() {
    for (QWidget* w : controlesDelPanel()) w->hide();
    OcultarPeriodos();
    // The pictures show a hand cursor, since they act as commands.
    for (QToolButton* imagen : ImgNueva_) imagen->setCursor(Qt::PointingHandCursor);
}

std::vector<QWidget*> frmKRListaDeclaraciones::controlesDelPanel() const {
    return {shpPanel_, shpNuevaDec_, lblNuevaDec_, lblEjer_, lblPer_, txtEjercicio_, txtPeriodo_, picPeriodo_,
            ImgNueva_[0], ImgNueva_[1]};
}

void frmKRListaDeclaraciones::MostrarSugerencia() {
    const cKRNuevaDec& nueva = GeneralKR::objNuevaDec();
    // Shows the new-declaration model's quarter and year. A year of 0 shows as an empty box.
    txtPeriodo_->setText(GeneralKR::DameStringPeriodo(nueva.Periodo));
    txtEjercicio_->setText(nueva.Ejercicio == 0 ? QString() : QString::number(nueva.Ejercicio));
    // In panel mode this also shows the panel's controls.
    HabilitarControles();
}

void frmKRListaDeclaraciones::LimpiarEjercicio() {
    txtEjercicio_->setFocus();
    txtEjercicio_->clear();
    // The model's year goes back to 0, in step with the cleared box.
    GeneralKR::objNuevaDec().Ejercicio = 0;
}

bool frmKRListaDeclaraciones::ValidarPeriodo(const QString& periodo) {
    // The quarter's text becomes a number through ObtenerPeriodo, and the model then decides
    // whether it may be used.
    return GeneralKR::objNuevaDec().PeriodoPermitido(static_cast<int16_t>(GeneralKR::ObtenerPeriodo(periodo).toInt()));
}

void frmKRListaDeclaraciones::txtEjercicio_Change() {
    // The model judges the typed year. It asks either for the suggestion to be redrawn, for
    // nothing, or for the year to be cleared.
    switch (GeneralKR::objNuevaDec().EjercicioTecleado(txtEjercicio_->text())) {
    case cKRNuevaDec::ReglaEjercicio::Mostrar:
        MostrarSugerencia();
        break;
    case cKRNuevaDec::ReglaEjercicio::SinCambios:
        break;
    case cKRNuevaDec::ReglaEjercicio::Rechazado:
        LimpiarEjercicio();
        break;
    }
}

void frmKRListaDeclaraciones::AbrirPeriodos() {
    // The model is handed this window to load the quarters.
    GeneralKR::objNuevaDec().CargaPeriodos(*this);
    // When the list has rows, its height is recomputed from the first row's real height, and it is
    // reopened above the box.
    if (lsvPeriodos_->topLevelItemCount() > 0) colocarPeriodos(altoPeriodos(lsvPeriodos_->sizeHintForRow(0)));
    lsvPeriodos_->show();
    lsvPeriodos_->raise();
    GeneralKR::SeleccionarPrimero(lsvPeriodos_);
    // The list takes the focus, so Enter and Esc reach eventFilter, and losing the focus hides the
    // list.
    lsvPeriodos_->setFocus();
}

void frmKRListaDeclaraciones::lsvPeriodos_Click() {
    QTreeWidgetItem* elegido = lsvPeriodos_->currentItem();
    // Only a quarter that differs from the box and that the model allows replaces the box's text
    // and the model's quarter. Any other choice leaves both unchanged.
    if (elegido && elegido->text(0) != txtPeriodo_->text() && ValidarPeriodo(elegido->text(0))) {
        txtPeriodo_->setText(elegido->text(0));
        GeneralKR::objNuevaDec().ObtPeriodo(elegido->text(0));
    }
    // The list closes in every case and the suggestion is redrawn.
    OcultarPeriodos();
    MostrarSugerencia();
}

void frmKRListaDeclaraciones::OcultarPeriodos() { lsvPeriodos_->hide(); }

void frmKRListaDeclaraciones::ImgNueva_Click(int index) {
    // The flag is cleared first, so both ways lead back to list mode.
    bNuevaDeclaracion = false;
    if (index == 0) {
        cKRNuevaDec& nueva = GeneralKR::objNuevaDec();
        // Cancel forgets the chosen year and quarter before the list mode returns.
        nueva.Periodo = 0;
        nueva.Ejercicio = 0;
        HabilitarControles();
    } else {
        try {
            CrearDeclaracion();
        } catch (const GeneralKR::Rechazo&) {
            // Refused because of another copy (busy past the wait, say): the panel stays with the
            // year and quarter chosen, for the same command to be tried again.
            bNuevaDeclaracion = true;
            throw;
        }
    }
}

// SinPisarOtraCopia runs the saving step. A result of 0 means the data was not valid or no key
// came back, and the window stays open.
void frmKRListaDeclaraciones::CrearDeclaracion() {
    MousePointer::Reloj reloj;
    cKRNuevaDec& nueva = GeneralKR::objNuevaDec();
    cKRDeclaraciones& declaracion = GeneralKR::objDeclaraciones();
    const int32_t clave = GeneralKR::SinPisarOtraCopia([&] {
        if (!nueva.ValidarDatos()) return 0;
        // The declaration model is reset as a new one with the panel's year and quarter before
        // saving.
        declaracion.Modo = declaracion::Nueva;
        declaracion.InicializarDatos();
        declaracion.Periodo = nueva.Periodo;
        declaracion.Ejercicio = nueva.Ejercicio;
        return nueva.GuardarValidada().value_or(0);
    });
    if (clave == 0) return;
    // The list goes without reading the declarations again: the list that comes back reads them.
    salir();
    // The new key is remembered, so the next list selects the new declaration, and the declaration
    // model points at it.
    GeneralKR::objListaDeclaraciones().SelCSDC = clave;
    declaracion.CSDC = clave;
    // The panel's model is cleared for the next new declaration.
    nueva.InicializaDatos();
    MostrarDeclaracion();
}

// ---- commands -------------------------------------------------------------------------------------------

QTreeWidgetItem* frmKRListaDeclaraciones::filaActual() const { return lsvDeclaraciones_->currentItem(); }

// The flag is set before unloading, so closeEvent does not close the declarant as well.
void frmKRListaDeclaraciones::salir() {
    porComando_ = true;
    Ventanas::Descargar(this);
}

// The declaration is loaded before the window goes, so a declaration that cannot be read leaves
// the list on screen; one that another copy of the program deleted is told, and the list shows
// the declarations stored now.
void frmKRListaDeclaraciones::cmddatdecla_Click() {
    // With no current row, the command does nothing.
    QTreeWidgetItem* fila = filaActual();
    if (!fila) return;
    MousePointer::Reloj reloj;
    // The row gives the key, the year and the quarter, converted to a number through
    // ObtenerPeriodo.
    if (!GeneralKR::objDeclaraciones().AbrirGuardada(
            claveDe(fila), static_cast<int16_t>(fila->text(kEjercicio).toInt()),
            static_cast<int16_t>(GeneralKR::ObtenerPeriodo(fila->text(kPeriodo)).toInt()))) {
        GeneralKR::AvisarYaNoExiste(GeneralKR::YaNoExiste::Declaracion, windowTitle());
        Recargar();
        return;
    }
    salir();
    MostrarDeclaracion();
}

void frmKRListaDeclaraciones::cmdnuedecla_Click() {
    // The window enters panel mode, where the model suggests a year and quarter, and the cursor
    // goes to the year.
    bNuevaDeclaracion = true;
    GeneralKR::objNuevaDec().Sugerencia();
    MostrarSugerencia();
    txtEjercicio_->setFocus();
}

void frmKRListaDeclaraciones::cmdeli_Click() {
    QTreeWidgetItem* fila = filaActual();
    if (!fila) return;
    // Message 100 asks for confirmation; only answer 1 goes on to delete. Any other answer returns
    // the focus to the list.
    GeneralKR::intRespuesta = GeneralKR::Mensaje(GeneralKR::Texto(100), windowTitle(), false);
    if (GeneralKR::intRespuesta != 1) {
        lsvDeclaraciones_->setFocus();
        return;
    }
    MousePointer::Reloj reloj;
    // After a successful delete, the reload is handed to TrasGuardar.
    if (GeneralKR::objListaDeclaraciones().EliminarDeclaracion(claveDe(fila)))
        return GeneralKR::TrasGuardar([this] { Recargar(); });
    // A failed delete shows message 56, titled with text 102, and the list is read again anyway.
    GeneralKR::Mensaje(GeneralKR::Texto(56), GeneralKR::Texto(102), true);
    Recargar();
}

// Reads the model again, fills the list and enables the controls to match.
void frmKRListaDeclaraciones::Recargar() {
    GeneralKR::objListaDeclaraciones().RellenarDeclaraciones();
    RellenarListaDeclaraciones();
    // Pending events are processed before the controls are enabled again.
    QApplication::processEvents();
    HabilitarControles();
}

void frmKRListaDeclaraciones::cmdImpOfi_Click() {
    QTreeWidgetItem* fila = filaActual();
    if (!fila) return;
    // The print options print the declaration of this row, with its year and quarter.
    cKRImprimir& opciones = GeneralKR::objImprimir();
    opciones.Ejercicio = static_cast<int16_t>(fila->text(kEjercicio).toInt());
    opciones.Periodo = static_cast<int16_t>(GeneralKR::ObtenerPeriodo(fila->text(kPeriodo)).toInt());
    opciones.DeclaracionBorrada = false;
    const int32_t clave = claveDe(fila);
    // The declaration model gets the row's key for the print options window.
    GeneralKR::objDeclaraciones().CSDC = clave;
    Ventanas::Abrir(QStringLiteral("MostrarOpcionesImpresion"), this);
    // Only a print that found the declaration deleted by another copy of the program (it says so)
    // reads the list again, which then shows the declarations stored now; after a cancelled or a
    // finished print the list is as it was.
    if (!opciones.DeclaracionBorrada) return;
    // The deleted declaration's key is kept as the remembered selection before the list is read
    // again.
    GeneralKR::objListaDeclaraciones().SelCSDC = clave;
    Recargar();
}

// A declarant another copy of the program deleted is told, and the list, which has nothing left
// to show, closes the declarant as its close command does.
void frmKRListaDeclaraciones::cmdDte_Click() {
    MousePointer::Reloj reloj;
    cKRDeclarante& declarante = GeneralKR::objDeclarante();
    // Procedencia tells the declarant window that it was opened from this list.
    declarante.Procedencia = declarante::DesdeDeclaraciones;
    // Whether or not the declarant opens, this list unloads afterwards.
    if (declarante.AbrirExistente(declarante.CSDE, windowTitle()))
        Ventanas::MostrarHija(new frmKRDeclarante);
    else
        CerrarDeclarante();
    salir();
}

// An establishment list that cannot be read leaves this list on screen.
void frmKRListaDeclaraciones::cmdEstablecimientos_Click() {
    MousePointer::Reloj reloj;
    // AbrirListaEstablecimientos reports whether the establishment list opened.
    if (AbrirListaEstablecimientos()) salir();
}

void frmKRListaDeclaraciones::cmdCerrarDec_Click() {
    MousePointer::Reloj reloj;
    // The declarant is closed before salir, so closeEvent, seeing porComando_, does not close it a
    // second time.
    CerrarDeclarante();
    salir();
}

void frmKRListaDeclaraciones::CerrarDeclarante() {
    cKRDeclarante& declarante = GeneralKR::objDeclarante();
    // The declarant model goes back to a new, empty declarant. The menu is enabled again, undoing
    // Form_Load's disabling.
    declarante.Modo = declarante::Nuevo;
    declarante.InicializaDatos();
    GeneralKR::Habilitar_menu();
}

// ---- keys and focus ----------------------------------------------------------------------------------

void frmKRListaDeclaraciones::lsvDeclaraciones_KeyPress() {
    // Enter opens the current row only while it is marked selected.
    const QTreeWidgetItem* fila = filaActual();
    // Enter on a row that is current but not selected does nothing.
    if (fila && fila->isSelected()) cmddatdecla_Click();
}

// Returning true consumes the key, so the watched widget does not handle it as well.
bool frmKRListaDeclaraciones::eventFilter(QObject* watched, QEvent* event) {
    const bool tecla = event->type() == QEvent::KeyPress;
    const auto* pulsada = tecla ? static_cast<QKeyEvent*>(event) : nullptr;
    if (watched == lsvDeclaraciones_ && tecla && GeneralKR::EsIntro(pulsada)) {
        Manejadores::Ejecutar(*this, "lsvDeclaraciones_KeyPress", [this] { lsvDeclaraciones_KeyPress(); });
        return true;
    }
    if (watched == lsvPeriodos_) {
        // Enter on the quarter list acts as a click, then the focus moves to the drop button.
        if (tecla && GeneralKR::EsIntro(pulsada)) {
            Manejadores::Ejecutar(*this, "lsvPeriodos_KeyPress", [this] {
                lsvPeriodos_Click();
                picPeriodo_->setFocus();
            });
            return true;
        }
        // Esc closes the quarter list without choosing a quarter.
        if (tecla && pulsada->key() == Qt::Key_Escape) {
            OcultarPeriodos();
            picPeriodo_->setFocus();
            return true;
        }
        // Losing the focus closes the list. The event is not consumed.
        if (event->type() == QEvent::FocusOut) OcultarPeriodos();
    }
    if (watched == picPeriodo_) {
        if (tecla && GeneralKR::EsIntro(pulsada)) {
            Manejadores::Ejecutar(*this, "picPeriodo_KeyPress", [this] { AbrirPeriodos(); });
            return true;
        }
        // When the button loses the focus, it takes its resting picture. The quarter box taking
        // the focus shows the focus picture.
        if (event->type() == QEvent::FocusOut)
            picPeriodo_->setIcon(MDIKRImages::ilsMDI32().ListImage(kDesplegable));
    }
    if (watched == txtPeriodo_ && event->type() == QEvent::FocusIn)
        picPeriodo_->setIcon(MDIKRImages::ilsMDI32().ListImage(kDesplegableFoco));
    return QWidget::eventFilter(watched, event);
}

// ---- unloading ---------------------------------------------------------------------------------------------

// Unloading keeps the selected declaration's key for the next list shown. Closed by the frame's
// close box, the window closes the declarant as its close command does, so the main window's
// commands come back.
void frmKRListaDeclaraciones::closeEvent(QCloseEvent* event) {
    if (!descargado_) {
        // The guard makes the unload work run once, even if the window receives more close events.
        descargado_ = true;
        // Unregistered at once, so MostrarListaDeclaraciones makes a new window instead of reusing
        // this one.
        if (instancia == this) instancia = nullptr;
        Manejadores::Ejecutar(*this, "Form_Unload", [this] {
            if (QTreeWidgetItem* fila = filaActual()) GeneralKR::objListaDeclaraciones().SelCSDC = claveDe(fila);
        });
        // A window closed without a command closes the declarant too.
        if (!porComando_) Manejadores::Ejecutar(*this, "cmdCerrarDec_Click", [this] { CerrarDeclarante(); });
        // The mouse pointer goes back to the default one.
        MousePointer::setDefault();
    }
    QWidget::closeEvent(event);
}

// ---- opening the list ---------------------------------------------------------------------------------------

void MostrarDeclaracionesDelDeclarante() {
    // The remembered key is forgotten, so a declaration from an earlier visit is not selected.
    GeneralKR::objListaDeclaraciones().SelCSDC = 0;
    MostrarListaDeclaraciones();
    QApplication::processEvents();
}

void MostrarListaDeclaraciones() {
    // An existing window is brought forward instead of opening another one: its sub-window is
    // activated inside the MDI area, otherwise the window itself is.
    if (frmKRListaDeclaraciones* lista = frmKRListaDeclaraciones::cargada()) {
        auto* hija = qobject_cast<QMdiSubWindow*>(lista->parentWidget());
        if (hija && hija->mdiArea())
            hija->mdiArea()->setActiveSubWindow(hija);
        else
            lista->activateWindow();
    } else {
        // The new window's constructor registers it as the loaded one.
        Ventanas::MostrarHija(new frmKRListaDeclaraciones);
    }
}
