/*
 * The establishment editor window. Construction builds the boxes, binds each one to a record field
 * by its tag with a key filter, lays them out and sets up two code selectors, one for province and
 * one for municipality. Form_Load then sets the captions, fills the pick lists, copies
 * objEstablecimientos() into the boxes and enables the municipality boxes to suit the province.
 * While the user edits, the check registered with ComprobarAlEditar and the selectors' callbacks
 * keep the record in step with the boxes. OK stores a changed record; closeEvent, reached by OK or
 * Cancel, clears the modified mark and returns to the window recorded in Procedencia.
 */
#include "frmKREstablecimiento.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "records/cKRDeclarante.h"
#include "records/cKREstablecimientos.h"
#include "VentanasRegistro.h"
#include "frmKRListaEstablecimientos.h"
#include "common/DataServer.h"
#include "common/FormBinder.h"
#include "common/FormHelpers.h"
#include "common/Images.h"
#include "common/KeyFilters.h"
#include "common/ListViews.h"
#include "common/PickLists.h"
#include "common/StringTable.h"
#include "common/FormKit.h"
#include "common/Manejadores.h"
#include "common/MousePointer.h"
#include "toolkit/SelectorCodigo.h"
#include "toolkit/Ventanas.h"
#include "records/cKRAnexos.h"

namespace {

using GeneralKR::objEstablecimientos;
// Identifies this screen to the shared helpers: the binder check, ComprobarCambios, the key
// preview and the province and municipality lookups all receive it.
constexpr int16_t kPantalla = GeneralKR::Pantalla::Establecimiento;
// The key of the home province in the province list.
const QString kClaveProvinciaPropia = QLatin1Char('c') + QString::number(GeneralKR::ProvinciaPropia);

// The editor goes back to the annex window it was opened from; the annex window then keeps the
// annex lines it has not saved yet (objAnexos.Procedencia = 7).
void VolverAAnexos() {
    // Procedencia is set before the annex window is opened, so the value is already in place when
    // that window loads.
    GeneralKR::objAnexos().Procedencia = anexos::DesdeEstablecimiento;
    Ventanas::Abrir(QStringLiteral("MostrarDetalleDeclaracion"));
}

}  // namespace

frmKREstablecimiento::frmKREstablecimiento(QWidget* parent) : QWidget(parent) {
    FormKit::setUpWindow(this, "frmKREstablecimiento");
    // The widget is deleted after it closes, so closeEvent is the last point at which the window
    // does any work.
    setAttribute(Qt::WA_DeleteOnClose);
    construir();
    // Form_Load runs after construir because it uses the boxes and the selectors' lists that
    // construir creates.
    Form_Load();
}

frmKREstablecimiento::~frmKREstablecimiento() = default;

