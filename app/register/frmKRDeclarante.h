// The declarant editor: the child window in which the user types a new declarant or changes the
// current one (GeneralKR::objDeclarante()). Every key released in the window copies the boxes into
// the record (the form-to-object binder, screen 0); street type, province and municipality are
// reference codes chosen from pick lists or typed and looked up when their box is left. OK
// validates and stores a changed record, Cancel discards; the window then returns to the window
// that opened it (objDeclarante.Procedencia).
#pragma once

#include <QWidget>

class QLineEdit;
class QMdiArea;
class QPushButton;
class QToolButton;
class QTreeWidget;
class SelectorCodigo;

class frmKRDeclarante : public QWidget {
    Q_OBJECT

public:
    explicit frmKRDeclarante(QWidget* parent = nullptr);
    ~frmKRDeclarante() override;


    // Shows the three pick-list buttons with their picture without focus; the binder calls it by
    // name when it finds a changed box.
    Q_INVOKABLE void PresentaBotones();

    void cmdAceptar_Click();
    void cmdCancelar_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void construir();
    void Form_Load();
    void AnadirCaptions();
    void MostrarDatos();

    void crearSelectores();

    QLineEdit *txtNIF_, *txtNombre_, *txtSiglas_, *txtNomVia_, *txtViaPub_, *txtNumero_, *txtLetra_,
        *txtEscalera_, *txtPiso_, *txtMano_, *txtProvin_, *txtNombreProv_, *txtCPost_, *txtMuni_,
        *txtNombreMunicipio_, *txtTelPre_, *txtTelNum_;
    QToolButton *picSiglas_, *picProvin_, *picMuni_;
    QPushButton *cmdAceptar_, *cmdCancelar_;
    SelectorCodigo *siglas_ = nullptr, *provincia_ = nullptr, *municipio_ = nullptr;
    bool descargado_ = false;
};

// The main window's New command: a blank new declarant (Modo 2, Procedencia 0) in the editor,
// shown as a child window of the main window, with the hourglass while it loads.
void NuevoDeclarante();
