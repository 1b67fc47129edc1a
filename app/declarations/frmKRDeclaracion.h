// The declaration summary: the open declaration (objDeclaraciones) read-only, with the declarant's
// name and NIF, the year and quarter, the six products' exempt supplies, bases, rates and amounts
// and the total of the six amounts. Annexes goes on to the annex window, Close back to the
// declarations list. It shows the values the record holds when the window loads.
#pragma once

#include <QWidget>
#include <memory>

#include "toolkit/Ventanas.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace VistaDeclaracion {
class BloqueDatos;
class RejillaProductos;
}  // namespace VistaDeclaracion

class frmKRDeclaracion : public QWidget, public Ventanas::AlTerminar {
public:
    explicit frmKRDeclaracion(QWidget* parent = nullptr);
    ~frmKRDeclaracion() override;

    // The summary holds nothing to save: at the program's end it just unloads.
    bool PuedeTerminar() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void crearControles();
    void AnadirCaptions();
    void MostrarDatos();
    void cmdDetalles_Click();
    void cmdCerrarDec_Click();
    // Unloads the window on a command's way out.
    void Salir();

    std::unique_ptr<VistaDeclaracion::BloqueDatos> datos_;
    std::unique_ptr<VistaDeclaracion::RejillaProductos> productos_;
    QLabel* lblTotal_ = nullptr;
    QLabel* lblCuotaTotal_ = nullptr;
    QPushButton* cmdDetalles_ = nullptr;
    QPushButton* cmdCerrarDec_ = nullptr;
    bool porComando_ = false;
    bool descargado_ = false;
};

// Shows the summary of objDeclaraciones as a child window of the main window.
void MostrarDeclaracion();
