/*
 * Builds the print options dialog and keeps the date and Accept enabled only while a copy is
 * chosen. On Accept it checks the date, stores the choices in objImprimir and prints. Each of the
 * four copy boxes calls HabilitarOpciones on click, which rewrites the date. cmdAceptar_Click runs
 * ValidarFecha, GuardarOpciones and stores the date before accept, then prints while exec is still
 * running. The Printer button edits the program's current printer in place.
 */
#include "frmKRImp.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ImprimirKR.h"
#include "SalidaImpresion.h"
#include "records/cKRImprimir.h"
#include "common/frmKRMsgBox.h"
#include "common/Desktop.h"
#include "common/FormHelpers.h"
#include "common/GeneralKR.h"
#include "common/Images.h"
#include "common/StringTable.h"
#include "common/FormKit.h"
#include "common/Manejadores.h"
#include "common/MousePointer.h"

namespace {

// No presentation date before 1 January 2003.
constexpr int32_t kFechaLimite = 20030101;

}  // namespace

frmKRImp::frmKRImp(QWidget* parent) : QDialog(parent) {
    FormKit::setUpWindow(this, "frmKRImp");
    setModal(true);
    crearControles();
    // Both steps are handed to Manejadores::Ejecutar after crearControles, since both use the
    // controls it creates.
    Manejadores::Ejecutar(*this, "Form_Load", [this] { Form_Load(); });
    Manejadores::Ejecutar(*this, "Form_Activate", [this] { HabilitarOpciones(); });
}

void frmKRImp::crearControles() {
    chkBor_ = FormKit::checkBox(this, "chkBor");
    chkint_ = FormKit::checkBox(this, "chkint");
    chkadm_ = FormKit::checkBox(this, "chkadm");
    chkEntBan_ = FormKit::checkBox(this, "chkEntBan");
    txtFechaPresentacion_ = FormKit::textBox(this, "txtFechaPresentacion");
    lblFechaPresentacion_ = FormKit::label(this, "lblFechaPresentacion");
    cmdAceptar_ = FormKit::commandButton(this, "cmdAceptar");
    cmdOpcImp_ = FormKit::commandButton(this, "cmdOpcImp");
    cmdCancelar_ = FormKit::commandButton(this, "cmdCancelar");
    picAceptar_ = FormKit::pictureOnButton(cmdAceptar_, "picAceptar");
    FormKit::pictureOnButton(cmdOpcImp_, "picImprimir", Imagen(QStringLiteral("buttons/imprimir")));
    FormKit::pictureOnButton(cmdCancelar_, "picCerrar", Imagen(QStringLiteral("buttons/cerrar")));

    auto* fecha = new QHBoxLayout;
    fecha->addWidget(txtFechaPresentacion_);
    fecha->addWidget(lblFechaPresentacion_, 1);
    auto* todo = new QVBoxLayout(this);
    for (QCheckBox* chk : {chkBor_, chkint_, chkadm_, chkEntBan_}) {
        todo->addWidget(chk);
        // Each box's handler name is its object name plus _Click, for example chkBor_Click. Every
        // click recomputes what is enabled.
        Manejadores::AlPulsar(chk, this, (chk->objectName().toLatin1() + "_Click").constData(),
                              [this] { HabilitarOpciones(); });
    }
    todo->addLayout(fecha);
    todo->addStretch();
    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdAceptar_);
    botones->addStretch();
    botones->addWidget(cmdOpcImp_);
    botones->addStretch();
    botones->addWidget(cmdCancelar_);
    todo->addLayout(botones);

    Manejadores::AlPulsar(cmdAceptar_, this, "cmdAceptar_Click", [this] { cmdAceptar_Click(); });
    Manejadores::AlPulsar(cmdOpcImp_, this, "cmdOpcImp_Click", [this] { cmdOpcImp_Click(); });
    // Cancel only closes the dialog; nothing is stored in objImprimir.
    connect(cmdCancelar_, &QPushButton::clicked, this, [this] {
        const MousePointer::Reloj reloj;
        reject();
    });
}

void frmKRImp::Form_Load() {
    GeneralKR::PosicionaFormulario(this, 6735, 3135);
    AnadirCaptions();
}

