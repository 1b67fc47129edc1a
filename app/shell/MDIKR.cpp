#include "MDIKR.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "Ayuda.h"
#include "common/Conversions.h"
#include "common/DataServer.h"
#include "common/Desktop.h"
#include "common/FormHelpers.h"
#include "common/FormKit.h"
#include "common/Images.h"
#include "Startup.h"
#include "VentanasPrograma.h"
#include "common/StringTable.h"
#include "cKRActOnline.h"
#include "frmKRAbout.h"
#include "frmKRIdioma.h"
#include "frmKRPreferencias.h"
#include "common/Manejadores.h"
#include "common/MousePointer.h"
#include "declarations/frmKRListaDeclaraciones.h"
#include "records/cKRDeclarante.h"
#include "records/cKRListaDeclarantes.h"
#include "register/frmKRDeclarante.h"
#include "exchange/frmKRExpDeclarantes.h"
#include "exchange/frmKRImpDeclarantes.h"
#include "register/frmKRListaDeclarantes.h"
#include "toolkit/Ventanas.h"

namespace {

MDIKR* cargada = nullptr;

struct Caption {
    const char* name;
    int id;
};

// The menus and their items with the string-table id of their caption.
constexpr Caption kMenus[] = {
    {"mnuDeclarante", 2},    {"mnuNuedec", 5},         {"mnuAbrDec", 6},
    {"mnuEliDec", 7},        {"mnuSalir", 20},         {"mnuUtil", 3},
    {"mnuExport", 15},       {"mnuImportDec", 16},     {"mnuBackup", 219},
    {"mnuRestore", 220},     {"mnuPreferencias", 205}, {"mnuAsistenciaOnline", 221},
    {"mnuDescripAsisOnline", 222}, {"mnuAsisOnline", 221},
    {"mnuayu", 4},           {"mnucontind", 21},       {"mnuacerca", 22},
};

// The toolbar's buttons by position: their key (also their name) and the id of their tooltip.
constexpr Caption kBotones[] = {{"Nueva", 5}, {"Abrir", 6}, {"Eliminar", 7}, {"Ayuda", 4}, {"Salir", 20}};
enum Boton { kNueva, kAbrir, kEliminar, kAyuda, kSalir };

// A menu caption shows `text` as it is: an "&" is no access key.
QString literal(QString text) { return text.replace('&', QStringLiteral("&&")); }

// The property of a menu that keeps its title in the current language, access key included.
constexpr char kTitulo[] = "titulo";

// A menu's title carries its access key only while the menu can be used: the menu bar takes the
// key of every title it shows (Alt and the letter), a disabled one's too, and a child window's
// button with the same key would never get it.
void titular(QMenu* menu) {
    const QString titulo = menu->property(kTitulo).toString();
    menu->setTitle(menu->menuAction()->isEnabled() ? titulo : literal(GeneralKR::SinMarcaDeAcceso(titulo)));
}

// Ctrl+F4 closes a child window from any of its controls, with the questions of its usual close,
// whatever keys the platform gives the child's own Close command (some give it Ctrl+W only).
// The key is bound once: two bindings of one key would make it do nothing.
void cerrarConCtrlF4(QMdiSubWindow* hija) {
    const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
    for (QAction* comando : hija->actions()) {
        QList<QKeySequence> teclas = comando->shortcuts();
        if (teclas.removeAll(ctrlF4) > 0) comando->setShortcuts(teclas);
    }
    auto* cerrar = new QAction(hija);
    cerrar->setShortcut(ctrlF4);
    hija->addAction(cerrar);
    QObject::connect(cerrar, &QAction::triggered, hija, &QWidget::close);
}

}  // namespace

MDIKR::MDIKR() {
    FormKit::setUpWindow(this, "MDIKR");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(Imagen(QStringLiteral("kiru")));
    area_ = FormKit::named<QMdiArea>(this, "mdiArea");
    // On a small screen a child that does not fit is reached with the area's scroll bars.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(area_);
    crearMenus();
    crearBarra();
    FormKit::fitOnScreen(this, QSize(1000, 700));
    // The control that takes the focus in a child window is scrolled into the area's view.
    sigueEnfoque_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) { mostrarEnArea(ahora); });
    cargada = this;
    GeneralKR::ConectarVentanas();
    Ventanas::registrar(this);
    try {
        AñadirCaptions();
        GeneralKR::Habilitar_menu();
    } catch (...) {
        cargada = nullptr;
        Ventanas::retirar(this);
        throw;
    }
}

MDIKR::~MDIKR() {
    disconnect(sigueEnfoque_);
    if (cargada == this) cargada = nullptr;
    Ventanas::retirar(this);
}

