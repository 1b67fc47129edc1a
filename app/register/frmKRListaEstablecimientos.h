// The establishment list: the establishments of the open declarant (CIM, address, province and
// municipality, in the order of the CIM), from which the user adds one, opens one in the
// establishment editor or deletes one that no annex line uses. The row of
// objEstablecimientos.SelCSES is selected when the list fills (the last row when none is
// named or the key is not in the list). Close, and closing the window any other way, goes back to
// the declarations list.
#pragma once

#include <QWidget>
#include <cstdint>

class ListaConCabeceras;
class QFrame;
class QPushButton;
class QToolButton;
class QTreeWidget;

class frmKRListaEstablecimientos : public QWidget {
public:
    explicit frmKRListaEstablecimientos(QWidget* parent = nullptr);
    // Whether its load read the establishments (false: the error has been told).
    bool cargada() const { return cargada_; }

    void cmdNuevo_Click();
    void cmdDatos_Click();
    void cmdEliminar_Click();
    void cmdCerrarLista_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void crearControles();
    void colocarControles();
    void Form_Load();
    void Form_Activate();
    void AnadirCaptions();
    void InicializarLista();
    void RellenarEstablecimientos();
    void PresentaBotones();
    // Unloads the window by one of its commands.
    void salir();
    static void VolverADeclaraciones();

    ListaConCabeceras* lista_ = nullptr;
    QTreeWidget* lsvEstablecimientos_ = nullptr;
    QFrame* shpColumn_ = nullptr;
    QPushButton *cmdNuevo_, *cmdDatos_, *cmdEliminar_, *cmdCerrarLista_;
    QToolButton *picDatos_, *picEliminar_;
    bool cargada_ = false;
    bool mostrada_ = false;
    bool porComando_ = false;  // unloaded by a command, which shows the next window itself
};

// Shows the establishment list of the current declarant as a child window of the main window.
void MostrarListaEstablecimientos();
// The same for a command that opens it from another window: false, and no list, when the
// establishments could not be read (another copy of the program holding the file past the wait,
// as the notice has said), so that the caller's window stays for the same command to be tried
// again.
bool AbrirListaEstablecimientos();