void frmKREstablecimiento::construir() {
    using FormKit::textBox;
    // Boxes with their Tags (the fields the binder fills), lengths and key filters.
    txtCIM_ = textBox(this, "txtCIM", 8);
    txtDomicilio_ = textBox(this, "txtDomicilio", 40);
    txtProvin_ = textBox(this, "txtProvin", 2);
    picProvin_ = FormKit::pictureButton(this, "picProvin");
    txtMuni_ = textBox(this, "txtMuni", 2);
    picMuni_ = FormKit::pictureButton(this, "picMuni");
    txtNombreMunicipio_ = textBox(this, "txtNombreMunicipio", 12);
    txtNombreProv_ = textBox(this, "txtNombreProv", 16);
    // Each bound box paired with its record tag and its key filter; numeric boxes accept only
    // natural numbers. txtNombreProv_ is not in the table, so it is neither bound nor filtered.
    const struct {
        QLineEdit* caja;
        const char* tag;
        bool numerica;
    } cajas[] = {
        {txtCIM_, "Cim", false},   {txtDomicilio_, "Domicilio", false}, {txtProvin_, "Provin", true},
        {txtMuni_, "CODMUN", true}, {txtNombreMunicipio_, "Munici", false},
    };
    for (const auto& c : cajas) {
        GeneralKR::FijarTag(*c.caja, QString::fromLatin1(c.tag));
        if (c.numerica)
            GeneralKR::FiltrarNaturales(c.caja);
        else
            GeneralKR::FiltrarAceptables(c.caja);
        FormKit::setBackground(c.caja, FormKit::enabledBackground());
    }
    // The province name is only displayed; NoFocus keeps Tab and clicks from stopping on it.
    FormKit::disabledBox(txtNombreProv_);
    txtNombreProv_->setFocusPolicy(Qt::NoFocus);
    FormKit::disabledBox(txtNombreMunicipio_);  // until the province says otherwise

    cmdAceptar_ = FormKit::commandButton(this, "cmdAceptar");
    cmdCancelar_ = FormKit::commandButton(this, "cmdCancelar");
    FormKit::pictureOnButton(cmdAceptar_, "picAceptar", Imagen(QStringLiteral("buttons/aceptar")));
    FormKit::pictureOnButton(cmdCancelar_, "picCancelar", Imagen(QStringLiteral("buttons/cancelar")));
    colocar();

    QWidget* const orden[] = {txtCIM_, txtDomicilio_, txtProvin_, picProvin_, txtMuni_,
                              picMuni_, txtNombreMunicipio_, cmdAceptar_, cmdCancelar_};
    // Links each widget to the next one; starting at index 1 gives eight links for the nine
    // widgets.
    for (size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);

    crearSelectores();
    GeneralKR::ComprobarAlEditar(kPantalla, *this, "txt_Change");
    connect(cmdAceptar_, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(cmdCancelar_, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });

    // The window previews keys and focus changes of every control.
    for (QWidget* control : findChildren<QWidget*>()) control->installEventFilter(this);
}

// The declarant's data at the top, then the establishment's boxes under their labels, the
// buttons at the bottom right.
void frmKREstablecimiento::colocar() {
    using FormKit::label;
    auto* lblDatosDte = FormKit::boldLabel(this, "lblDatosDte");
    auto* declarante = new QGridLayout;
    declarante->setHorizontalSpacing(8);
    declarante->addWidget(label(this, "lblNIF"), 0, 0);
    declarante->addWidget(label(this, "lblNIFDte"), 0, 1);
    declarante->addWidget(label(this, "lblDte"), 1, 0);
    declarante->addWidget(label(this, "lblNomDte"), 1, 1);
    declarante->setColumnStretch(1, 1);
    auto* linea = FormKit::named<QFrame>(this, "linDatos");
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);

    txtCIM_->setFixedWidth(FormKit::twips(1170));
    txtDomicilio_->setMinimumWidth(FormKit::twips(4800));
    txtProvin_->setFixedWidth(FormKit::twips(450));
    txtMuni_->setFixedWidth(FormKit::twips(450));
    txtNombreProv_->setMinimumWidth(FormKit::twips(2400));
    txtNombreMunicipio_->setMinimumWidth(FormKit::twips(2400));

    // A row of widgets at their own size, 2 pixels apart, with a trailing stretch that keeps them
    // packed to the left.
    auto fila = [](std::initializer_list<QWidget*> widgets) {
        auto* caja = new QHBoxLayout;
        caja->setSpacing(2);
        for (QWidget* w : widgets) caja->addWidget(w);
        caja->addStretch();
        return caja;
    };
    // Codes go in column 0 and names in column 1, which takes the extra width; rows 2 and 5 are
    // empty 8-pixel gaps between the groups.
    auto* rejilla = new QGridLayout;
    rejilla->setHorizontalSpacing(8);
    rejilla->setVerticalSpacing(2);
    const Qt::Alignment abajo = Qt::AlignLeft | Qt::AlignBottom;
    rejilla->addWidget(label(this, "lblCIM"), 0, 0, abajo);
    rejilla->addWidget(label(this, "lblDomicilio"), 0, 1, abajo);
    rejilla->addWidget(txtCIM_, 1, 0);
    rejilla->addWidget(txtDomicilio_, 1, 1);
    rejilla->setRowMinimumHeight(2, 8);
    rejilla->addWidget(label(this, "lblProvin"), 3, 0, abajo);
    rejilla->addWidget(label(this, "lblNombreProvincia"), 3, 1, abajo);
    rejilla->addWidget(txtProvin_, 4, 0, Qt::AlignLeft);
    rejilla->addLayout(fila({txtNombreProv_, picProvin_}), 4, 1);
    rejilla->setRowMinimumHeight(5, 8);
    rejilla->addWidget(label(this, "lblMuni"), 6, 0, abajo);
    rejilla->addWidget(label(this, "lblMunici"), 6, 1, abajo);
    rejilla->addLayout(fila({txtMuni_, picMuni_}), 7, 0);
    rejilla->addLayout(fila({txtNombreMunicipio_}), 7, 1);
    rejilla->setColumnStretch(1, 1);

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(lblDatosDte);
    todo->addLayout(declarante);
    todo->addWidget(linea);
    todo->addLayout(rejilla);
    todo->addStretch();
    todo->addSpacing(10);
    todo->addLayout(FormKit::buttonRow({cmdAceptar_, cmdCancelar_}));
}

