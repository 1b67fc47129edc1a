// The window of the open declarant (GeneralKR::objDeclarante()): its name and NIF, its
// declarations (fiscal year, quarter, amount to pay) and the commands on the declarant and the
// selected declaration: open, new, delete, print, declarant data, establishments and close
// declarant. A panel inside the window takes the year and the quarter of a new declaration.
//
// The list's state outlives the window in GeneralKR::objListaDeclaraciones(): leaving the window
// by any command stores the selected declaration's key in SelCSDC, and the next window shown
// selects that row again (the last row when SelCSDC is 0 or names no row). While the window is
// loaded the main window's commands are off; only close declarant (also the frame's close box)
// switches them on again.
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

class ListaConCabeceras;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmKRListaDeclaraciones : public QWidget {
public:
    explicit frmKRListaDeclaraciones(QWidget* parent = nullptr);
    ~frmKRListaDeclaraciones() override;

    // The window while it is loaded (from its creation to its unloading); nullptr otherwise.
    static frmKRListaDeclaraciones* cargada();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void crearControles();
    void crearPanel();
    void conectar();
    void colocarControles();
    // Each part laid out; the y below it (the buttons: their width).
    int colocarDeclarante(int ancho);
    int colocarBotones(int x, int arriba, int abajo);
    int colocarPanel(int arriba, int ancho);
    void colocarPeriodos(int alto);
    // The panel's controls but the quarter list, which shows only while a quarter is picked.
    std::vector<QWidget*> controlesDelPanel() const;

    void Form_Load();
    void Form_Activate();
    void InicializarLista();
    void RellenarListaDeclaraciones();
    void AnadirCaptions();
    void HabilitarControles();
    // The declarations stored now, listed again.
    void Recargar();
    void OcultarNuevaDeclaracion();
    void MostrarSugerencia();
    void LimpiarEjercicio();
    bool ValidarPeriodo(const QString& periodo);
    void CrearDeclaracion();

    void cmddatdecla_Click();
    void cmdnuedecla_Click();
    void cmdeli_Click();
    void cmdImpOfi_Click();
    void cmdDte_Click();
    void cmdEstablecimientos_Click();
    void cmdCerrarDec_Click();
    // The current declarant becomes a blank record and the main window's commands come back.
    void CerrarDeclarante();

    void lsvDeclaraciones_KeyPress();
    void txtEjercicio_Change();
    void AbrirPeriodos();
    void lsvPeriodos_Click();
    void OcultarPeriodos();
    void ImgNueva_Click(int index);

    // The list's current row (the one highlighted), or nullptr when the list has none: the
    // commands on a declaration do nothing without one.
    QTreeWidgetItem* filaActual() const;
    // Unloads the window on the way to another one (the unloading then leaves the main window's
    // commands as they are).
    void salir();

    QLabel *lblDatosDte_, *lblDeclarante_, *lblNIF_, *lblDec_, *lblDNI_;
    ListaConCabeceras* lista_ = nullptr;
    QTreeWidget* lsvDeclaraciones_ = nullptr;
    QFrame* shpLista_ = nullptr;
    QPushButton *cmddatdecla_, *cmdnuedecla_, *cmdeli_, *cmdImpOfi_, *cmdDte_, *cmdEstablecimientos_,
        *cmdCerrarDec_;
    QFrame *shpNuevaDec_, *shpPanel_;
    QLabel *lblNuevaDec_, *lblEjer_, *lblPer_;
    QLineEdit *txtEjercicio_, *txtPeriodo_;
    QToolButton* picPeriodo_ = nullptr;
    QTreeWidget* lsvPeriodos_ = nullptr;
    QToolButton* ImgNueva_[2] = {nullptr, nullptr};

    bool bNuevaDeclaracion = false;
    bool porComando_ = false;
    bool descargado_ = false;
    bool colocado_ = false;
};

// Shows the declarations list of the current declarant with its latest declaration selected
// (objListaDeclaraciones.SelCSDC = 0): how the declarant chooser and the main window open a
// declarant once they have loaded it. Pending events run before it returns.
void MostrarDeclaracionesDelDeclarante();
// Shows the declarations list (the row of objListaDeclaraciones.SelCSDC selected), or brings it
// to the front when it is loaded already.
void MostrarListaDeclaraciones();
