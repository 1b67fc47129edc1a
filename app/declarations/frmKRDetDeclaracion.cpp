#include "frmKRDetDeclaracion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "declarations/VistaDeclaracion.h"
#include "records/cKRAnexos.h"
#include "records/cKRDeclaraciones.h"
#include "declarations/frmKRDeclaracion.h"
#include "declarations/frmKRListaDeclaraciones.h"
#include "records/cKREstablecimientos.h"
#include "register/VentanasRegistro.h"
#include "register/frmKREstablecimiento.h"
#include "common/DataServer.h"
#include "common/FormHelpers.h"
#include "common/GeneralKR.h"
#include "common/Images.h"
#include "common/Rutas.h"
#include "common/StringTable.h"
#include "common/frmKRMsgBox.h"
#include "common/FormKit.h"
#include "toolkit/ListaConCabeceras.h"
#include "common/Manejadores.h"
#include "common/MousePointer.h"
#include "toolkit/Valbox.h"

namespace {

using GeneralKR::objAnexos;
using GeneralKR::objEstablecimientos;

constexpr const char* kVentana = "frmKRDetDeclaracion";

// The list's columns: the hidden key, CIM, address, province, municipality and the products with
// annex lines (widths in twips), with the string ids of the columns' and the labels' captions.
constexpr int32_t kAnchos[] = {0, 1170, 3150, 1275, 2650, 1350};
constexpr int kTitulos[] = {19, 9, 70, 72, 87};
constexpr int kEtiquetas[] = {19, 9, 69, 71, 87};
constexpr int kColumnaProductos = 5;
constexpr int kAltoLista = 150;

// The place of the exempt or base box of product n among the twelve.
size_t indiceCasilla(int n, bool base) { return static_cast<size_t>(2 * (n - 1) + (base ? 1 : 0)); }

}  // namespace

frmKRDetDeclaracion::frmKRDetDeclaracion(QWidget* parent) : QWidget(parent) {
    FormKit::setUpWindow(this, kVentana);
    setAttribute(Qt::WA_DeleteOnClose);
    crearControles();
    Manejadores::Ejecutar(*this, "Form_Load", [this] { Form_Load(); });
}

// Shown for the first time: every activation from now on runs PresentaBotones, and so does this
// first showing.
void frmKRDetDeclaracion::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (mostrada_) return;
    mostrada_ = true;
    Ventanas::PrepararHija(this, [this] { Form_Activate(); });
    Form_Activate();
}

void frmKRDetDeclaracion::Form_Activate() {
    if (!descargado_)
        Manejadores::Ejecutar(*this, "Form_Activate", [this] { PresentaBotones(); });
}

// The boxes commit when they lose the focus, also while the window is being destroyed: from here
// on nothing of theirs reaches the window.
frmKRDetDeclaracion::~frmKRDetDeclaracion() {
    for (Valbox* box : casillas_) box->disconnect(this);
}

// ---- controls -----------------------------------------------------------------------------------------

