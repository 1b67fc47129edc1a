/*
 * Builds the dialog that the version check shows when it fails, in both languages with Euskara
 * above Castellano. Its title and message are chosen by the last outcome. The check box stores the
 * online-check switch at each click, and Continuar just closes the dialog.
 */
#include "frmKRSinConexion.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ActualizacionOnlineKR.h"
#include "common/DataServer.h"
#include "common/FormKit.h"
#include "common/Manejadores.h"
#include "common/StringTable.h"
#include "cKRActOnline.h"

namespace {

QLabel* mensaje(QWidget* parent, const char* name, int id) {
    auto* label = FormKit::label(parent, name, StringTable::LoadResString(id));
    label->setWordWrap(true);
    label->setMinimumWidth(420);
    return label;
}

}  // namespace

frmKRSinConexion::frmKRSinConexion(QWidget* parent) : QDialog(parent) {
    auto& act = GeneralKR::objActOnline();
    // Outcome kSinConexion picks strings 214 and 211; any other outcome picks 215 and 213. Each
    // Euskara string is the number plus 1000, e.g. 1214.
    const bool sinConexion = act.SitAct == ActualizacionOnlineKR::kSinConexion;
    const int titulo = sinConexion ? 214 : 215;
    const int texto = sinConexion ? 211 : 213;
    FormKit::setUpWindow(this, "frmKRSinConexion",
                         StringTable::LoadResString(titulo) + QStringLiteral(" / ") +
                             StringTable::LoadResString(titulo + 1000));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* lblCastellano = mensaje(this, "lblCastellano", texto);
    auto* lblEuskera = mensaje(this, "lblEuskera", texto + 1000);
    auto* chkNoConsultar = FormKit::checkBox(
        this, "chkNoConsultar", QStringLiteral("Berriro kontsulta ez egin / No volver a consultar"));
    // The box is ticked only when the switch is 0; -1 and 1 both show it cleared.
    chkNoConsultar->setChecked(act.ActOnline == 0);
    auto* cmdContinuar = FormKit::commandButton(this, "cmdContinuar",
                                                QStringLiteral("Aurrera jarraitu... Continuar..."));
    cmdContinuar->setDefault(true);

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(lblEuskera);
    todo->addSpacing(6);
    todo->addWidget(lblCastellano);
    todo->addSpacing(8);
    todo->addWidget(chkNoConsultar);
    todo->addLayout(FormKit::buttonRow({cmdContinuar}));
    todo->setSizeConstraint(QLayout::SetFixedSize);

    connect(chkNoConsultar, &QCheckBox::clicked, this, [this](bool marcada) {
        Manejadores::Ejecutar(*this, "chkNoConsultar_Click", [marcada] {
            // The switch is the box inverted: ticked stores 0 and cleared stores 1. clicked fires
            // only on a user's click, so the setChecked above stores nothing.
            GeneralKR::SinPisarOtraCopia([marcada] { GeneralKR::objActOnline().GuardarActOnline(marcada ? 0 : 1); });
        });
    });
    connect(cmdContinuar, &QPushButton::clicked, this, &QDialog::accept);
    FormKit::centerOnScreen(this);
}
