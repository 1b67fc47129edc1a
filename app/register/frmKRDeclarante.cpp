/*
 * Implements the declarant editor window. The constructor builds the boxes and the grid and ties
 * three SelectorCodigo lookups (street type, province and municipality) to their boxes. It
 * installs the window as the event filter of every child and then runs Form_Load, which disables
 * the menu, fills the boxes from objDeclarante and sets the captions. Edits reach objDeclarante
 * through the binder registered for Pantalla::Declarante, keyed by each box's Tag. OK validates
 * and saves only a modified record. Cancel and closing return to where the editor was opened from,
 * chosen by objDeclarante's Procedencia.
 */
#include "frmKRDeclarante.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "VentanasRegistro.h"
#include "records/cKRDeclarante.h"
#include "records/cKRListaDeclaraciones.h"
#include "dispatch/ComError.h"
#include "common/DataServer.h"
#include "common/FormBinder.h"
#include "common/FormHelpers.h"
#include "common/FormKit.h"
#include "common/Images.h"
#include "common/KeyFilters.h"
#include "common/ListViews.h"
#include "common/Manejadores.h"
#include "common/MousePointer.h"
#include "toolkit/SelectorCodigo.h"
#include "toolkit/Ventanas.h"
#include "common/PickLists.h"
#include "common/StringTable.h"

namespace {

using GeneralKR::objDeclarante;

// The width of a box that holds `caracteres` characters.
int anchoPara(const QLineEdit* box, int caracteres) {
    // The width is measured on a run of 'W's in the box's own font.
    const QFontMetrics fm(box->font());
    // Example: if a 'W' is 10 pixels wide, 10 characters give 100 * 4 / 5 + 14 = 94 pixels.
    return fm.horizontalAdvance(QString(caracteres, QLatin1Char('W'))) * 4 / 5 + 14;
}
QLineEdit* fijarAncho(QLineEdit* box, int caracteres) {
    // Short code boxes get a fixed width so the grid cannot stretch them.
    box->setFixedWidth(anchoPara(box, caracteres));
    return box;
}
QLineEdit* anchoMinimo(QLineEdit* box, int caracteres) {
    // Name boxes get only a minimum width, so they can grow with the stretching grid column.
    box->setMinimumWidth(anchoPara(box, caracteres));
    return box;
}

// A number as text, empty when 0.
QString numeroOVacio(int valor) { return valor == 0 ? QString() : QString::number(valor); }

// Back to the declarations list the editor was opened from (a window of the declarations).
void AListaDeclaraciones() { Ventanas::Abrir(QStringLiteral("MostrarListaDeclaraciones")); }

}  // namespace

frmKRDeclarante::frmKRDeclarante(QWidget* parent) : QWidget(parent) {
    FormKit::setUpWindow(this, "frmKRDeclarante");
    // Closing deletes the window, so its selectors and members do not outlive it. closeEvent runs
    // first.
    setAttribute(Qt::WA_DeleteOnClose);
    // Building must come first, because Form_Load uses the selectors that construir creates.
    construir();
    Form_Load();
}

frmKRDeclarante::~frmKRDeclarante() = default;