void frmKRDetDeclaracion::crearControles() {
    auto* vertical = new QVBoxLayout(this);
    auto* cabecera = new QGridLayout;
    cabecera->setHorizontalSpacing(10);
    datos_ = std::make_unique<VistaDeclaracion::BloqueDatos>(this, cabecera, 0);
    vertical->addLayout(cabecera);
    vertical->addSpacing(8);

    lblDatosAnexo_ = FormKit::boldLabel(this, "lblDatosAnexo");
    vertical->addWidget(lblDatosAnexo_);

    // The list with its caption labels sits in a panel of its own size; its buttons to its right.
    auto* panel = new QWidget(this);
    lista_ = new ListaConCabeceras(panel, "lsvEstablecimientos", {std::begin(kAnchos), std::end(kAnchos)},
                                   {"lblCIM", "lblDomicilio", "lblProvincia", "lblMunicipio", "lblEstAnexos"});
    lsvEstablecimientos_ = lista_->lista();
    lsvEstablecimientos_->installEventFilter(this);
    panel->setFixedSize(lista_->ancho(), lista_->colocar(0, 0, kAltoLista));
    cmdNuevo_ = FormKit::commandButton(this, "cmdNuevo");
    cmdDatos_ = FormKit::commandButton(this, "cmdDatos");
    cmdEliminar_ = FormKit::commandButton(this, "cmdEliminar");
    FormKit::pictureOnButton(cmdNuevo_, "picNuevo", Imagen(QStringLiteral("buttons/nuevo")));
    picDatos_ = FormKit::pictureOnButton(cmdDatos_, "picDatos");
    picEliminar_ = FormKit::pictureOnButton(cmdEliminar_, "picEliminar");
    auto* botonesLista = new QVBoxLayout;
    for (QPushButton* boton : {cmdNuevo_, cmdDatos_, cmdEliminar_}) botonesLista->addWidget(boton);
    botonesLista->addStretch();
    auto* establecimientos = new QHBoxLayout;
    establecimientos->addWidget(panel);
    establecimientos->addLayout(botonesLista);
    establecimientos->addStretch();
    vertical->addLayout(establecimientos);
    vertical->addSpacing(8);

    auto* rejilla = new QGridLayout;
    rejilla->setHorizontalSpacing(10);
    productos_ = std::make_unique<VistaDeclaracion::RejillaProductos>(
        this, rejilla, 0, "cnuExento", "cnuBaseImp",
        [this](const QString& nombre, int n, bool base) -> QWidget* { return crearCasilla(nombre, n, base); });
    lblTotalCuota_ = VistaDeclaracion::etiquetaValor(this, "lblTotalCuota");
    lblTotalCuota_->setFont(lblDatosAnexo_->font());
    rejilla->addWidget(lblTotalCuota_, productos_->filaSiguiente(), VistaDeclaracion::RejillaProductos::kColumnaCuota);
    vertical->addLayout(rejilla);
    vertical->addSpacing(12);

    cmdGuardarDeclaracion_ = FormKit::commandButton(this, "cmdGuardarDeclaracion");
    cmdCerrarAnexo_ = FormKit::commandButton(this, "cmdCerrarAnexo");
    picGuardarDeclaracion_ = FormKit::pictureOnButton(cmdGuardarDeclaracion_, "picGuardarDeclaracion");
    FormKit::pictureOnButton(cmdCerrarAnexo_, "picCerrarAnexo", Imagen(QStringLiteral("buttons/cerrar")));
    vertical->addLayout(FormKit::buttonRow({cmdGuardarDeclaracion_, cmdCerrarAnexo_}));
    vertical->setSizeConstraint(QLayout::SetFixedSize);
    crearOrdenes();
}

// A box of the twelve (exempt supplies or base of product n): eleven integer digits and two
// decimals, not locked.
Valbox* frmKRDetDeclaracion::crearCasilla(const QString& nombre, int n, bool base) {
    auto* box = FormKit::named<Valbox>(this, nombre.toLatin1().constData());
    box->setEnteros(11);
    box->setDecimales(2);
    box->setLocked(false);
    box->setAlignment(Qt::AlignRight);
    casillas_[indiceCasilla(n, base)] = box;
    const QByteArray alConfirmar = nombre.toLatin1() + "_LostFocus";
    connect(box, &Valbox::gotFocus, this, [box] { GeneralKR::SeleccionarAlEntrar(box); });
    connect(box, &Valbox::committed, this, [this, n, base, alConfirmar] {
        if (!descargado_)
            Manejadores::Ejecutar(*this, alConfirmar.constData(), [this, n, base] { ConfirmarValor(n, base); });
    });
    return box;
}