void MDIKR::mostrarHija(QWidget* ventana) {
    QMdiSubWindow* hija = area_->addSubWindow(
        ventana, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    hija->setObjectName(ventana->objectName() + QStringLiteral("_hija"));
    hija->setAttribute(Qt::WA_DeleteOnClose);
    cerrarConCtrlF4(hija);
    hija->adjustSize();
    // Centred in the area (a window that places itself moves it afterwards), never off its top
    // or left edge.
    const QRect libre = area_->viewport()->rect();
    hija->move(std::max(0, (libre.width() - hija->width()) / 2), std::max(0, (libre.height() - hija->height()) / 2));
    hija->show();
}

// Moves the area's scroll bars so that `control`, when it lies in one of the area's child windows,
// is in view; its left and top edges first, when it is larger than the view.
void MDIKR::mostrarEnArea(QWidget* control) {
    if (!control || !area_->isAncestorOf(control)) return;
    QWidget* vista = area_->viewport();
    const QRect r(control->mapTo(vista, QPoint()), control->size());
    const auto mover = [](QScrollBar* barra, int inicio, int fin, int tamVista) {
        int paso = 0;
        if (fin > tamVista) paso = fin - tamVista;
        if (inicio - paso < 0) paso = inicio;
        if (paso != 0) barra->setValue(barra->value() + paso);
    };
    mover(area_->horizontalScrollBar(), r.left(), r.right() + 1, vista->width());
    mover(area_->verticalScrollBar(), r.top(), r.bottom() + 1, vista->height());
}

MDIKR* MDIKR::actual() { return cargada; }

// ---- menus and toolbar ----------------------------------------------------------------------

QMenu* MDIKR::menu(const char* name) {
    QMenu* menu = menuBar()->addMenu(QString());
    menu->setObjectName(QString::fromLatin1(name));
    connect(menu->menuAction(), &QAction::enabledChanged, menu, [menu] { titular(menu); });
    return menu;
}

QAction* MDIKR::item(QMenu* menu, const char* name, void (MDIKR::*command)()) {
    QAction* action = menu->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    // An error of a command goes to the error report; the main window stays usable.
    Manejadores::Conectar(action, &QAction::triggered, this, (QByteArray(name) + "_Click").constData(),
                          [this, command] { (this->*command)(); });
    return action;
}

void MDIKR::crearMenus() {
    mnuDeclarante_ = menu("mnuDeclarante");
    item(mnuDeclarante_, "mnuNuedec", &MDIKR::mnuNuedec_Click);
    mnuAbrDec_ = item(mnuDeclarante_, "mnuAbrDec", &MDIKR::mnuAbrDec_Click);
    mnuEliDec_ = item(mnuDeclarante_, "mnuEliDec", &MDIKR::mnuEliDec_Click);
    mnuDeclarante_->addSeparator()->setObjectName(QStringLiteral("separa2"));
    for (size_t i = 0; i < recientes_.size(); ++i) {
        QAction* d = mnuDeclarante_->addAction(QString());
        d->setObjectName(QStringLiteral("d%1").arg(i + 1));
        d->setVisible(false);
        Manejadores::Conectar(d, &QAction::triggered, this, "mnuDeclarantes_Click",
                              [this, d] { AbrirDeclarante(d->data().toString()); });
        recientes_[i] = d;
    }
    mnuDeclarante_->addSeparator()->setObjectName(QStringLiteral("sepa2"));
    item(mnuDeclarante_, "mnuSalir", &MDIKR::mnuSalir_Click);

    mnuUtil_ = menu("mnuUtil");
    mnuExport_ = item(mnuUtil_, "mnuExport", &MDIKR::mnuExport_Click);
    item(mnuUtil_, "mnuImportDec", &MDIKR::mnuImportDec_Click);
    mnuUtil_->addSeparator()->setObjectName(QStringLiteral("separador"));
    item(mnuUtil_, "mnuBackup", &MDIKR::mnuBackup_Click);
    item(mnuUtil_, "mnuRestore", &MDIKR::mnuRestore_Click);
    mnuUtil_->addSeparator()->setObjectName(QStringLiteral("separa"));
    item(mnuUtil_, "mnuPreferencias", &MDIKR::mnuPreferencias_Click);

    QMenu* online = menu("mnuAsistenciaOnline");
    item(online, "mnuDescripAsisOnline", &MDIKR::mnuDescripAsisOnline_Click);
    item(online, "mnuAsisOnline", &MDIKR::mnuAsisOnline_Click);

    QMenu* ayuda = menu("mnuayu");
    item(ayuda, "mnucontind", &MDIKR::mnucontind_Click);
    item(ayuda, "mnuacerca", &MDIKR::mnuacerca_Click);
}

void MDIKR::crearBarra() {
    tlbMdi_ = FormKit::named<QToolBar>(this, "tlbMdi");
    tlbMdi_->setMovable(false);
    tlbMdi_->setFloatable(false);
    tlbMdi_->setIconSize(QSize(24, 24));
    tlbMdi_->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, tlbMdi_);
    static const char* const iconos[] = {"nueva", "abrir", "eliminar", "ayuda", "salir"};
    for (size_t i = 0; i < botones_.size(); ++i) {
        const QString key = QString::fromLatin1(kBotones[i].name);
        QAction* boton = tlbMdi_->addAction(Imagen(QStringLiteral("toolbar/") + iconos[i]), key);
        boton->setObjectName(key);
        boton->setData(key);
        botones_[i] = boton;
    }
    connect(tlbMdi_, &QToolBar::actionTriggered, this,
            [this](QAction* boton) { tlbMdi_ButtonClick(boton->data().toString()); });
}