void frmKREstablecimiento::crearSelectores() {
    using Clave = SelectorCodigo::Clave;
    // The selector drives the code box, the name box, the button and the list named lsvProvin,
    // with numeric keys.
    provincia_ = new SelectorCodigo(this, {txtProvin_, txtNombreProv_, picProvin_, "lsvProvin"}, Clave::Numerica);
    provincia_->codigoActual = [] { return GeneralKR::ConCeros(objEstablecimientos().Provin, 2); };
    // A changed code and a code that is not found both take the same path, so the municipality
    // boxes are switched by the new province before the record is updated.
    provincia_->alCambiar = provincia_->alNoEncontrar = [this] { AplicarCodigo(true); };
    provincia_->alEncontrar = [this] { VentanasRegistro::ProvinciaEncontrada(*this, kPantalla); };
    // After a pick: the municipality button in the home province, else the municipality name.
    provincia_->siguiente = [this](bool) -> QWidget* {
        const QTreeWidgetItem* fila = provincia_->lista()->currentItem();
        // A picked row whose key equals kClaveProvinciaPropia sends focus to the municipality
        // button. Any other row, or no current row, sends it to the municipality name box.
        return fila && ListViews::Key(fila) == kClaveProvinciaPropia ? static_cast<QWidget*>(picMuni_)
                                                                      : txtNombreMunicipio_;
    };
    provincia_->introAbre = true;

    municipio_ = new SelectorCodigo(this, {txtMuni_, txtNombreMunicipio_, picMuni_, "lsvMunicipios"}, Clave::Numerica);
    municipio_->codigoActual = [] { return GeneralKR::ConCeros(objEstablecimientos().CMuni, 2); };
    municipio_->alCambiar = municipio_->alNoEncontrar = [this] { AplicarCodigo(false); };
    municipio_->alEncontrar = [this] { VentanasRegistro::MunicipioEncontrado(*this, kPantalla); };
    // After a municipality is chosen, focus wraps back to the first box.
    municipio_->siguiente = [this](bool) -> QWidget* { return txtCIM_; };
    municipio_->introAbre = true;

    // OK looks up the code being edited first; the way to Cancel looks nothing up.
    for (SelectorCodigo* selector : {provincia_, municipio_}) {
        selector->buscarAntesDe(cmdAceptar_);
        selector->silenciarCon(cmdCancelar_);
    }
}

void frmKREstablecimiento::AplicarCodigo(bool provincia) {
    if (provincia) GeneralKR::HabilitarMunicipio(*this);
    GeneralKR::ComprobarCambios(kPantalla, *this);
}

// ---- loading ------------------------------------------------------------------------------------

void frmKREstablecimiento::Form_Load() {
    Manejadores::Ejecutar(*this, "Form_Load", [this] {
        AnadirCaptions();
        GeneralKR::InicializarListas(nullptr, provincia_->lista(), municipio_->lista());
        MostrarDatos();
        PresentaBotones();
        // Runs after MostrarDatos so that it works on the province now shown in the boxes.
        GeneralKR::HabilitarMunicipio(*this);
    });
}

void frmKREstablecimiento::AnadirCaptions() {
    GeneralKR::ConContexto("frmKREstablecimiento.AnadirCaptions", [this] {
        using GeneralKR::Texto;
        setWindowTitle(Texto(32));
        VentanasRegistro::DatosDeclarante(*this, "lblDte", "lblNIFDte", "lblNomDte");
        VentanasRegistro::PonerTextos(*this, {{"lblCIM", Texto(19)},
                                              {"lblDomicilio", Texto(9)},
                                              {"lblProvin", Texto(69)},
                                              {"lblNombreProvincia", Texto(70)},
                                              {"lblMuni", Texto(71)},
                                              {"lblMunici", Texto(72)}});
        cmdAceptar_->setText(Texto(28));
        cmdCancelar_->setText(Texto(29));
    });
}

