// The import window: the file to import (Declaran.txt in the program folder or another one chosen
// through the file dialog), the automatic box (replace existing declarants without asking), a
// progress bar while the file is read, and at the end the five counters and, when lines were
// incorrect, the path of the error log. A run that another copy of the program stopped leaves
// the window ready to try the same import again.
#pragma once

#include "exchange/VentanaIntercambio.h"

#include <array>
#include <memory>

class BarraProgreso;
struct BotonesIntercambio;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
namespace ImportacionKR {
struct Contadores;
}

class frmKRImpDeclarantes : public VentanaIntercambio {
public:
    frmKRImpDeclarantes();
    ~frmKRImpDeclarantes() override;

protected:
    void Form_Activate() override;
    void Form_Unload() override;

private:
    void crearControles();
    void colocarControles();
    void AnadirCaptions();
    void InicializarDatos();
    void chkAutomatico_Click();
    void cmdModificar_Click();
    void ImportarFichero();
    // The counters of a run and, when it met incorrect lines, the error log's path.
    void MostrarContadores(const ImportacionKR::Contadores& cuenta);

    QLabel* lblTituloFichero_ = nullptr;
    QLabel* lblFichero_ = nullptr;
    QPushButton* cmdModificar_ = nullptr;
    QGroupBox* fraDeclarantes_ = nullptr;
    QCheckBox* chkAutomatico_ = nullptr;
    QLabel* lblDeclarantes_ = nullptr;
    // lblImportados, lblIncorrectos, lblSustituidos, lblDecIgn, lblTotal and their values.
    std::array<QLabel*, 5> captions_{};
    std::array<QLabel*, 5> valores_{};
    QLabel* lblAviso_ = nullptr;
    QLabel* lblFicheroErrores_ = nullptr;
    QLabel* lblFicheroErroresFich_ = nullptr;
    std::unique_ptr<BotonesIntercambio> botones_;
    std::unique_ptr<BarraProgreso> barra_;
};
