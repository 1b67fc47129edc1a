/*
 * Imports declarants from a file and shows the result. The constructor builds the controls, with
 * the counters' frame hidden. Under Form_Load it lays them out, disables the menu once, sets the
 * captions and zeroes the counters; Form_Activate then reveals the frame. Aceptar runs
 * ImportarFichero under a wait cursor. ImportarFichero passes the automatic flag and the bar
 * callbacks to ImportacionKR::Import, shows the returned counters and then either finishes or
 * stays ready to retry. Cancelar and Continuar only unload the window, and Form_Unload re-enables
 * the menu.
 */
#include "frmKRImpDeclarantes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "exchange/ControlesIntercambio.h"
#include "exchange/ImportacionKR.h"
#include "records/cKRDeclarante.h"
#include "common/FormHelpers.h"
#include "common/StringTable.h"
#include "common/frmKRMsgBox.h"
#include "common/FormKit.h"
#include "common/Manejadores.h"
#include "common/MousePointer.h"
#include "toolkit/Ventanas.h"

namespace {
// Window size in twips, turned into pixels by FormKit::twips in colocarControles.
constexpr int32_t kAnchoTwips = 6030, kAltoTwips = 4380;
// kCaptions, kValores and kTextos run in parallel by index. Entry i gives the caption label's
// name, its value label's name and its text number. For example, index 1 is lblIncorrectos,
// lblNumInc and 115.
constexpr const char* kCaptions[5] = {"lblImportados", "lblIncorrectos", "lblSustituidos", "lblDecIgn", "lblTotal"};
constexpr const char* kValores[5] = {"lblNumImp", "lblNumInc", "lblNumSus", "lblNumIgn", "lblNumTot"};
constexpr int kTextos[5] = {114, 115, 116, 202, 117};
constexpr int kMargen = 8;
constexpr int kAltoBoton = 30;
}  // namespace

frmKRImpDeclarantes::frmKRImpDeclarantes() : VentanaIntercambio("frmKRImpDeclarantes") {
    crearControles();
    Manejadores::Ejecutar(*this, "Form_Load", [this] {
        colocarControles();
        // The menu is disabled once here at load, not on each activation as in the export windows.
        GeneralKR::Deshabilitar_menu();
        AnadirCaptions();
        InicializarDatos();
    });
}

frmKRImpDeclarantes::~frmKRImpDeclarantes() = default;