void frmKRDetDeclaracion::crearOrdenes() {
    // A command first commits the box being edited.
    Manejadores::AlPulsar(
        this,
        {{cmdNuevo_, "cmdNuevo_Click", &frmKRDetDeclaracion::cmdNuevo_Click},
         {cmdDatos_, "cmdDatos_Click", &frmKRDetDeclaracion::cmdDatos_Click},
         {cmdEliminar_, "cmdEliminar_Click", &frmKRDetDeclaracion::cmdEliminar_Click},
         {cmdGuardarDeclaracion_, "cmdGuardarDeclaracion_Click", &frmKRDetDeclaracion::cmdGuardarDeclaracion_Click},
         {cmdCerrarAnexo_, "cmdCerrarAnexo_Click", &frmKRDetDeclaracion::cmdCerrarAnexo_Click}},
        &frmKRDetDeclaracion::ConfirmarCasillaActiva);
    Manejadores::Conectar(lsvEstablecimientos_, &QTreeWidget::itemClicked, this, "lsvEstablecimientos_Click",
                          [this] { lsvEstablecimientos_Click(); });
    Manejadores::Conectar(lsvEstablecimientos_, &QTreeWidget::itemDoubleClicked, this,
                          "lsvEstablecimientos_DblClick", [this] { cmdDatos_Click(); });
}

Valbox* frmKRDetDeclaracion::casilla(int n, bool base) const {
    return casillas_.at(indiceCasilla(n, base));
}

// ---- opening ----------------------------------------------------------------------------------------------

void frmKRDetDeclaracion::Form_Load() {
    AnadirCaptions();
    cKRAnexos& anexos = objAnexos();
    anexos.DiferenciasDeTipo = false;
    anexos.InicializarDatos();
    if (anexos.Procedencia == anexos::DesdeResumen) anexos.CargarAnexos();
    anexos.ComprobarDiferenciasDeTipo();
    InicializarLista();
    InicializarControles();
    RellenarEstDecl(objEstablecimientos().SelCSES);
    MostrarDatos();
}

void frmKRDetDeclaracion::AnadirCaptions() {
    using GeneralKR::Texto;
    setWindowTitle(Texto(172) + QLatin1Char(':'));
    datos_->AnadirCaptions();
    productos_->AnadirCaptions(GeneralKR::objDeclaraciones().Ejercicio);
    lblDatosAnexo_->setText(Texto(172));
    for (int c = 1; c <= kColumnaProductos; ++c) {
        lista_->cabecera(c)->setText(Texto(kEtiquetas[c - 1]));
        lista_->cabecera(c)->setIndent(3);
    }
    lista_->cabecera(kColumnaProductos)->setBuddy(lsvEstablecimientos_);
    cmdNuevo_->setText(Texto(97));
    cmdDatos_->setText(Texto(98));
    cmdEliminar_->setText(Texto(99));
    cmdGuardarDeclaracion_->setText(Texto(95));
    cmdCerrarAnexo_->setText(Texto(20));
}

void frmKRDetDeclaracion::InicializarLista() {
    lsvEstablecimientos_->clear();
    QStringList titulos{QStringLiteral("Clave")};
    for (int id : kTitulos) titulos << GeneralKR::Recortar(GeneralKR::Texto(id));
    lsvEstablecimientos_->setHeaderLabels(titulos);
}

void frmKRDetDeclaracion::InicializarControles() {
    for (Valbox* box : casillas_) {
        box->setAppearance(0);
        box->setFormato(Valbox::MascaraImporte);
    }
}

void frmKRDetDeclaracion::RellenarEstDecl(int32_t elegido) {
    GeneralKR::ConContexto(std::string(kVentana) + ".RellenarEstDecl", [this, elegido] {
        lsvEstablecimientos_->clear();
        cKRAnexos& anexos = objAnexos();
        anexos.RellenarEstDecl();
        const QHash<int32_t, QString> productos = anexos.ProductosPorEstablecimiento();
        const bool lleno = VentanasRegistro::RellenarEstablecimientos(
            lsvEstablecimientos_, anexos.BufferEstDecl, elegido,
            [&productos](QTreeWidgetItem* item, int32_t clave) {
                item->setText(kColumnaProductos, productos.value(clave));
            });
        if (!lleno) return;
        anexos.CSES = VentanasRegistro::ClaveActual(lsvEstablecimientos_);
        CargarAnexos();
    });
}

// ---- the current establishment ----------------------------------------------------------------------------