void frmKREstablecimiento::MostrarDatos() {
    GeneralKR::ConContexto("frmKREstablecimiento.MostrarDatos", [this] {
        const cKREstablecimientos& est = objEstablecimientos();
        txtCIM_->setText(est.CIM);
        // A zero code means none and shows an empty box rather than "0". The municipality goes
        // through ConCeros with width 2, while the province is shown as a plain number.
        txtMuni_->setText(est.CMuni == 0 ? QString() : GeneralKR::ConCeros(est.CMuni, 2));
        txtNombreMunicipio_->setText(est.Munici);
        txtProvin_->setText(est.Provin == 0 ? QString() : QString::number(est.Provin));
        // The province name is looked up even when the code is 0.
        txtNombreProv_->setText(GeneralKR::ObtenerNombreProvincia(est.Provin));
        txtDomicilio_->setText(est.Domicilio);
    });
}

void frmKREstablecimiento::PresentaBotones() {
    for (SelectorCodigo* selector : {provincia_, municipio_}) selector->mostrarBoton(false);
}

// ---- commands -----------------------------------------------------------------------------------

void frmKREstablecimiento::cmdAceptar_Click() {
    Manejadores::Ejecutar(*this, "cmdAceptar_Click", [this] { AceptarDatos(); });
}

// An untouched record closes the window as it is; a changed one is stored only when it passes
// the checks (the window that comes back then reselects it by its key). A save another copy of
// the program refuses or keeps waiting is told, and the window stays with what was typed.
void frmKREstablecimiento::AceptarDatos() {
    // Keeps the hourglass for the whole method, including validation and the save.
    MousePointer::Reloj reloj;
    cKREstablecimientos& est = objEstablecimientos();
    // An unmodified record only unloads; closeEvent then takes care of the return.
    if (!est.Modificado) return Ventanas::Descargar(this);
    // ValidarDatos short-circuits the call, so invalid data never reaches GuardarValidado, and the
    // window unloads only when SinPisarOtraCopia reports success.
    if (GeneralKR::SinPisarOtraCopia([&] { return est.ValidarDatos() && est.GuardarValidado(); }))
        GeneralKR::TrasGuardar([this] { Ventanas::Descargar(this); });
}

void frmKREstablecimiento::cmdCancelar_Click() {
    Manejadores::Ejecutar(*this, "cmdCancelar_Click", [this] { Ventanas::Descargar(this); });
}

// However the window closes, the establishment just edited becomes the one to reselect, the
// record is no longer marked modified, and the window that opened the editor comes back (unless
// the program is ending).
void frmKREstablecimiento::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // The flag makes the unload steps run once, even if close is delivered again.
    if (descargado_) return;
    descargado_ = true;
    Manejadores::Ejecutar(*this, "Form_Unload", [] {
        cKREstablecimientos& est = objEstablecimientos();
        est.SelCSES = est.CSES;
        est.Modificado = false;
        // Only DesdeLista returns to the establishment list; any other Procedencia goes back to
        // the annexes.
        Ventanas::Volver(est.Procedencia == establecimiento::DesdeLista ? MostrarListaEstablecimientos
                                                                        : VolverAAnexos);
    });
    MousePointer::setDefault();
}

bool frmKREstablecimiento::eventFilter(QObject* watched, QEvent* event) {
    // VistaPrevia consumes the events it handles; all others fall through to the default
    // filtering.
    return VentanasRegistro::VistaPrevia(*this, kPantalla, "Form_KeyUp", cmdAceptar_, cmdCancelar_,
                                         watched, event) ||
           QWidget::eventFilter(watched, event);
}

void MostrarEditorEstablecimiento() {
    MousePointer::Reloj reloj;
    Ventanas::MostrarHija(new frmKREstablecimiento);
    // Lets the new child window paint before the hourglass ends with the function.
    QApplication::processEvents();
}
