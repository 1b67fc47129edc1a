/*
 * Builds the preferences dialog and keeps the user's choices in its controls until Aceptar stores
 * them. The language is held in idioma_, set by the option buttons, and the online-check switch is
 * held in the check box. Aceptar writes both to the data files and sets the main window's captions
 * again; it closes the dialog only when that worked. Cancelar closes it with nothing stored. The
 * link runs the version check straight away, without accepting.
 */
#include "frmKRPreferencias.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ActualizacionOnlineKR.h"
#include "common/DataServer.h"
#include "common/FormKit.h"
#include "common/Manejadores.h"
#include "toolkit/Ventanas.h"
#include "Startup.h"
#include "common/StringTable.h"
#include "cKRActOnline.h"
#include "common/cKRFecha.h"
#include "dispatch/Host.h"

namespace {

QLabel* encabezado(QWidget* parent, const char* name) { return FormKit::boldLabel(parent, name); }

}  // namespace

frmKRPreferencias::frmKRPreferencias(QWidget* parent) : QDialog(parent) {
    FormKit::setUpWindow(this, "frmKRPreferencias");
    lblActualizaciones_ = encabezado(this, "lblActualizaciones");
    chkActualizaciones_ = FormKit::checkBox(this, "chkActualizaciones");
    lblActualizarAhora_ = FormKit::label(this, "lblActualizarAhora");
    lblIdioma_ = encabezado(this, "lblIdioma");
    optCastellano_ = FormKit::optionButton(this, "optCastellano", QStringLiteral("Castellano"));
    optEuskera_ = FormKit::optionButton(this, "optEuskera", QStringLiteral("Euskera"));
    cmdAceptar_ = FormKit::commandButton(this, "cmdAceptar");
    cmdCancelar_ = FormKit::commandButton(this, "cmdCancelar");
    cmdAceptar_->setDefault(true);

    auto* rejilla = new QGridLayout;
    // Column 0 is an empty indent of 16 pixels that sets the options under their headings; row 3
    // is an empty gap between the two groups.
    rejilla->setColumnMinimumWidth(0, 16);
    rejilla->addWidget(lblActualizaciones_, 0, 0, 1, 3);
    rejilla->addWidget(chkActualizaciones_, 1, 1, 1, 2);
    rejilla->addWidget(lblActualizarAhora_, 2, 1, 1, 2);
    rejilla->setRowMinimumHeight(3, 12);
    rejilla->addWidget(lblIdioma_, 4, 0, 1, 3);
    rejilla->addWidget(optCastellano_, 5, 1);
    rejilla->addWidget(optEuskera_, 5, 2);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(rejilla);
    todo->addSpacing(8);
    todo->addLayout(FormKit::buttonRow({cmdAceptar_, cmdCancelar_}));
    todo->setSizeConstraint(QLayout::SetFixedSize);

    FormKit::onClick(lblActualizarAhora_, [this] { actualizarAhora(); });
    connect(optCastellano_, &QRadioButton::clicked, this, [this] { idioma_ = QStringLiteral("C"); });
    connect(optEuskera_, &QRadioButton::clicked, this, [this] { idioma_ = QStringLiteral("E"); });
    connect(cmdAceptar_, &QPushButton::clicked, this, [this] { aceptar(); });
    connect(cmdCancelar_, &QPushButton::clicked, this, &QDialog::reject);

    ponerTextos();
    leerAjustes();
}

void frmKRPreferencias::ponerTextos() {
    setWindowTitle(GeneralKR::Texto(205));
    // The text is escaped before it goes into the anchor, so a string with <, & or quotes still
    // shows as written.
    lblActualizarAhora_->setText(QStringLiteral("<a href=\"#\">%1</a>")
                                     .arg(GeneralKR::Texto(208).toHtmlEscaped()));
    chkActualizaciones_->setText(GeneralKR::Texto(209));
    lblActualizaciones_->setText(GeneralKR::Texto(210));
    lblIdioma_->setText(GeneralKR::Texto(25));
    cmdAceptar_->setText(GeneralKR::Texto(28));
    cmdCancelar_->setText(GeneralKR::Texto(29));
}

// The settings as stored; the choices made in the dialog are kept until it closes.
void frmKRPreferencias::leerAjustes() {
    // Only 1 ticks the box; -1 (not yet chosen) shows as cleared, so accepting stores 0 for it.
    chkActualizaciones_->setChecked(GeneralKR::objActOnline().ActOnline == 1);
    // Any stored code but "C" selects Euskera, and idioma_ is set to "E" to match, so accepting
    // without a click stores "E".
    const bool castellano = GeneralKR::objFecha().IDI() == QLatin1String("C");
    (castellano ? optCastellano_ : optEuskera_)->setChecked(true);
    idioma_ = castellano ? QStringLiteral("C") : QStringLiteral("E");
}

void frmKRPreferencias::actualizarAhora() {
    dispatch::BusyPointer reloj;
    ActualizacionOnlineKR::ComprobarActualizacion();
}

// The dialog goes once the choices are stored; when they could not be (another copy held the file
// past the wait, say) it stays with them, for Aceptar to be tried again.
void frmKRPreferencias::aceptar() {
    // The switch is written before the language, and the captions are set again only after both
    // writes.
    const bool guardadas = Manejadores::Ejecutar(*this, "cmdAceptar_Click", [this] {
        GeneralKR::SinPisarOtraCopia([this] {
            GeneralKR::objActOnline().GuardarActOnline(chkActualizaciones_->isChecked() ? 1 : 0);
            GeneralKR::objFecha().IDI(idioma_);
        });
        Ventanas::AnadirCaptionsPrincipal();
    });
    if (guardadas) accept();
}
