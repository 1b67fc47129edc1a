// The export's file window: the proposed file (Declaran.txt in the program folder) or another one
// chosen through the file dialog, Aceptar writes the chosen declarants with a progress bar, and
// Continuar closes the window once the file is written.
#pragma once

#include "exchange/VentanaIntercambio.h"

#include <memory>

class BarraProgreso;
struct BotonesIntercambio;
class QGroupBox;
class QLabel;
class QPushButton;

class frmKRFicheroAExportar : public VentanaIntercambio {
public:
    frmKRFicheroAExportar();
    ~frmKRFicheroAExportar() override;

protected:
    void Form_Activate() override;
    void Form_Unload() override;

private:
    void crearControles();
    void colocarControles();
    void AnadirCaptions();
    void InicializarDatos();
    void cmdModificar_Click();
    void cmdAceptar_Click();
    void Volver();

    QGroupBox* fraFichero_ = nullptr;
    QLabel* lblFichero_ = nullptr;
    QPushButton* cmdModificar_ = nullptr;
    QLabel* lblAviso_ = nullptr;
    std::unique_ptr<BotonesIntercambio> botones_;
    std::unique_ptr<BarraProgreso> barra_;
};
