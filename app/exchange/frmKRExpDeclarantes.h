// The export chooser: all declarants not chosen (lsvDeclarantes) and the declarants to export
// (lsvDeclarantesExp), both by NIF, with buttons that move the selected one or all of them from
// one list to the other. Aceptar hands the chosen keys to objExportaciones and opens the file
// window frmKRFicheroAExportar. While it is shown the main window's commands are off.
#pragma once

#include "exchange/VentanaIntercambio.h"

class ListaConCabeceras;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;

class frmKRExpDeclarantes : public VentanaIntercambio {
public:
    frmKRExpDeclarantes();

protected:
    void Form_Activate() override;
    void Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void crearControles();
    void colocarControles();
    void AnadirCaptions();
    void InicializarLista();
    void RellenarLista(QTreeWidget* lista);
    void ActualizarBotones();
    // Moves the selected item of `origen` into `destino`, sorted by NIF; with `reseleccionar` the
    // item now at the moved one's place in `origen` (or the one before) is selected.
    void Mover(QTreeWidget* origen, QTreeWidget* destino, bool reseleccionar);
    // Every declarant into `destino` (sorted by NIF), none left in the other list.
    void MoverTodos(QTreeWidget* destino);
    static void OrdenarPorNif(QTreeWidget* lista);

    void cmdUnoF_Click();
    void cmdTodosF_Click();
    void cmdUnoB_Click();
    void cmdTodosB_Click();
    void cmdAceptar_Click();
    void cmdCancelar_Click();

    ListaConCabeceras* existentes_ = nullptr;
    ListaConCabeceras* elegidos_ = nullptr;
    QTreeWidget* lsvDeclarantes_ = nullptr;
    QTreeWidget* lsvDeclarantesExp_ = nullptr;
    QLabel* lblDecExis_ = nullptr;
    QLabel* lblDecAExp_ = nullptr;
    QPushButton* cmdUnoF_ = nullptr;
    QPushButton* cmdTodosF_ = nullptr;
    QPushButton* cmdUnoB_ = nullptr;
    QPushButton* cmdTodosB_ = nullptr;
    QPushButton* cmdAceptar_ = nullptr;
    QPushButton* cmdCancelar_ = nullptr;
    QToolButton* picAceptar_ = nullptr;
    bool exportando_ = false;  // Aceptar hands over to the file window
};