void MDIKR::AñadirCaptions() {
    setWindowTitle(GeneralKR::Texto(96));
    for (const Caption& c : kMenus) {
        QObject* control = findChild<QObject*>(QString::fromLatin1(c.name));
        if (auto* m = qobject_cast<QMenu*>(control)) {
            m->setProperty(kTitulo, GeneralKR::Texto(c.id));
            titular(m);
        }
        if (auto* a = qobject_cast<QAction*>(control)) a->setText(GeneralKR::Texto(c.id));
    }
    for (size_t i = 0; i < botones_.size(); ++i) botones_[i]->setToolTip(GeneralKR::Texto(kBotones[i].id));
}

// ---- activation and unloading -----------------------------------------------------------------

bool MDIKR::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && sinActivar_) {
        sinActivar_ = false;
        // The dialog opens once the activation has been handled.
        QTimer::singleShot(0, this, [this] {
            Manejadores::Ejecutar(*this, "MDIForm_Activate", [this] { primeraActivacion(); });
        });
    }
    return QMainWindow::event(event);
}

void MDIKR::primeraActivacion() {
    if (GeneralKR::objActOnline().ActOnline < 0) {
        frmKRIdioma idioma(this);
        idioma.exec();
    }
    // A child window opened before this first activation was handled keeps the commands off.
    if (area_->subWindowList().isEmpty()) GeneralKR::Habilitar_menu();
}

void MDIKR::DescargarFormularios(const QString& nombre) {
    QList<QPointer<QWidget>> ventanas;
    for (QMdiSubWindow* hija : area_->subWindowList()) ventanas << hija;
    for (QWidget* ventana : QApplication::topLevelWidgets())
        if (ventana->isVisible() && ventana->windowType() != Qt::Popup) ventanas << ventana;
    for (const QPointer<QWidget>& ventana : ventanas) {
        if (!ventana || ventana == this) continue;
        auto* hija = qobject_cast<QMdiSubWindow*>(ventana.data());
        const QWidget* formulario = hija && hija->widget() ? hija->widget() : ventana.data();
        if (formulario->objectName() != nombre) ventana->close();
    }
}

// Every other window is unloaded (each with its own unload handling), then the program ends at
// once: nothing is saved here.
void MDIKR::closeEvent(QCloseEvent* event) {
    // A child window with changes not saved may keep the program running.
    if (!Ventanas::PuedenTerminarLasHijas(*this)) {
        event->ignore();
        return;
    }
    descargando_ = true;
    DescargarFormularios(objectName());
    QMainWindow::closeEvent(event);
    Desktop::quitNow(0);
}

// ---- commands ---------------------------------------------------------------------------------

void MDIKR::tlbMdi_ButtonClick(const QString& key) {
    using Command = void (MDIKR::*)();
    static const Command commands[] = {&MDIKR::mnuNuedec_Click, &MDIKR::mnuAbrDec_Click,
                                       &MDIKR::mnuEliDec_Click, &MDIKR::mnucontind_Click,
                                       &MDIKR::mnuSalir_Click};
    Manejadores::Ejecutar(*this, "tlbMdi_ButtonClick", [&] {
        try {
            for (size_t i = 0; i < botones_.size(); ++i)
                if (key == QLatin1String(kBotones[i].name)) (this->*commands[i])();
        } catch (const dispatch::ComError& e) {
            throw e.withContext("MDIKR.tlbMDI_ButtonClick").withSuffix("\r\n");
        }
    });
}

