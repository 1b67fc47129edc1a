#include "MDIKR.h"

#include <QEvent>
#include <QMdiArea>
#include <QTimer>

#include "FormKit.h"
#include "StringTable.h"
#include "cKRActOnline.h"
#include "frmKRIdioma.h"

namespace {
MDIKR* cargada = nullptr;
}  // namespace

MDIKR::MDIKR() {
    FormKit::setUpWindow(this, "MDIKR");
    setAttribute(Qt::WA_DeleteOnClose);
    area_ = FormKit::named<QMdiArea>(this, "mdiArea");
    setCentralWidget(area_);
    resize(1000, 700);
    cargada = this;
    AñadirCaptions();
    GeneralKR::Habilitar_menu();
}

MDIKR::~MDIKR() {
    if (cargada == this) cargada = nullptr;
}

MDIKR* MDIKR::actual() { return cargada; }

void MDIKR::AñadirCaptions() { setWindowTitle(GeneralKR::Texto(96)); }

bool MDIKR::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && sinActivar_) {
        sinActivar_ = false;
        // The dialog opens once the activation has been handled.
        QTimer::singleShot(0, this, [this] { primeraActivacion(); });
    }
    return QMainWindow::event(event);
}

void MDIKR::primeraActivacion() {
    if (GeneralKR::objActOnline().ActOnline < 0) {
        frmKRIdioma idioma(this);
        idioma.exec();
    }
    GeneralKR::Habilitar_menu();
}

namespace GeneralKR {

// The main window's menus and toolbar come with its commands; until then there is nothing to
// switch.
void Deshabilitar_menu() {}
void Habilitar_menu() {}

}  // namespace GeneralKR