void frmKRDetDeclaracion::CargarAnexos(int32_t lngCSES) {
    cKRAnexos& anexos = objAnexos();
    if (lngCSES != 0) {
        anexos.GuardarAnexo();
        anexos.CSES = lngCSES;
        anexos.InicializarDatos();
    }
    anexos.ObtenerAnexoEstab();
    MostrarDatos();
}

void frmKRDetDeclaracion::MostrarDatos() {
    const cKRAnexos& anexos = objAnexos();
    const int16_t ejercicio = GeneralKR::objDeclaraciones().Ejercicio;
    const bool hay = lsvEstablecimientos_->topLevelItemCount() > 0;
    for (int n = 1; n <= declaraciones::Productos; ++n) {
        const declaraciones::ValoresProducto& valores = anexos.Escalados(n);
        const bool activa = hay && (n < declaraciones::Productos || VistaDeclaracion::ConProducto6(ejercicio));
        for (const bool base : {false, true}) {
            Valbox* box = casilla(n, base);
            box->setEnabled(activa);
            box->setLocked(!activa);
            FormKit::setBackground(box, activa ? FormKit::enabledBackground() : FormKit::disabledBackground());
            const int64_t valor = base ? valores.BASIM : valores.SUMEX;
            if (valor == 0)
                box->setValor(QString());
            else
                box->setCentesimas(valor);
        }
        productos_->MostrarTipoYCuota(n, valores, ejercicio);
    }
    lblTotalCuota_->setText(VistaDeclaracion::Importe(anexos.TotalCuotas()));
    PresentaBotonGuardar();
}

// A committed value that differs from the model's marks the annex changed; a base recomputes the
// six amounts, an exempt value leaves them.
void frmKRDetDeclaracion::ConfirmarValor(int n, bool base) {
    cKRAnexos& anexos = objAnexos();
    declaraciones::ValoresProducto& valores = anexos.Escalados(n);
    int64_t& valor = base ? valores.BASIM : valores.SUMEX;
    const int64_t tecleado = casilla(n, base)->centesimas();
    if (tecleado != valor) {
        valor = tecleado;
        anexos.Modificado = true;
    }
    RevisarTipos();
    if (base) anexos.CalcularCuotas();
    MostrarDatos();
}

// The rate table is applied, without asking, at the first commit once the annex has changes.
void frmKRDetDeclaracion::RevisarTipos() {
    cKRAnexos& anexos = objAnexos();
    if (anexos.Modificado && anexos.DiferenciasDeTipo) {
        anexos.ActualizarTipos();
        anexos.DiferenciasDeTipo = false;
    }
}

void frmKRDetDeclaracion::ConfirmarCasillaActiva() {
    for (Valbox* box : casillas_)
        if (box->hasFocus() && !box->isReadOnly()) box->confirmar();
}

void frmKRDetDeclaracion::PresentaBotones() {
    VentanasRegistro::PresentaBotones(lsvEstablecimientos_, cmdDatos_, cmdEliminar_, picDatos_, picEliminar_);
}

void frmKRDetDeclaracion::PresentaBotonGuardar() {
    const bool modificado = objAnexos().Modificado;
    cmdGuardarDeclaracion_->setEnabled(modificado);
    FormKit::setPicture(picGuardarDeclaracion_, FormKit::kPictureAccept, modificado);
}

// ---- the list's events ------------------------------------------------------------------------------------

void frmKRDetDeclaracion::lsvEstablecimientos_Click() {
    if (lsvEstablecimientos_->topLevelItemCount() == 0) return;
    const int32_t clave = VentanasRegistro::ClaveActual(lsvEstablecimientos_);
    CargarAnexos(clave);
    objAnexos().CSES = clave;
    lsvEstablecimientos_->setFocus();
}

bool frmKRDetDeclaracion::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lsvEstablecimientos_ && event->type() == QEvent::KeyRelease &&
        !static_cast<QKeyEvent*>(event)->isAutoRepeat())
        Manejadores::Ejecutar(*this, "lsvEstablecimientos_KeyUp", [this] { lsvEstablecimientos_Click(); });
    return QWidget::eventFilter(watched, event);
}