void frmKRDeclarante::construir() {
    using FormKit::label;
    using FormKit::textBox;

    auto* lblDatosDte = FormKit::boldLabel(this, "lblDatosDte");
    QFont titulo = lblDatosDte->font();
    // The heading is 1.2 times the label's normal point size.
    titulo.setPointSizeF(titulo.pointSizeF() * 1.2);
    lblDatosDte->setFont(titulo);

    // Boxes in their tab order, with their Tags (the fields the binder fills) and key filters.
    txtNIF_ = fijarAncho(textBox(this, "txtNIF", 9), 10);
    // The third argument differs from the width in characters because the width is set separately,
    // from the font.
    txtNombre_ = anchoMinimo(textBox(this, "txtNombre", 40), 30);
    txtSiglas_ = fijarAncho(textBox(this, "txtSiglas", 2), 3);
    picSiglas_ = FormKit::pictureButton(this, "picSiglas");
    txtNomVia_ = anchoMinimo(textBox(this, "txtNomVia"), 10);
    txtViaPub_ = anchoMinimo(textBox(this, "txtViaPub", 20), 18);
    txtNumero_ = fijarAncho(textBox(this, "txtNumero", 5), 5);
    txtLetra_ = fijarAncho(textBox(this, "txtLetra", 5), 5);
    txtEscalera_ = fijarAncho(textBox(this, "txtEscalera", 2), 3);
    txtPiso_ = fijarAncho(textBox(this, "txtPiso", 2), 3);
    txtMano_ = fijarAncho(textBox(this, "txtMano", 3), 4);
    txtProvin_ = fijarAncho(textBox(this, "txtProvin", 2), 3);
    txtNombreProv_ = anchoMinimo(textBox(this, "txtNombreProv", 16), 14);
    picProvin_ = FormKit::pictureButton(this, "picProvin");
    txtCPost_ = fijarAncho(textBox(this, "txtCPost", 5), 6);
    txtMuni_ = fijarAncho(textBox(this, "txtMuni", 2), 3);
    picMuni_ = FormKit::pictureButton(this, "picMuni");
    txtNombreMunicipio_ = anchoMinimo(textBox(this, "txtNombreMunicipio", 12), 12);
    txtTelPre_ = fijarAncho(textBox(this, "txtTelPre", 3), 4);
    txtTelNum_ = fijarAncho(textBox(this, "txtTelNum", 7), 8);

    // A null tag leaves a box unbound; those two boxes only show names that are looked up.
    const struct {
        QLineEdit* caja;
        const char* tag;
        bool numerica;
    } cajas[] = {
        {txtNIF_, "NIF", false},          {txtNombre_, "Nombre", false},
        {txtSiglas_, "Siglas", false},    {txtNomVia_, nullptr, false},
        {txtViaPub_, "Domicilio", false}, {txtNumero_, "Numero", true},
        {txtLetra_, "LETRA", false},      {txtEscalera_, "Escal", false},
        {txtPiso_, "Piso", false},        {txtMano_, "Mano", false},
        {txtProvin_, "Provin", true},     {txtNombreProv_, nullptr, false},
        {txtCPost_, "CPost", true},       {txtMuni_, "CODMUN", true},
        {txtNombreMunicipio_, "Munici", false}, {txtTelPre_, "TELPRE", true},
        {txtTelNum_, "TELNUM", true},
    };
    for (const auto& c : cajas) {
        if (c.tag) GeneralKR::FijarTag(*c.caja, QString::fromLatin1(c.tag));
        if (c.caja == txtNomVia_) continue;  // shows a name only: no filter
        // Numeric boxes get the FiltrarNaturales key filter and the rest get FiltrarAceptables.
        // Both then take the enabled background.
        if (c.numerica)
            GeneralKR::FiltrarNaturales(c.caja);
        else
            GeneralKR::FiltrarAceptables(c.caja);
        FormKit::setBackground(c.caja, FormKit::enabledBackground());
    }
    // This runs after the loop because the loop painted txtNombreProv_ with the enabled
    // background, and disabledBox then overrides that. The loop skipped txtNomVia_.
    FormKit::disabledBox(txtNomVia_);
    FormKit::disabledBox(txtNombreProv_);
    cmdAceptar_ = FormKit::commandButton(this, "cmdAceptar");
    cmdCancelar_ = FormKit::commandButton(this, "cmdCancelar");
    FormKit::pictureOnButton(cmdAceptar_, "picAceptar", Imagen(QStringLiteral("buttons/aceptar")));
    FormKit::pictureOnButton(cmdCancelar_, "picCancelar", Imagen(QStringLiteral("buttons/cancelar")));

    // Labels above their boxes, in a grid.
    auto fila = [](std::initializer_list<QWidget*> widgets) {
        // Each call builds a new row layout, and the grid takes ownership of it once it is added.
        auto* caja = new QHBoxLayout;
        caja->setSpacing(2);
        for (QWidget* w : widgets) caja->addWidget(w);
        return caja;
    };
    auto* rejilla = new QGridLayout;
    rejilla->setHorizontalSpacing(8);
    rejilla->setVerticalSpacing(2);
    const Qt::Alignment izquierda = Qt::AlignLeft | Qt::AlignVCenter;
    auto etiqueta = [&](const char* name, int r, int c, int span = 1) {
        // Labels sit at the bottom of their cells, so each one rests just above its box in the row
        // below.
        rejilla->addWidget(label(this, name), r, c, 1, span, Qt::AlignLeft | Qt::AlignBottom);
    };
    etiqueta("lblNIF", 0, 0);
    etiqueta("lblNombre", 0, 1, 6);
    rejilla->addWidget(txtNIF_, 1, 0, izquierda);
    rejilla->addWidget(txtNombre_, 1, 1, 1, 6);
    // Rows 2, 5 and 8 hold no widgets. They are 8-pixel gaps between the groups of boxes.
    rejilla->setRowMinimumHeight(2, 8);
    etiqueta("lblSiglas", 3, 0);
    etiqueta("lblViaPub", 3, 1);
    etiqueta("lblNumero", 3, 2);
    etiqueta("lblLetra", 3, 3);
    etiqueta("lblEscalera", 3, 4);
    etiqueta("lblPiso", 3, 5);
    etiqueta("lblMano", 3, 6);
    rejilla->addLayout(fila({txtSiglas_, picSiglas_, txtNomVia_}), 4, 0);
    rejilla->addWidget(txtViaPub_, 4, 1);
    rejilla->addWidget(txtNumero_, 4, 2, izquierda);
    rejilla->addWidget(txtLetra_, 4, 3, izquierda);
    rejilla->addWidget(txtEscalera_, 4, 4, izquierda);
    rejilla->addWidget(txtPiso_, 4, 5, izquierda);
    rejilla->addWidget(txtMano_, 4, 6, izquierda);
    rejilla->setRowMinimumHeight(5, 8);
    etiqueta("lblProvin", 6, 0);
    etiqueta("lblNombreProvincia", 6, 1);
    etiqueta("lblCPost", 6, 2, 5);
    rejilla->addWidget(txtProvin_, 7, 0, izquierda);
    rejilla->addLayout(fila({txtNombreProv_, picProvin_}), 7, 1);
    rejilla->addWidget(txtCPost_, 7, 2, 1, 5, izquierda);
    rejilla->setRowMinimumHeight(8, 8);
    etiqueta("lblMuni", 9, 0);
    etiqueta("lblMunici", 9, 1);
    etiqueta("lblTelNum", 9, 2, 5);
    auto* municipio = fila({txtMuni_, picMuni_});
    municipio->addStretch();
    rejilla->addLayout(municipio, 10, 0);
    rejilla->addWidget(txtNombreMunicipio_, 10, 1);
    auto* telefono = fila({txtTelPre_, txtTelNum_});
    telefono->addStretch();
    rejilla->addLayout(telefono, 10, 2, 1, 5);
    // Only column 1 stretches, so the street and name boxes take any extra width.
    rejilla->setColumnStretch(1, 1);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdAceptar_);
    botones->addSpacing(12);
    botones->addWidget(cmdCancelar_);

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(lblDatosDte);
    todo->addSpacing(6);
    todo->addLayout(rejilla);
    todo->addStretch();
    todo->addSpacing(10);
    todo->addLayout(botones);

    // The two name display boxes are left out of the chain because they are disabled. The lookup
    // buttons are reached by Tab.
    QWidget* const orden[] = {txtNIF_, txtNombre_, txtSiglas_, picSiglas_, txtViaPub_, txtNumero_, txtLetra_,
                 txtEscalera_, txtPiso_, txtMano_, txtProvin_, picProvin_, txtCPost_, txtMuni_, picMuni_,
                 txtNombreMunicipio_, txtTelPre_, txtTelNum_, cmdAceptar_, cmdCancelar_};
    // Each control is chained to the one before it, which gives one tab order from the NIF to
    // Cancel.
    for (size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    // Selectors are created after both buttons exist, because each one is hooked to OK and Cancel.
    crearSelectores();
    // Edits in the boxes are reported to the binder of Pantalla::Declarante through the
    // "txt_Change" handler.
    GeneralKR::ComprobarAlEditar(GeneralKR::Pantalla::Declarante, *this, "txt_Change");
    connect(cmdAceptar_, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(cmdCancelar_, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });

    // The window previews keys and focus changes of every control.
    for (QWidget* control : findChildren<QWidget*>()) control->installEventFilter(this);
}

