// The annex window: the declarant's establishments, and for the one selected the six products'
// exempt supplies and taxable bases (typed in twelve numeric boxes), rates and amounts, with the
// establishment's total. It works on the shared annex model objAnexos: it shows the model's
// current establishment, writes the committed values into it, switches it from one establishment
// to another, applies the rate table at the first change, saves, and hands over to the
// establishment editor (the annex lines not saved yet are kept for the way back) and to the
// declaration summary when it closes.
//
// However the window is asked to close (Close, the frame's close box, Ctrl+F4), changes not saved
// are not dropped without message 90; the program's end asks the same. A command started with a
// picture, which takes no focus, first commits the value being typed.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

#include "records/ProductosEscalados.h"
#include "toolkit/Ventanas.h"

class ListaConCabeceras;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class Valbox;

namespace VistaDeclaracion {
class BloqueDatos;
class RejillaProductos;
}  // namespace VistaDeclaracion

class frmKRDetDeclaracion : public QWidget, public Ventanas::AlTerminar {
public:
    explicit frmKRDetDeclaracion(QWidget* parent = nullptr);
    ~frmKRDetDeclaracion() override;

    bool PuedeTerminar() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void crearControles();
    Valbox* crearCasilla(const QString& nombre, int n, bool base);
    void crearOrdenes();

    void Form_Load();
    void Form_Activate();
    void AnadirCaptions();
    void InicializarLista();
    void InicializarControles();
    // Lists the establishments again (objAnexos().RellenarEstDecl) with the row of key `elegido`
    // current, the last row when it is not listed, and shows the current row's lines.
    void RellenarEstDecl(int32_t elegido);
    void CargarAnexos(int32_t lngCSES = 0);
    void MostrarDatos();
    void RevisarTipos();
    void PresentaBotones();
    void PresentaBotonGuardar();
    // The commit of the exempt (`base` false) or base box of product n.
    void ConfirmarValor(int n, bool base);
    // Commits the box being edited, when a command starts without having taken the focus.
    void ConfirmarCasillaActiva();
    // Message 90; true when the user chooses to drop the changes.
    bool PerderCambios();
    // The message of a save the data server refused, by its cause (KRRechazo::Anexos), with the
    // way on.
    static QString MotivoDelFallo(int32_t causa);
    static QString EstablecimientoBorrado(const QString& cim);
    // Unloads the window on a command's way out.
    void Salir();

    void lsvEstablecimientos_Click();
    void cmdGuardarDeclaracion_Click();
    void cmdCerrarAnexo_Click();
    void cmdNuevo_Click();
    void cmdDatos_Click();
    void cmdEliminar_Click();

    Valbox* casilla(int n, bool base) const;

    std::unique_ptr<VistaDeclaracion::BloqueDatos> datos_;
    std::unique_ptr<VistaDeclaracion::RejillaProductos> productos_;
    std::array<Valbox*, 2 * declaraciones::Productos> casillas_{};
    QLabel* lblDatosAnexo_ = nullptr;
    QLabel* lblTotalCuota_ = nullptr;
    ListaConCabeceras* lista_ = nullptr;
    QTreeWidget* lsvEstablecimientos_ = nullptr;
    QPushButton *cmdNuevo_ = nullptr, *cmdDatos_ = nullptr, *cmdEliminar_ = nullptr;
    QPushButton *cmdGuardarDeclaracion_ = nullptr, *cmdCerrarAnexo_ = nullptr;
    QToolButton *picDatos_ = nullptr, *picEliminar_ = nullptr, *picGuardarDeclaracion_ = nullptr;
    // Unloading is under way (a command or the program's end): it asks nothing more.
    bool porComando_ = false;
    bool descargado_ = false;
    bool mostrada_ = false;
};

// Shows the annex window for objAnexos as its Procedencia says (8 reloads the declaration's lines,
// 7 keeps the lines in memory), as a child window of the main window.
void MostrarDetalleDeclaracion();