// ---- commands ------------------------------------------------------------------------------------------------

// A failed save keeps the table in memory and the annex marked changed, so it can be tried again;
// the message says why it failed.
void frmKRDetDeclaracion::cmdGuardarDeclaracion_Click() {
    cKRAnexos& anexos = objAnexos();
    anexos.GuardarAnexo();
    if (!anexos.Modificado) return;
    int32_t causa = KRRechazo::Anexos::Guardado;
    if (anexos.GuardarDeclaracion(&causa)) {
        anexos.Modificado = false;
        PresentaBotonGuardar();
    } else {
        GeneralKR::AvisarRechazo(MotivoDelFallo(causa), this);
    }
}

QString frmKRDetDeclaracion::MotivoDelFallo(int32_t causa) {
    namespace R = KRRechazo::Anexos;
    using GeneralKR::IDI;
    switch (causa) {
        case R::CambiadoPorOtraCopia:
            return IDI(QStringLiteral("Otra copia del programa ha cambiado las líneas de esta declaración desde que se "
                                      "abrió esta ventana: no se ha guardado nada"),
                       QStringLiteral("Programaren beste kopia batek aitorpen honen lerroak aldatu ditu leiho hau ireki "
                                      "zenetik: ez da ezer gorde")) +
                   GeneralKR::ComoSeguir(QStringLiteral("la declaración"), QStringLiteral("aitorpena"));
        case R::DeclaracionBorrada:
            return IDI(QStringLiteral("Otra copia del programa ha borrado esta declaración: no se ha guardado nada"),
                       QStringLiteral("Programaren beste kopia batek aitorpen hau ezabatu du: ez da ezer gorde")) +
                   GeneralKR::ComoSeguir();
        case R::EstablecimientoBorrado:
            return EstablecimientoBorrado(objAnexos().EstablecimientoBorrado());
        case R::OtraCopiaOcupada:
            return GeneralKR::TextoOtraCopiaOcupada();
        default:
            return GeneralKR::Texto(89);
    }
}

// The refusal of lines under an establishment another copy deleted, with the way on: closing the
// window, or, when its code is known (the establishment is still listed, with its lines), taking
// its amounts out and saving again.
QString frmKRDetDeclaracion::EstablecimientoBorrado(const QString& cim) {
    using GeneralKR::IDI;
    if (cim.isEmpty())
        return IDI(QStringLiteral("Otra copia del programa ha borrado un establecimiento de estas líneas: no se ha "
                                  "guardado nada"),
                   QStringLiteral("Programaren beste kopia batek lerro hauetako establezimendu bat ezabatu du: ez "
                                  "da ezer gorde")) +
               GeneralKR::ComoSeguir();
    return IDI(QStringLiteral("Otra copia del programa ha borrado el establecimiento %1 de estas líneas: no se ha "
                              "guardado nada"),
               QStringLiteral("Programaren beste kopia batek lerro hauetako %1 establezimendua ezabatu du: ez da "
                              "ezer gorde"))
               .arg(cim) +
           GeneralKR::ComoSeguir() +
           IDI(QStringLiteral(", o borre los importes de ese establecimiento y vuelva a guardar"),
               QStringLiteral(", edo ezabatu establezimendu horren zenbatekoak eta gorde berriro"));
}

bool frmKRDetDeclaracion::PerderCambios() {
    GeneralKR::intRespuesta = GeneralKR::Mensaje(GeneralKR::Texto(90), GeneralKR::Texto(95), false);
    return GeneralKR::intRespuesta == 1;
}