void frmKRDeclarante::Form_Load() {
    Manejadores::Ejecutar(*this, "Form_Load", [this] {
        // The menu stays disabled while the editor is open. closeEvent enables it again when the
        // editor was opened from the menu.
        GeneralKR::Deshabilitar_menu();
        // The three pick lists are filled before the data is shown.
        GeneralKR::InicializarListas(siglas_->lista(), provincia_->lista(), municipio_->lista());
        AnadirCaptions();
        MostrarDatos();
        PresentaBotones();
        // This runs last, so it sees the province text that MostrarDatos has just set.
        GeneralKR::HabilitarMunicipio(*this);
    });
}

void frmKRDeclarante::AnadirCaptions() {
    dispatch::withErrorContext("frmKRDeclarante.AnadirCaptions\r\n", [this] {
        using GeneralKR::Texto;
        // The title and the heading use the same message, 74.
        setWindowTitle(Texto(74));
        VentanasRegistro::PonerTextos(*this, {{"lblDatosDte", Texto(74)},
                                              {"lblNIF", Texto(59) + QLatin1Char(':')},
                                              {"lblNombre", Texto(60) + QLatin1Char(':')},
                                              {"lblSiglas", Texto(61)},
                                              {"lblViaPub", Texto(62)},
                                              {"lblNumero", Texto(63)},
                                              {"lblLetra", QStringLiteral("Letra")},
                                              {"lblEscalera", Texto(65)},
                                              {"lblPiso", Texto(66)},
                                              {"lblMano", Texto(67)},
                                              {"lblCPost", Texto(68)},
                                              {"lblProvin", Texto(69)},
                                              {"lblNombreProvincia", Texto(70)},
                                              {"lblMuni", Texto(71)},
                                              {"lblMunici", Texto(72)},
                                              {"lblTelNum", Texto(73)}});
        cmdAceptar_->setText(Texto(28));
        cmdCancelar_->setText(Texto(29));
    });
}

