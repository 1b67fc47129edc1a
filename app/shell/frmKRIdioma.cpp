/*
 * Builds the first-run language dialog and stores each choice as it is made. A click on Castellano
 * or Euskara writes the language code, sets the main window's captions again and closes the
 * dialog. The check box writes the online-check switch at each toggle. Both writes go through
 * Manejadores::Ejecutar and GeneralKR::SinPisarOtraCopia. The buttons and the check box share an
 * event filter that turns Enter into a move to the next control, and each activation of the window
 * focuses the button of the stored language.
 */
#include "frmKRIdioma.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/DataServer.h"
#include "common/Images.h"
#include "common/KeyFilters.h"
#include "common/FormKit.h"
#include "common/Manejadores.h"
#include "toolkit/Ventanas.h"
#include "Startup.h"
#include "cKRActOnline.h"
#include "common/cKRFecha.h"

frmKRIdioma::frmKRIdioma(QWidget* parent) : QDialog(parent) {
    FormKit::setUpWindow(this, "frmKRIdioma",
                         QStringLiteral("Hizkuntza hautapena / Selección de Idioma"));
    auto* imagen = FormKit::label(this, "imgIdioma");
    imagen->setPixmap(Imagen(QStringLiteral("splash")).scaledToHeight(90, Qt::SmoothTransformation));
    auto* marco = FormKit::frame(this, "fraIdioma", QStringLiteral("Hizkuntza / Idioma"));
    cmdCastellano_ = FormKit::commandButton(marco, "cmdCastellano", QStringLiteral("Castellano"));
    cmdEuskara_ = FormKit::commandButton(marco, "cmdEuskara", QStringLiteral("Euskara"));
    auto* botones = new QHBoxLayout(marco);
    botones->addWidget(cmdCastellano_);
    botones->addWidget(cmdEuskara_);
    chkActualizaciones_ = FormKit::checkBox(
        this, "chkActualizaciones",
        QStringLiteral("¿desea que se le informe sobre la existencia de actualizaciones cada vez "
                       "que se inicie el programa?"));

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(imagen, 0, Qt::AlignTop);
    arriba->addWidget(marco, 1);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addWidget(chkActualizaciones_);
    todo->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdCastellano_, &QPushButton::clicked, this, [this] { elegir(QStringLiteral("C")); });
    connect(cmdEuskara_, &QPushButton::clicked, this, [this] { elegir(QStringLiteral("E")); });
    connect(chkActualizaciones_, &QCheckBox::toggled, this,
            [this](bool marcada) { guardarActOnline(marcada); });

    // Each of the three controls sends its key presses through eventFilter below first.
    for (QWidget* control : std::initializer_list<QWidget*>{cmdCastellano_, cmdEuskara_, chkActualizaciones_})
        control->installEventFilter(this);

    GeneralKR::Deshabilitar_menu();
    // The box starts cleared: ticking it here stores the switch as a click does.
    Manejadores::Ejecutar(*this, "Form_Load", [this] {
        // ActOnline -1 (not yet chosen) ticks the box too, so a first run stores 1 unless the user
        // clears it; 0 leaves the box clear and stores nothing.
        chkActualizaciones_->setChecked(GeneralKR::objActOnline().ActOnline != 0);
    });
}

bool frmKRIdioma::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // Any language code but "C" puts the focus on Euskara.
        const bool castellano = GeneralKR::objFecha().IDI() == QLatin1String("C");
        (castellano ? cmdCastellano_ : cmdEuskara_)->setFocus();
    }
    return QDialog::event(event);
}

// Enter moves on to the next control, as Tab does; the window takes the key before its buttons,
// which Enter would press.
bool frmKRIdioma::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && GeneralKR::EsIntro(static_cast<QKeyEvent*>(event))) {
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmKRIdioma::guardarActOnline(bool marcada) {
    Manejadores::Ejecutar(*this, "chkActualizaciones_Click", [marcada] {
        // The switch is stored as 1 or 0, never -1.
        GeneralKR::SinPisarOtraCopia([marcada] { GeneralKR::objActOnline().GuardarActOnline(marcada ? 1 : 0); });
    });
}

void frmKRIdioma::elegir(const QString& codigo) {
    // The language code is stored first, and the main window's captions are then set again for it.
    Manejadores::Ejecutar(*this, "cmdIdioma_Click", [&] {
        GeneralKR::SinPisarOtraCopia([&] { GeneralKR::objFecha().IDI(codigo); });
        Ventanas::AnadirCaptionsPrincipal();
    });
    // Ejecutar's result is not checked here: the dialog closes after either choice.
    accept();
}