// The declaration is read again before the window goes, so the summary shows the sums of the last
// save; a declaration that cannot be read leaves the annex window on screen. One that another copy
// of the program deleted is told once, and the window goes back to the declarations list.
void frmKRDetDeclaracion::cmdCerrarAnexo_Click() {
    MousePointer::Reloj reloj;
    if (objAnexos().Modificado && !PerderCambios()) return;
    cKRDeclaraciones& declaracion = GeneralKR::objDeclaraciones();
    declaracion.Modo = declaracion::Abrir;
    const bool almacenada = declaracion.InicializarDatos();
    if (!almacenada) GeneralKR::AvisarYaNoExiste(GeneralKR::YaNoExiste::Declaracion, windowTitle());
    Salir();
    if (almacenada)
        MostrarDeclaracion();
    else
        MostrarListaDeclaraciones();
}

void frmKRDetDeclaracion::cmdNuevo_Click() {
    if (objAnexos().Modificado) objAnexos().GuardarAnexo();
    objEstablecimientos().PrepararEdicion(establecimiento::DesdeAnexos, 0);
    Salir();
    MostrarEditorEstablecimiento();
}

// Unsaved changes of the current establishment are kept in the annex first. When another copy of
// the program has deleted the establishment, the list is read again with its row still current:
// while the annex holds lines of it, it stays listed so that they can be removed.
void frmKRDetDeclaracion::cmdDatos_Click() {
    const int32_t clave = VentanasRegistro::ClaveActual(lsvEstablecimientos_);
    if (clave != 0 && objAnexos().Modificado) objAnexos().GuardarAnexo();
    VentanasRegistro::EditarEstablecimiento(*this, lsvEstablecimientos_, establecimiento::DesdeAnexos, [this] { Salir(); },
                                            [this, clave] {
                                                RellenarEstDecl(clave);
                                                PresentaBotones();
                                            });
}

void frmKRDetDeclaracion::cmdEliminar_Click() {
    using GeneralKR::Texto;
    const int32_t clave = VentanasRegistro::ClaveActual(lsvEstablecimientos_);
    if (objAnexos().Modificado) {
        GeneralKR::Mensaje(Texto(191), Texto(88), true);
    } else if (clave != 0) {
        cKREstablecimientos& est = objEstablecimientos();
        // The delete asks again itself: another copy of the program may have saved a line of the
        // establishment since.
        if (!est.EstablecimientosSinAnexos(clave) || !est.EliminarEstablecimiento(clave)) {
            GeneralKR::Mensaje(Texto(58), Texto(88), true);
        } else {
            RellenarEstDecl(objEstablecimientos().SelCSES);
            PresentaBotones();
        }
    }
    lsvEstablecimientos_->setFocus();
}

// ---- unloading ------------------------------------------------------------------------------------------------

void frmKRDetDeclaracion::Salir() {
    porComando_ = true;
    Ventanas::Descargar(this);
}

bool frmKRDetDeclaracion::PuedeTerminar() {
    bool puede = false;
    Manejadores::Ejecutar(*this, "Form_QueryUnload", [this, &puede] {
        ConfirmarCasillaActiva();
        puede = !objAnexos().Modificado || PerderCambios();
    });
    if (puede) porComando_ = true;
    return puede;
}

// Closed by the frame's close box or Ctrl+F4, the window closes as its Close command does: with
// changes, message 90 first. Unloaded by a command (or at the program's end) it just goes.
void frmKRDetDeclaracion::closeEvent(QCloseEvent* event) {
    if (!porComando_) {
        event->ignore();
        QTimer::singleShot(0, this, [this] {
            Manejadores::Ejecutar(*this, "cmdCerrarAnexo_Click", [this] {
                ConfirmarCasillaActiva();
                cmdCerrarAnexo_Click();
            });
        });
        return;
    }
    QWidget::closeEvent(event);
    if (descargado_) return;
    descargado_ = true;
    Manejadores::Ejecutar(*this, "Form_Unload", [] { objEstablecimientos().SelCSES = 0; });
    MousePointer::setDefault();
}

void MostrarDetalleDeclaracion() {
    MousePointer::Reloj reloj;
    auto* ventana = new frmKRDetDeclaracion;
    Ventanas::MostrarHija(ventana);
    GeneralKR::PosicionaFormulario(ventana, 0, 0);
    QApplication::processEvents();
}