void frmKRDeclarante::MostrarDatos() {
    dispatch::withErrorContext("frmKRDeclarante.MostrarDatos\r\n", [this] {
        const cKRDeclarante& dec = objDeclarante();
        // Stored strings are trimmed before display.
        txtNIF_->setText(GeneralKR::Recortar(dec.NIF));
        txtNombre_->setText(GeneralKR::Recortar(dec.Nombre));
        txtSiglas_->setText(GeneralKR::Recortar(dec.Siglas));
        txtViaPub_->setText(GeneralKR::Recortar(dec.Domicilio));
        txtLetra_->setText(GeneralKR::Recortar(dec.Letra));
        txtEscalera_->setText(GeneralKR::Recortar(dec.Escal));
        txtPiso_->setText(GeneralKR::Recortar(dec.Piso));
        txtMano_->setText(GeneralKR::Recortar(dec.Mano));
        // The postal code is padded to 5 digits, so 1001 shows as "01001". A code of 0 shows an
        // empty box.
        txtCPost_->setText(dec.CPost == 0 ? QString() : GeneralKR::ConCeros(dec.CPost, 5));
        txtNumero_->setText(numeroOVacio(dec.Numero));
        txtTelPre_->setText(numeroOVacio(dec.Telepre));
        txtTelNum_->setText(numeroOVacio(dec.TelNum));
        // Unlike the postal code and the municipality, the province is padded even when it is 0.
        txtProvin_->setText(GeneralKR::ConCeros(dec.Provin, 2));
        txtMuni_->setText(dec.CMuni == 0 ? QString() : GeneralKR::ConCeros(dec.CMuni, 2));
        if (!txtProvin_->text().isEmpty())
            txtNombreProv_->setText(GeneralKR::ObtenerNombreProvincia(dec.Provin));
        // With no municipality code, the stored free-text name is shown. Otherwise the name is
        // looked up from the code.
        txtNombreMunicipio_->setText(txtMuni_->text().isEmpty()
                                         ? dec.Munici
                                         : GeneralKR::ObtenerNombreMunicipio(dec.CMuni));
        if (!txtSiglas_->text().isEmpty()) txtNomVia_->setText(GeneralKR::ObtenerNombreCalle(dec.Siglas));
    });
}