// New opens the declarant editor; Open and Delete the declarant chooser, reporting their errors
// through the error report.
void MDIKR::mnuNuedec_Click() { NuevoDeclarante(); }
void MDIKR::mnuAbrDec_Click() { MostrarSelector(listadeclarantes::Abrir, "mnuAbrDec_Click"); }
void MDIKR::mnuEliDec_Click() { MostrarSelector(listadeclarantes::Borrar, "mnuEliminarD_Click"); }

// Open and Delete show the declarant chooser in their mode when there is a declarant to choose.
void MDIKR::MostrarSelector(int32_t modo, const char* handler) {
    Manejadores::Ejecutar(*this, handler, [modo] {
        MousePointer::Reloj reloj;
        cKRListaDeclarantes& lista = GeneralKR::objListaDeclarantes();
        lista.vBufferDeclarantes(lista.ObtenerDeclarantes());
        const dispatch::Variant& tabla = lista.vBufferDeclarantes();
        if (!tabla.isNull() && tabla.array().ubound(2) > 0) {
            lista.Modo(modo);
            Ventanas::MostrarHija(new frmKRListaDeclarantes);
        }
    });
}
// A recent declarant: the stored record is loaded and its declarations list shown, with its
// latest declaration selected. One that another copy of the program deleted is told, nothing
// opens, the current declarant is a blank record again and the menu lists the recent declarants
// stored now.
void MDIKR::AbrirDeclarante(const QString& csde) {
    if (GeneralKR::objDeclarante().AbrirExistente(toVariant(csde).toLong(), GeneralKR::kTituloAplicacion))
        MostrarDeclaracionesDelDeclarante();
    else
        GeneralKR::Habilitar_menu();
}
// The export window loads every declarant as it opens: the busy pointer meanwhile.
void MDIKR::mnuExport_Click() {
    MousePointer::Reloj reloj;
    Ventanas::MostrarHija(new frmKRExpDeclarantes);
}

void MDIKR::mnuImportDec_Click() {
    MousePointer::Reloj reloj;
    Ventanas::MostrarHija(new frmKRImpDeclarantes);
    QApplication::processEvents();
}

void MDIKR::mnuPreferencias_Click() { frmKRPreferencias(this).exec(); }

void MDIKR::mnucontind_Click() {
    GeneralKR::EjecutarAyuda(GeneralKR::IDI(QStringLiteral("cap.htm"), QStringLiteral("kap.htm")), this);
}

void MDIKR::mnuacerca_Click() { frmKRAbout(this).exec(); }

void MDIKR::mnuSalir_Click() { close(); }

// ---- switching the commands off and on ------------------------------------------------------

void MDIKR::deshabilitar() {
    mnuDeclarante_->menuAction()->setEnabled(false);
    mnuUtil_->menuAction()->setEnabled(false);
    for (Boton b : {kNueva, kAbrir, kEliminar, kSalir}) botones_[b]->setEnabled(false);
    ocultarRecientes();
}

void MDIKR::ocultarRecientes() {
    for (QAction* d : recientes_) d->setVisible(false);
}

void MDIKR::habilitarGenerales() {
    mnuDeclarante_->menuAction()->setEnabled(true);
    mnuUtil_->menuAction()->setEnabled(true);
    botones_[kSalir]->setEnabled(true);
}

void MDIKR::mostrarDeclarantes(const dispatch::Variant& recientes) {
    const bool hay = !recientes.isNull();
    for (QAction* comando : {mnuExport_, botones_[kAbrir], botones_[kEliminar], mnuAbrDec_, mnuEliDec_})
        comando->setEnabled(hay);
    if (hay) {
        const dispatch::VariantArray& tabla = recientes.array();
        const int32_t filas = std::min<int32_t>(tabla.ubound(2), static_cast<int32_t>(recientes_.size()));
        for (int32_t fila = 1; fila <= filas; ++fila) {
            QAction* d = recientes_[static_cast<size_t>(fila - 1)];
            d->setVisible(true);
            d->setText(literal(toQString(tabla.at(1, fila)) + QStringLiteral(" - ") +
                               toQString(tabla.at(2, fila))));
            d->setData(toQString(tabla.at(0, fila)));
        }
    }
    botones_[kNueva]->setEnabled(true);
}

void MDIKR::deshabilitarMenu() { deshabilitar(); }

void MDIKR::habilitarMenu() {
    habilitarGenerales();
    mostrarDeclarantes(GeneralKR::Servidor("cKRGeneral", GeneralKR::Archivo::Usuario)->call("ExisteDec"));
}
