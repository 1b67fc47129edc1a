/*
 * Writes the chosen declarants to a file. The constructor builds the controls; then, under
 * Form_Load, it sets the captions, proposes a file and lays the window out. Aceptar passes the
 * file path and a Ventana to ExporacionKR::ExportarDeclarantes. The Ventana carries two callbacks
 * that hide the buttons and drive the bar. The result then decides whether the window shows the
 * finished state, stays as it is, resets or unloads. Cancelar and Continuar both go through
 * Volver. The menu is off while the window is active and back on in Form_Unload.
 */
#include "frmKRFicheroAExportar.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "exchange/ControlesIntercambio.h"
#include "exchange/ExporacionKR.h"
#include "records/cKRDeclarante.h"
#include "common/FormHelpers.h"
#include "common/StringTable.h"
#include "common/FormKit.h"
#include "common/Manejadores.h"
#include "common/MousePointer.h"
#include "toolkit/Ventanas.h"

namespace {
constexpr int kMargen = 8;
constexpr int kAncho = 480;
constexpr int kAltoBoton = 30;
}  // namespace

frmKRFicheroAExportar::frmKRFicheroAExportar() : VentanaIntercambio("frmKRFicheroAExportar") {
    crearControles();
    // Layout comes last because colocarControles sizes lblFichero_ by heightForWidth of its text;
    // laid out before InicializarDatos, the label and frame would be sized for an empty path.
    Manejadores::Ejecutar(*this, "Form_Load", [this] {
        AnadirCaptions();
        InicializarDatos();
        colocarControles();
    });
}

frmKRFicheroAExportar::~frmKRFicheroAExportar() = default;

void frmKRFicheroAExportar::crearControles() {
    fraFichero_ = FormKit::frame(this, "fraFichero");
    lblFichero_ = FormKit::label(fraFichero_, "lblFichero");
    lblFichero_->setWordWrap(true);
    cmdModificar_ = Intercambio::BotonFichero(fraFichero_);
    lblAviso_ = FormKit::label(this, "lblAviso");
    barra_ = std::make_unique<BarraProgreso>(this);
    botones_ = std::make_unique<BotonesIntercambio>(this);

    Manejadores::AlPulsar(cmdModificar_, this, "cmdModificar_Click", [this] { cmdModificar_Click(); });
    Manejadores::AlPulsar(botones_->cmdAceptar, this, "cmdAceptar_Click", [this] { cmdAceptar_Click(); });
    Manejadores::AlPulsar(botones_->cmdCancelar, this, "cmdCancelar_Click", [this] { Volver(); });
    Manejadores::AlPulsar(botones_->CmdContinuar, this, "CmdContinuar_Click", [this] { Volver(); });
}

void frmKRFicheroAExportar::colocarControles() {
    const int anchoMarco = kAncho - 2 * kMargen;
    // With kAncho 480 the frame is 464 wide and the label 394. A path shorter than 30 px tall
    // gives a 66-tall frame, the bar at y 84, the buttons at y 134 and a 480 x 172 window.
    const int alto = lblFichero_->heightForWidth(anchoMarco - 70);
    fraFichero_->setGeometry(kMargen, kMargen, anchoMarco, std::max(alto, kAltoBoton) + 36);
    lblFichero_->setGeometry(10, 24, anchoMarco - 70, std::max(alto, kAltoBoton));
    // The button sits at x 414 inside the frame, right of the label, which ends at 10 + 394 = 404.
    cmdModificar_->setGeometry(anchoMarco - 50, 24, 40, kAltoBoton);
    int y = fraFichero_->y() + fraFichero_->height() + 10;
    barra_->colocar(kMargen, y, anchoMarco, 18);
    lblAviso_->setGeometry(kMargen, y + 24, anchoMarco, lblAviso_->sizeHint().height());
    y += 50;
    botones_->colocar(kAncho - kMargen, y);
    setFixedSize(kAncho, y + kAltoBoton + kMargen);
}

void frmKRFicheroAExportar::AnadirCaptions() {
    GeneralKR::ConContexto("frmKRFicheroAExportar.AnadirCaptions", [this] {
        setWindowTitle(GeneralKR::Texto(171));
        fraFichero_->setTitle(GeneralKR::Texto(86));
        lblAviso_->setText(GeneralKR::Texto(174));
        botones_->AnadirCaptions();
    });
}

void frmKRFicheroAExportar::InicializarDatos() {
    GeneralKR::ConContexto("frmKRFicheroAExportar.InicializarDatos", [this] {
        lblFichero_->setText(Intercambio::FicheroPropuesto());
        // Resets the buttons to the state they have before an export; the notice and the bar stay
        // hidden until a run.
        botones_->terminado(false);
        lblAviso_->hide();
        barra_->ocultar();
    });
}

void frmKRFicheroAExportar::cmdModificar_Click() {
    MousePointer::Reloj reloj;
    Intercambio::CambiarFichero(lblFichero_, QStringLiteral("Cambiar fichero de salida"), Intercambio::Uso::Escritura);
    // A new path can wrap onto more or fewer lines, so the label, the frame and the window's fixed
    // height are recomputed.
    colocarControles();
}

void frmKRFicheroAExportar::cmdAceptar_Click() {
    MousePointer::Reloj reloj;
    // The first callback hides Aceptar and Cancelar and shows the bar; the second moves the bar to
    // hechos out of total.
    ExporacionKR::Ventana ventana{objectName(), windowTitle(),
                                  [this] {
                                      botones_->cmdAceptar->hide();
                                      botones_->cmdCancelar->hide();
                                      barra_->mostrar();
                                  },
                                  [this](int32_t hechos, int32_t total) { barra_->avanzar(hechos, total); }};
    switch (ExporacionKR::ExportarDeclarantes(lblFichero_->text(), ventana)) {
    case ExporacionKR::Resultado::Exportado:
        botones_->terminado(true);
        lblAviso_->show();
        break;
    case ExporacionKR::Resultado::Rehusado:
        // Refused: nothing changes, so the user can pick another file or press Aceptar again.
        break;
    case ExporacionKR::Resultado::Ocupado:  // ready for the same export again
        barra_->ocultar();
        botones_->terminado(false);
        break;
    case ExporacionKR::Resultado::Fallido:
        // Unlike Volver, a failure unloads this window without calling MostrarPrincipal.
        Ventanas::Descargar(this);
        break;
    }
}

// Shared by Cancelar and Continuar: both unload this window and bring the main window back.
void frmKRFicheroAExportar::Volver() {
    MousePointer::Reloj reloj;
    Ventanas::Descargar(this);
    Ventanas::MostrarPrincipal();
}

// Runs on every activation; only Form_Unload turns the menu back on.
void frmKRFicheroAExportar::Form_Activate() { GeneralKR::Deshabilitar_menu(); }

void frmKRFicheroAExportar::Form_Unload() {
    GeneralKR::objDeclarante().InicializaDatos();
    GeneralKR::Habilitar_menu();
}
