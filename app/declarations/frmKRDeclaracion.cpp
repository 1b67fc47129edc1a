/*
 * Builds the read-only declaration summary: BloqueDatos lays out the declarant block,
 * RejillaProductos the product grid of value labels, and a total row sits under it. The
 * constructor makes the controls, then runs Form_Load, which sets the captions and fills the
 * labels from objDeclaraciones. Each command unloads through Salir, which sets porComando_ first,
 * so closeEvent can tell a command's close from the frame's close box.
 */
#include "frmKRDeclaracion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "declarations/VistaDeclaracion.h"
#include "records/cKRAnexos.h"
#include "records/cKRDeclaraciones.h"
#include "declarations/frmKRDetDeclaracion.h"
#include "declarations/frmKRListaDeclaraciones.h"
#include "common/DataServer.h"
#include "common/FormHelpers.h"
#include "common/Images.h"
#include "common/StringTable.h"
#include "common/FormKit.h"
#include "common/Manejadores.h"
#include "common/MousePointer.h"
#include "toolkit/Ventanas.h"

namespace {
using GeneralKR::objDeclaraciones;
}  // namespace

frmKRDeclaracion::frmKRDeclaracion(QWidget* parent) : QWidget(parent) {
    FormKit::setUpWindow(this, "frmKRDeclaracion");
    // The window is deleted once closed, so nothing should keep its pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    crearControles();
    Manejadores::Ejecutar(*this, "Form_Load", [this] {
        AnadirCaptions();
        MostrarDatos();
    });
}

frmKRDeclaracion::~frmKRDeclaracion() = default;

void frmKRDeclaracion::crearControles() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    datos_ = std::make_unique<VistaDeclaracion::BloqueDatos>(this, grid, 0);
    // Rows 0 to 2 hold the data block, row 3 is a 12-pixel gap, and the products start at row 4.
    grid->setRowMinimumHeight(3, 12);
    productos_ = std::make_unique<VistaDeclaracion::RejillaProductos>(
        this, grid, 4, "lblExento", "lblBaseImp",
        [this](const QString& nombre, int, bool) { return VistaDeclaracion::etiquetaValor(this, nombre.toLatin1().constData()); });
    const int filaTotal = productos_->filaSiguiente();
    lblTotal_ = FormKit::boldLabel(this, "lblTotal");
    lblTotal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCuotaTotal_ = VistaDeclaracion::etiquetaValor(this, "lblCuotaTotal");
    lblCuotaTotal_->setFont(lblTotal_->font());
    const int cuota = VistaDeclaracion::RejillaProductos::kColumnaCuota;
    // The total's caption sits in the column left of the amounts, its value under them.
    grid->addWidget(lblTotal_, filaTotal, cuota - 1);
    grid->addWidget(lblCuotaTotal_, filaTotal, cuota);

    cmdDetalles_ = FormKit::commandButton(this, "cmdDetalles");
    cmdCerrarDec_ = FormKit::commandButton(this, "cmdCerrarDec");
    FormKit::pictureOnButton(cmdCerrarDec_, "picCerrar", Imagen(QStringLiteral("buttons/cerrar")));
    Manejadores::AlPulsar(cmdDetalles_, this, "cmdDetalles_Click", [this] { cmdDetalles_Click(); });
    Manejadores::AlPulsar(cmdCerrarDec_, this, "cmdCerrarDec_Click", [this] { cmdCerrarDec_Click(); });

    auto* vertical = new QVBoxLayout(this);
    vertical->addLayout(grid);
    vertical->addSpacing(12);
    vertical->addLayout(FormKit::buttonRow({cmdDetalles_, cmdCerrarDec_}));
    // The window's size follows the layout and cannot be resized.
    vertical->setSizeConstraint(QLayout::SetFixedSize);
}

void frmKRDeclaracion::AnadirCaptions() {
    const int16_t ejercicio = objDeclaraciones().Ejercicio;
    setWindowTitle(GeneralKR::Texto(33));
    datos_->AnadirCaptions();
    productos_->AnadirCaptions(ejercicio);
    lblTotal_->setText(GeneralKR::Texto(117));
    cmdDetalles_->setText(GeneralKR::Texto(87));
    cmdCerrarDec_->setText(GeneralKR::Texto(20));
}

// The total is the sum of the six amounts the record holds, not its stored total.
void frmKRDeclaracion::MostrarDatos() {
    const cKRDeclaraciones& declaracion = objDeclaraciones();
    for (int n = 1; n <= declaraciones::Productos; ++n) {
        const declaraciones::ValoresProducto& valores = declaracion.Escalados(n);
        // The cast holds because the crear callback made every exempt and base widget a QLabel.
        static_cast<QLabel*>(productos_->exento(n))->setText(VistaDeclaracion::Importe(valores.SUMEX));
        static_cast<QLabel*>(productos_->base(n))->setText(VistaDeclaracion::Importe(valores.BASIM));
        productos_->MostrarTipoYCuota(n, valores, declaracion.Ejercicio);
    }
    lblCuotaTotal_->setText(VistaDeclaracion::Importe(declaracion.TotalCuotas()));
}

void frmKRDeclaracion::Salir() {
    porComando_ = true;
    Ventanas::Descargar(this);
}

// Marking porComando_ keeps closeEvent from turning the program's end into a return to the list.
bool frmKRDeclaracion::PuedeTerminar() {
    porComando_ = true;
    return true;
}

// The declaration is read again first: one that another copy of the program deleted is told, and
// the declarations list comes back instead of an annex with nothing to save into.
void frmKRDeclaracion::cmdDetalles_Click() {
    cKRDeclaraciones& declaracion = objDeclaraciones();
    declaracion.Modo = declaracion::Abrir;
    if (!declaracion.InicializarDatos()) {
        GeneralKR::AvisarYaNoExiste(GeneralKR::YaNoExiste::Declaracion, windowTitle());
        Salir();
        MostrarListaDeclaraciones();
        return;
    }
    cKRAnexos& anexos = GeneralKR::objAnexos();
    // From the summary, the annex window's Form_Load loads the lines from the server, and the save
    // command starts off.
    anexos.Procedencia = anexos::DesdeResumen;
    anexos.Modificado = false;
    // The annex window is shown before the summary unloads.
    MostrarDetalleDeclaracion();
    Salir();
}

void frmKRDeclaracion::cmdCerrarDec_Click() {
    // The hourglass pointer lasts for the scope of this handler.
    MousePointer::Reloj reloj;
    Salir();
    MostrarListaDeclaraciones();
}

// The frame's close box goes back to the declarations list as the close command does, so the
// declarant's windows never all disappear while the main window's commands are off.
void frmKRDeclaracion::closeEvent(QCloseEvent* event) {
    if (!porComando_) {
        event->ignore();
        // Deferred with a zero timer so the close command runs after this event has been ignored,
        // not inside it.
        QTimer::singleShot(0, this, [this] {
            Manejadores::Ejecutar(*this, "cmdCerrarDec_Click", [this] { cmdCerrarDec_Click(); });
        });
        return;
    }
    QWidget::closeEvent(event);
    // The clean-up runs once even if the close event arrives again.
    if (descargado_) return;
    descargado_ = true;
    MousePointer::setDefault();
}

void MostrarDeclaracion() {
    auto* ventana = new frmKRDeclaracion;
    Ventanas::MostrarHija(ventana);
    GeneralKR::PosicionaFormulario(ventana, 0, 0);
    // Lets the new window paint before the caller goes on.
    QApplication::processEvents();
}
