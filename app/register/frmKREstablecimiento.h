// The establishment editor: the child window in which the user types a new establishment of the
// open declarant or changes a stored one (GeneralKR::objEstablecimientos()). Every key released
// in the window copies the boxes into the record (the form-to-object binder, screen 2); province
// and municipality are reference codes chosen from pick lists or typed and looked up when their
// box is left, and after each pick or lookup the record takes the code and the name the window
// shows. OK validates and stores a changed record, Cancel discards; either way the window then
// returns to the window that opened it (objEstablecimientos.Procedencia).
#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QToolButton;
class SelectorCodigo;

class frmKREstablecimiento : public QWidget {
    Q_OBJECT

public:
    explicit frmKREstablecimiento(QWidget* parent = nullptr);
    ~frmKREstablecimiento() override;

    // The pick-list buttons with their picture without focus.
    Q_INVOKABLE void PresentaBotones();

    void cmdAceptar_Click();
    void cmdCancelar_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void construir();
    void colocar();
    void crearSelectores();
    void Form_Load();
    void AnadirCaptions();
    void MostrarDatos();
    void AceptarDatos();
    // The record takes what the boxes show (the binder), after the municipality boxes have been
    // switched by the province when `provincia` is set.
    void AplicarCodigo(bool provincia);

    QLineEdit *txtCIM_, *txtDomicilio_, *txtProvin_, *txtNombreProv_, *txtMuni_, *txtNombreMunicipio_;
    QToolButton *picProvin_, *picMuni_;
    QPushButton *cmdAceptar_, *cmdCancelar_;
    SelectorCodigo *provincia_ = nullptr, *municipio_ = nullptr;
    bool descargado_ = false;
};

// Opens the editor on the record that objEstablecimientos() holds ready (loaded by the opener
// with PrepararEdicion), as a child window of the main window.
void MostrarEditorEstablecimiento();
