// What a child window needs of the main window, without knowing it: switching the main window's
// commands off and on, its captions after a change of language, showing a window as a child of
// its MDI area, and unloading a child. The main window registers itself as the Principal while it
// is loaded; without one (in tests of a single window) the calls do what makes sense alone.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace Ventanas {

class Principal {
public:
    virtual ~Principal() = default;
    // The Declarant and Utilities menus and the toolbar's commands off, recent declarants hidden.
    virtual void deshabilitarMenu() = 0;
    // The same commands on again, with the newest declarants as menu items.
    virtual void habilitarMenu() = 0;
    // The captions of the main window in the current language.
    virtual void anadirCaptions() = 0;
    // Shows `ventana` as a child of the MDI area.
    virtual void mostrarHija(QWidget* ventana) = 0;
    // Brings the main window itself to the front.
    virtual void mostrarPrincipal() = 0;
    // True while the main window unloads every other window because the program is ending.
    virtual bool descargando() const { return false; }
};

// A child window with something to settle before the program ends, such as changes not yet
// saved. Before it unloads its children, the main window asks each such child in turn.
class AlTerminar {
public:
    virtual ~AlTerminar() = default;
    // True when the program may end now (the window may ask the user); the window then unloads
    // without handing over to another one. False keeps the program running.
    virtual bool PuedeTerminar() = 0;
};
// Asks every child window of `principal`'s MDI area that is an AlTerminar; false as soon as one
// answers false (the others are not asked).
bool PuedenTerminarLasHijas(const QWidget& principal);

// The registered main window (nullptr when none is loaded).
Principal* principal();
void registrar(Principal* principal);
void retirar(const Principal* principal);

// Shows a window that has just been created (and deletes itself when closed) as a child of the
// main window's MDI area, sized to its contents; its own top-level window without a main window.
void MostrarHija(QWidget* ventana);
// Unloads a window: closes its MDI subwindow, or the window itself when it has none.
void Descargar(QWidget* ventana);
// What a child window does when it is first shown: its MDI subwindow takes the window's size and
// runs `alActivar` whenever it becomes the active subwindow; a window without a main window is
// centred on the screen instead.
void PrepararHija(QWidget* ventana, std::function<void()> alActivar);
// True while the program ends: a window that reopens another when it closes does not then.
bool Terminando();
// A window's way back to the window that opened it, run from its unload: `volver` runs unless
// the program is ending.
void Volver(const std::function<void()>& volver);
// A window of another subsystem, opened by the name of the procedure that shows it (such as
// "MostrarListaDeclaraciones"), so that a window need not include the window it opens. The
// program's top connects each name to its procedure; `desde` is the window that opens it.
using Apertura = std::function<void(QWidget* desde)>;
void Conectar(const QString& nombre, Apertura abrir);
// Runs the procedure connected to `nombre`; a name connected to none raises error 5.
void Abrir(const QString& nombre, QWidget* desde = nullptr);
// True when `nombre` is connected to a procedure.
bool Conectado(const QString& nombre);
// Re-captions the main window, when there is one.
void AnadirCaptionsPrincipal();
// Brings the main window to the front, when there is one.
void MostrarPrincipal();

}  // namespace Ventanas

namespace GeneralKR {
// Switch the main window's commands off while a child window works, and on again afterwards.
// Without a main window they do nothing, and neither does Habilitar_menu while the program ends. Errors come with the context "General.<procedure>".
void Deshabilitar_menu();
void Habilitar_menu();
}  // namespace GeneralKR