void frmKRDeclarante::PresentaBotones() {
    // All three lookup buttons start hidden.
    for (SelectorCodigo* selector : {siglas_, provincia_, municipio_}) selector->mostrarBoton(false);
}

void frmKRDeclarante::crearSelectores() {
    using Clave = SelectorCodigo::Clave;
    constexpr int16_t kPantalla = GeneralKR::Pantalla::Declarante;
    // The street-type and municipality selectors share this change check. The province selector
    // wraps it.
    const auto cambiar = [this] { GeneralKR::ComprobarCambios(kPantalla, *this); };
    // Street types are keyed by text, while provinces and municipalities are keyed by number.
    siglas_ = new SelectorCodigo(this, {txtSiglas_, txtNomVia_, picSiglas_, "lsvSiglas"}, Clave::Texto);
    // The stored code is read from objDeclarante on every call.
    siglas_->codigoActual = [] { return objDeclarante().Siglas; };
    siglas_->alCambiar = cambiar;
    siglas_->alEncontrar = [this] { GeneralKR::TomarCampos(kPantalla, {txtSiglas_}); };
    // With Enter the focus goes on to the street name. Any other way of leaving skips ahead to the
    // number.
    siglas_->siguiente = [this](bool conIntro) -> QWidget* { return conIntro ? txtViaPub_ : txtNumero_; };

    provincia_ = new SelectorCodigo(this, {txtProvin_, txtNombreProv_, picProvin_, "lsvProvin"}, Clave::Numerica);
    // The code is padded to two digits, as MostrarDatos shows it.
    provincia_->codigoActual = [] { return GeneralKR::ConCeros(objDeclarante().Provin, 2); };
    // A province that changes switches the municipality boxes, as a pick does.
    provincia_->alCambiar = [this, cambiar] {
        // The municipality boxes are switched before the change is checked.
        GeneralKR::HabilitarMunicipio(*this);
        cambiar();
    };
    provincia_->alEncontrar = [this] { VentanasRegistro::ProvinciaEncontrada(*this, kPantalla); };
    provincia_->siguiente = [this](bool) -> QWidget* { return txtCPost_; };
    // Only the numeric selectors open their list on Enter.
    provincia_->introAbre = true;

    municipio_ = new SelectorCodigo(this, {txtMuni_, txtNombreMunicipio_, picMuni_, "lsvMunicipios"}, Clave::Numerica);
    municipio_->codigoActual = [] { return GeneralKR::ConCeros(objDeclarante().CMuni, 2); };
    municipio_->alCambiar = cambiar;
    municipio_->alEncontrar = [this] { VentanasRegistro::MunicipioEncontrado(*this, kPantalla); };
    municipio_->siguiente = [this](bool) -> QWidget* { return txtTelPre_; };
    municipio_->introAbre = true;

    // OK looks up the code being edited first; the way to Cancel looks nothing up.
    for (SelectorCodigo* selector : {siglas_, provincia_, municipio_}) {
        selector->buscarAntesDe(cmdAceptar_);
        selector->silenciarCon(cmdCancelar_);
    }
}

