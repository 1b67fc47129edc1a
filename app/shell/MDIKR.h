// The program's main window: an MDI frame that holds the other windows as children or opens them
// as modal dialogs. It carries the menus and the toolbar, offers the four most recently created
// declarants as menu items, and ends the program when it is unloaded. On its first activation
// it asks for the language while the online-check switch is not yet chosen.
#pragma once

#include <QMainWindow>
#include <array>

#include "toolkit/Ventanas.h"

class QAction;
class QMdiArea;
class QMenu;
class QToolBar;

namespace dispatch {
class Variant;
}

class MDIKR : public QMainWindow, public Ventanas::Principal {
public:
    MDIKR();
    ~MDIKR() override;

    // Sets the caption, the menus and the toolbar's tooltips in the current language.
    void AñadirCaptions();
    // Opens the declarant whose key `csde` is given as text.
    void AbrirDeclarante(const QString& csde);
    // Unloads every loaded window, other than this one, whose name differs from `nombre`.
    void DescargarFormularios(const QString& nombre);
    // Runs the command of the toolbar button with `key` ("Nueva", "Abrir", "Eliminar", "Ayuda",
    // "Salir"); any other key does nothing.
    void tlbMdi_ButtonClick(const QString& key);

    // The main window while it is loaded; nullptr otherwise.
    static MDIKR* actual();

    // What the child windows ask of the main window.
    void deshabilitarMenu() override;
    void habilitarMenu() override;
    void anadirCaptions() override { AñadirCaptions(); }
    void mostrarHija(QWidget* ventana) override;
    void mostrarPrincipal() override { show(); }
    bool descargando() const override { return descargando_; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool descargando_ = false;
    void crearMenus();
    void crearBarra();
    QMenu* menu(const char* name);
    QAction* item(QMenu* menu, const char* name, void (MDIKR::*command)());
    void primeraActivacion();
    void mostrarEnArea(QWidget* control);

    // Habilitar_menu's steps around the data server call.
    void habilitarGenerales();
    void mostrarDeclarantes(const dispatch::Variant& recientes);
    void deshabilitar();
    void ocultarRecientes();

    // The commands (menu items and toolbar buttons).
    void mnuNuedec_Click();
    void mnuAbrDec_Click();
    void mnuEliDec_Click();
    void mnuExport_Click();
    void mnuImportDec_Click();
    void mnuBackup_Click();
    void mnuRestore_Click();
    void mnuPreferencias_Click();
    void mnuAsisOnline_Click();
    void mnuDescripAsisOnline_Click();
    void mnucontind_Click();
    void mnuacerca_Click();
    void mnuSalir_Click();
    void MostrarSelector(int32_t modo, const char* evento);
    // The window handle handed to the maker's library.
    int32_t handle();

    QMdiArea* area_;
    // The application's focus changes, followed while this window lives (not while it is being
    // destroyed, when it is no longer a main window).
    QMetaObject::Connection sigueEnfoque_;
    QToolBar* tlbMdi_;
    QMenu* mnuDeclarante_;
    QMenu* mnuUtil_;
    QAction* mnuAbrDec_;
    QAction* mnuEliDec_;
    QAction* mnuExport_;
    // The recent declarants d1 to d4; each keeps the declarant's key (as text) in its data.
    std::array<QAction*, 4> recientes_{};
    // The toolbar's buttons 1 to 5 (index 0 to 4).
    std::array<QAction*, 5> botones_{};
    bool sinActivar_ = true;
};
