/*
 * Builds the splash window and runs its timed loading. The constructor lays out the logo beside
 * the titles, the description in both languages, the version and a hidden notice of the version
 * check, and then fixes the window size. cargar shows the window and runs the online check when
 * the switch is 1. It keeps the window up until the minimum time has passed.
 */
#include "frmKRInicio.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "ActualizacionOnlineKR.h"
#include "common/Clock.h"
#include "common/Images.h"
#include "common/FormKit.h"
#include "common/GeneralKR.h"
#include "Startup.h"
#include "common/StringTable.h"
#include "cKRActOnline.h"

namespace {

// Each text of the splash is a wrapping label with its own point size and weight.
QLabel* texto(QWidget* parent, const char* name, const QString& text, int pointSize, bool bold) {
    auto* label = FormKit::label(parent, name, text);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

}  // namespace

frmKRInicio::frmKRInicio() : QWidget(nullptr, Qt::Window) {
    FormKit::setUpWindow(this, "frmKRInicio");
    auto* imagen = FormKit::label(this, "imgLogo");
    imagen->setPixmap(Imagen(QStringLiteral("splash")));
    auto* lblTitulo = texto(this, "lblTitulo", {}, 16, true);
    auto* lblSubtitulo = texto(this, "lblSubtitulo", {}, 10, true);
    auto* lblDescripcion = texto(
        this, "lblDescripcion",
        QStringLiteral("El programa de ayuda del modelo 913 permite confeccionar las declaraciones "
                       "desde un ordenador personal."),
        9, false);
    auto* lblDeskribapena = texto(
        this, "lblDeskribapena",
        QStringLiteral("913 ereduko laguntza-programak aitorpenak ordenagailu pertsonal batetik "
                       "egiteko aukera ematen du."),
        9, false);
    auto* lblVersion = texto(this, "lblVersion", {}, 9, false);
    // Shown only while cargar runs the version check. Texto(206) is read once here, so it is in
    // the language set at construction.
    lblActualizacion_ = texto(this, "lblActualizacion", GeneralKR::Texto(206), 9, true);
    lblActualizacion_->hide();

    auto* textos = new QVBoxLayout;
    for (QLabel* label : {lblTitulo, lblSubtitulo, lblDescripcion, lblDeskribapena})
        textos->addWidget(label);
    textos->addStretch();
    textos->addWidget(lblVersion);
    textos->addWidget(lblActualizacion_);
    auto* todo = new QHBoxLayout(this);
    todo->setContentsMargins(20, 20, 20, 20);
    todo->setSpacing(20);
    todo->addWidget(imagen, 0, Qt::AlignTop);
    todo->addLayout(textos, 1);
    setFixedSize(560, 300);

    setWindowTitle(QStringLiteral("Acerca de ") + GeneralKR::kTituloAplicacion);
    lblVersion->setText(QStringLiteral("Bertsioa/Versión") + GeneralKR::strVersion);
    lblTitulo->setText(QStringLiteral("913 EREDUA / MODELO 913"));
    lblSubtitulo->setText(
        QStringLiteral("Zenbait Hidrokarburoren Txikizkako Salmenten gaineko Zerga / Impuesto "
                       "sobre Ventas Minoristas de Determinados Hidrocarburos"));
}

void frmKRInicio::cargar() {
    FormKit::centerOnScreen(this);
    show();
    // Lets the window paint before the version check and the wait below run.
    QApplication::processEvents();
    // The deadline is taken before the check, so the time the check takes counts towards the
    // minimum: a check of 3 seconds leaves about 1 second of wait.
    const qint64 fin = Clock::seconds() + kSegundosMinimos;
    // Only 1 runs the check: 0 (off) and -1 (not yet chosen) skip it.
    if (GeneralKR::objActOnline().ActOnline == 1) {
        lblActualizacion_->show();
        ActualizacionOnlineKR::ComprobarActualizacion();
        lblActualizacion_->hide();
    }
    Clock::waitUntil(fin);
}