void frmKRDeclarante::cmdAceptar_Click() {
    MousePointer::Reloj reloj;
    Manejadores::Ejecutar(*this, "cmdAceptar_Click", [this] {
        cKRDeclarante& dec = objDeclarante();
        // Events are processed after the main window is shown, so it has appeared before this one
        // is unloaded.
        const auto salir = [this] {
            Ventanas::MostrarPrincipal();
            QApplication::processEvents();
            Ventanas::Descargar(this);
        };
        // An unmodified record just leaves, with no validation and no save.
        if (!dec.Modificado) return salir();
        // The save runs only when validation passes, and `salir` runs only after both succeed. If
        // either fails, the window stays open.
        if (GeneralKR::SinPisarOtraCopia([&] { return dec.ValidarDatos() && dec.GuardarValidado(); }))
            GeneralKR::TrasGuardar(salir);
    });
}

void frmKRDeclarante::cmdCancelar_Click() {
    MousePointer::Reloj reloj;
    Manejadores::Ejecutar(*this, "cmdCancelar_Click", [this] {
        cKRDeclarante& dec = objDeclarante();
        // A Procedencia other than these two makes Cancel do nothing.
        if (dec.Procedencia == declarante::DesdeMenu) {
            // When opened from the menu, the shared record is reset to a blank new declarant
            // before the window goes.
            dec.Modo = declarante::Nuevo;
            dec.InicializaDatos();
            Ventanas::Descargar(this);
        } else if (dec.Procedencia == declarante::DesdeDeclaraciones) {
            // The stored record replaces the edits.
            GeneralKR::objListaDeclaraciones().CSDC = 0;
            dec.CargarDeclarante(dec.CSDE);
            // The list is opened before this window is unloaded, with events processed in between.
            AListaDeclaraciones();
            QApplication::processEvents();
            Ventanas::Descargar(this);
        }
    });
}

void frmKRDeclarante::closeEvent(QCloseEvent* event) {
    // The flag keeps the unload work to the first close, even if close is requested again.
    if (!descargado_) {
        descargado_ = true;
        cKRDeclarante& dec = objDeclarante();
        // Any close clears the modified flag, so the shared record carries no pending edit into
        // the next window.
        dec.Modificado = false;
        if (dec.Procedencia == declarante::DesdeMenu) {
            Manejadores::Ejecutar(*this, "Form_Unload", [] { GeneralKR::Habilitar_menu(); });
        } else if (dec.Procedencia == declarante::DesdeDeclaraciones) {
            Manejadores::Ejecutar(*this, "Form_Unload", [] { Ventanas::Volver(AListaDeclaraciones); });
        }
        MousePointer::setDefault();
    }
    // The event always reaches the base class, so the close is never refused.
    QWidget::closeEvent(event);
}

bool frmKRDeclarante::eventFilter(QObject* watched, QEvent* event) {
    // Events that VistaPrevia does not consume go on to the base class.
    return VentanasRegistro::VistaPrevia(*this, GeneralKR::Pantalla::Declarante, "Form_KeyUp",
                                         cmdAceptar_, cmdCancelar_, watched, event) ||
           QWidget::eventFilter(watched, event);
}

void NuevoDeclarante() {
    MousePointer::Reloj reloj;
    cKRDeclarante& dec = GeneralKR::objDeclarante();
    dec.Modo = declarante::Nuevo;
    // The record is reset before the window exists, because the constructor's Form_Load reads it
    // at once.
    dec.InicializaDatos();
    dec.Procedencia = declarante::DesdeMenu;
    // MostrarHija receives a window that deletes itself when it closes.
    Ventanas::MostrarHija(new frmKRDeclarante);
    QApplication::processEvents();
}