void frmKRImpDeclarantes::crearControles() {
    lblTituloFichero_ = FormKit::label(this, "lblTituloFichero", QStringLiteral("Fichero"));
    lblFichero_ = FormKit::label(this, "lblFichero");
    lblFichero_->setWordWrap(true);
    cmdModificar_ = Intercambio::BotonFichero(this);
    fraDeclarantes_ = FormKit::frame(this, "fraDeclarantes");
    // Stays hidden until Form_Activate shows it.
    fraDeclarantes_->hide();
    chkAutomatico_ = FormKit::checkBox(fraDeclarantes_, "chkAutomatico");
    lblDeclarantes_ = FormKit::label(fraDeclarantes_, "lblDeclarantes");
    // Each caption and value label is built from the same index, so captions_[i] and valores_[i]
    // always form one counter row.
    for (size_t i = 0; i < captions_.size(); ++i) {
        captions_[i] = FormKit::label(fraDeclarantes_, kCaptions[i]);
        valores_[i] = FormKit::label(fraDeclarantes_, kValores[i]);
        valores_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    lblAviso_ = FormKit::label(this, "lblAviso");
    lblFicheroErrores_ = FormKit::label(this, "lblFicheroErrores");
    lblFicheroErroresFich_ = FormKit::label(this, "lblFicheroErroresFich");
    barra_ = std::make_unique<BarraProgreso>(this);
    botones_ = std::make_unique<BotonesIntercambio>(this);

    Manejadores::AlPulsar(chkAutomatico_, this, "chkAutomatico_Click", [this] { chkAutomatico_Click(); });
    Manejadores::AlPulsar(cmdModificar_, this, "cmdModificar_Click", [this] { cmdModificar_Click(); });
    Manejadores::AlPulsar(botones_->cmdAceptar, this, "cmdAceptar_Click", [this] {
        MousePointer::Reloj reloj;
        ImportarFichero();
    });
    // Cancelar and Continuar only unload; unlike the export window, neither calls
    // MostrarPrincipal.
    Manejadores::AlPulsar(botones_->cmdCancelar, this, "cmdCancelar_Click", [this] { Ventanas::Descargar(this); });
    Manejadores::AlPulsar(botones_->CmdContinuar, this, "CmdContinuar_Click", [this] { Ventanas::Descargar(this); });
}

// 6030 x 4380 twips (centred when shown): the file on top, the frame with the box and the counters, the bar, the notice
// and the error log's path, the buttons at the bottom right.
void frmKRImpDeclarantes::colocarControles() {
    const int ancho = FormKit::twips(kAnchoTwips), alto = FormKit::twips(kAltoTwips);
    const int interior = ancho - 2 * kMargen;
    lblTituloFichero_->setGeometry(kMargen, kMargen, interior, 18);
    lblFichero_->setGeometry(kMargen, kMargen + 20, interior - 50, kAltoBoton);
    cmdModificar_->setGeometry(ancho - kMargen - 40, kMargen + 20, 40, kAltoBoton);
    fraDeclarantes_->setGeometry(kMargen, 64, interior, 128);
    chkAutomatico_->setGeometry(10, 20, 140, 20);
    lblDeclarantes_->setGeometry(170, 20, 200, 18);
    for (size_t i = 0; i < captions_.size(); ++i) {
        // Rows are 17 px apart from y 40, so the fifth row (i = 4) is at 108 and ends at 125,
        // inside the 128-tall frame.
        const int y = 40 + static_cast<int>(i) * 17;
        captions_[i]->setGeometry(170, y, 130, 17);
        valores_[i]->setGeometry(300, y, 60, 17);
    }
    barra_->colocar(kMargen, 198, interior, 16);
    // lblAviso_ shares y 218 with lblFicheroErrores_; MostrarContadores moves it down to 256 when
    // the error labels are shown.
    lblAviso_->setGeometry(kMargen, 218, interior, 18);
    lblFicheroErrores_->setGeometry(kMargen, 218, interior, 18);
    lblFicheroErroresFich_->setGeometry(kMargen, 236, interior, 18);
    // The buttons sit above the bottom margin, kAltoBoton high, with their right edge at the right
    // margin.
    botones_->colocar(ancho - kMargen, alto - kMargen - kAltoBoton);
    setFixedSize(ancho, alto);
}

void frmKRImpDeclarantes::AnadirCaptions() {
    GeneralKR::ConContexto("frmKRImpDeclarantes.AnadirCaptions", [this] {
        setWindowTitle(GeneralKR::Texto(119));
        chkAutomatico_->setText(GeneralKR::Texto(118));
        lblDeclarantes_->setText(GeneralKR::Texto(31));
        for (size_t i = 0; i < captions_.size(); ++i) captions_[i]->setText(GeneralKR::Texto(kTextos[i]));
        lblFicheroErrores_->setText(GeneralKR::Texto(121));
        lblAviso_->setText(GeneralKR::Texto(110));
        botones_->AnadirCaptions();
    });
}

void frmKRImpDeclarantes::InicializarDatos() {
    GeneralKR::ConContexto("frmKRImpDeclarantes.InicializarDatos", [this] {
        lblFichero_->setText(Intercambio::FicheroPropuesto());
        botones_->terminado(false);
        // The error labels and the notice appear only after a run.
        for (QLabel* oculto : {lblFicheroErrores_, lblFicheroErroresFich_, lblAviso_}) oculto->hide();
        barra_->ocultar();
        // The error log's path is set once at load; the tooltip shows it in full when the label is
        // too narrow.
        lblFicheroErroresFich_->setText(ImportacionKR::FicheroErrores());
        lblFicheroErroresFich_->setToolTip(lblFicheroErroresFich_->text());
        // Every counter starts at 0, so a fresh window shows zeros before any run.
        for (QLabel* valor : valores_) valor->setText(QStringLiteral("0"));
        GeneralKR::objDeclarante().CSDE = 0;
    });
}

void frmKRImpDeclarantes::Form_Activate() {
    fraDeclarantes_->show();
    chkAutomatico_->show();
}

void frmKRImpDeclarantes::chkAutomatico_Click() {
    // Ticking the box shows a message; unticking shows nothing.
    if (chkAutomatico_->isChecked()) GeneralKR::Mensaje(GeneralKR::Texto(120), windowTitle(), true);
}

void frmKRImpDeclarantes::cmdModificar_Click() {
    MousePointer::Reloj reloj;
    Intercambio::CambiarFichero(lblFichero_, GeneralKR::Texto(86), Intercambio::Uso::Lectura);
}

// A run that another copy of the program stopped (the user was told) leaves the window ready for
// the same import, with the file and the automatic box as they were; any other run ends with
// Continuar.
void frmKRImpDeclarantes::ImportarFichero() {
    ImportacionKR::Opciones opciones;
    opciones.automatico = chkAutomatico_->isChecked();
    // The bar appears when the import reports that it has started, and advances with hechas out of
    // total.
    opciones.empezar = [this] { barra_->mostrar(); };
    opciones.avance = [this](int32_t hechas, int32_t total) { barra_->avanzar(hechas, total); };
    const ImportacionKR::Resultado resultado = ImportacionKR::Import(lblFichero_->text(), opciones);
    // The counters are shown even for a run stopped by another copy.
    MostrarContadores(resultado.cuenta);
    if (resultado.otraCopiaOcupada) {
        // The buttons are left unfinished, so Aceptar is still offered for a retry.
        barra_->ocultar();
        return;
    }
    botones_->terminado(true);
    lblAviso_->show();
}

void frmKRImpDeclarantes::MostrarContadores(const ImportacionKR::Contadores& cuenta) {
    // enOrden gives the five counts in the order of valores_, which follows kValores.
    const std::array<int32_t, 5> valores = cuenta.enOrden();
    for (size_t i = 0; i < valores_.size(); ++i) valores_[i]->setText(QString::number(valores[i]));
    const bool incorrectas = cuenta.incorrectos > 0;
    lblFicheroErrores_->setVisible(incorrectas);
    lblFicheroErroresFich_->setVisible(incorrectas);
    // 256 places the notice just below lblFicheroErroresFich_ (236 + 18 = 254); without errors it
    // goes back to 218, where the hidden error caption would be.
    lblAviso_->move(lblAviso_->x(), incorrectas ? 256 : 218);
}

void frmKRImpDeclarantes::Form_Unload() { GeneralKR::Habilitar_menu(); }
