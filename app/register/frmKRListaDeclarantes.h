// The declarant chooser: lists every stored declarant (NIF, name, municipality, province), sorted
// by NIF or by name, and opens or deletes the one picked, as GeneralKR::objListaDeclarantes()
// says (Modo 0 open, any other value delete). It acts on the current declarant
// GeneralKR::objDeclarante(). While it is shown the main window's commands are off.
#pragma once

#include <QWidget>

class ListaConCabeceras;
class QLabel;
class QMdiArea;
class QPushButton;
class QToolButton;
class QTreeWidget;

class frmKRListaDeclarantes : public QWidget {
public:
    explicit frmKRListaDeclarantes(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void crearControles();
    void colocarControles();

    void Form_Load();
    void InicializarDatos();
    void InicializarLista();
    void RellenarLista();
    void AnadirCaptions();
    void PresentaBotones();
    void cmdAceptar_Click();
    // Reads the stored declarants again and shows them.
    void Recargar();
    void cmdCancelar_Click();
    void Ordenar(int16_t intColumna);
    void Activar();

    void lsvDeclarantes_Click();
    void lsvDeclarantes_DblClick();
    void lsvDeclarantes_KeyPress(int keyAscii);
    void lsvDeclarantes_KeyUp(int keyCode);
    // Marks the list's current row as selected.
    void MarcarSeleccionado();
    bool Borrando() const;

    QLabel* lblDeclarantes_ = nullptr;
    QLabel* lblCabecera_ = nullptr;
    ListaConCabeceras* lista_ = nullptr;
    QTreeWidget* lsvDeclarantes_ = nullptr;
    QPushButton* cmdAceptar_ = nullptr;
    QPushButton* cmdCancelar_ = nullptr;
    QToolButton* picAceptar_ = nullptr;
    bool colocado_ = false;
    bool descargado_ = false;
};