void frmKRImp::AnadirCaptions() {
    setWindowTitle(GeneralKR::Texto(140));
    chkBor_->setText(GeneralKR::Texto(147));
    chkint_->setText(GeneralKR::Texto(146));
    chkadm_->setText(GeneralKR::Texto(145));
    chkEntBan_->setText(GeneralKR::Texto(224));
    lblFechaPresentacion_->setText(GeneralKR::Texto(78));
    cmdAceptar_->setText(GeneralKR::Texto(28));
    cmdOpcImp_->setText(GeneralKR::Texto(140));
    cmdCancelar_->setText(GeneralKR::Texto(29));
}

// Every call rewrites the date field. With a copy chosen it becomes today's date, so a date typed
// earlier is lost on the next click. With none chosen it becomes FechaPresentacion::Mascara.
void frmKRImp::HabilitarOpciones() {
    const bool elegida = chkBor_->isChecked() || chkint_->isChecked() || chkadm_->isChecked() ||
                         chkEntBan_->isChecked();
    if (elegida) {
        txtFechaPresentacion_->setText(FechaPresentacion::Hoy());
    } else {
        txtFechaPresentacion_->setText(FechaPresentacion::Mascara());
    }
    txtFechaPresentacion_->setEnabled(elegida);
    lblFechaPresentacion_->setEnabled(elegida);
    cmdAceptar_->setEnabled(elegida);
    FormKit::setPicture(picAceptar_, FormKit::kPictureAccept, elegida);
}

void frmKRImp::aviso(const QString& texto) {
    GeneralKR::Aviso(QMessageBox::Warning, GeneralKR::Texto(169), texto, this);
}

// An unreadable date is refused even when the field is disabled, but the limit applies only to an
// enabled field. For example, 31 December 2002, as 20021231, is below 20030101 and is refused.
bool frmKRImp::ValidarFecha() {
    const QString fecha = txtFechaPresentacion_->text();
    if (!FechaPresentacion::EsFecha(fecha)) {
        aviso(GeneralKR::Texto(168));
        return true;
    }
    if (FechaPresentacion::StringToLong(fecha) < kFechaLimite && txtFechaPresentacion_->isEnabled()) {
        const QString limite = FechaPresentacion::LongToString(kFechaLimite);
        aviso(GeneralKR::IDI(QStringLiteral("La Fecha de presentación no puede ser anterior al ") + limite,
                             QStringLiteral("Aurkezpen data ezin da ") + limite +
                                 QStringLiteral("\r\n baino lehenagokoa izan")));
        return true;
    }
    return false;
}

void frmKRImp::GuardarOpciones() {
    cKRImprimir& opciones = GeneralKR::objImprimir();
    opciones.Administracion = chkadm_->isChecked();
    opciones.Interesado = chkint_->isChecked();
    opciones.Borrador = chkBor_->isChecked();
    opciones.EntBank = chkEntBan_->isChecked();
}

void frmKRImp::cmdAceptar_Click() {
    const MousePointer::Reloj reloj;
    // On a refused date the dialog stays open, with the focus back on the date.
    if (ValidarFecha()) {
        txtFechaPresentacion_->setFocus();
        return;
    }
    // The choices and the date go into objImprimir before accept and printing. processEvents
    // handles the closed dialog's pending events before ImprimirDeclaracion runs.
    GuardarOpciones();
    GeneralKR::objImprimir().FechaPresentacion = txtFechaPresentacion_->text();
    accept();
    QCoreApplication::processEvents();
    ImprimirKR::ImprimirDeclaracion();
}

void frmKRImp::cmdOpcImp_Click() {
    const MousePointer::Reloj reloj;
    // The system dialog changes the current printer in place. Choosing output to a file there
    // makes later runs write PDF files, since ImprimeEnArchivos checks the output format.
    Desktop::choosePrinter(SalidaImpresion::ImpresoraActual());
}

void MostrarOpcionesImpresion(QWidget* desde) {
    // exec blocks until the dialog closes; on Accept the declaration is printed before exec
    // returns.
    frmKRImp opcionesImpresion(desde);
    opcionesImpresion.exec();
}
