// The program's own message box: a title, a picture, a read-only message and one or two buttons.
// It has no title bar; the answer is left in GeneralKR::intRespuesta (1 accept, 2 cancel).
#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <cstdint>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmKRMsgBox : public QDialog {
public:
    explicit frmKRMsgBox(QWidget* parent = nullptr);

    // Puts the message and title in the box (the title without access-key marks and outer
    // blanks); with `bSoloAceptar` the cancel button is hidden and the accept button sits alone
    // in the middle.
    void Preparar(const QString& sMensaje, const QString& sTitulo, bool bSoloAceptar);

protected:
    // The window-close keystroke answers as the cancel button, or as the accept button when it
    // is alone.
    void reject() override;

private:
    void cmdAceptar_Click();
    void cmdCancelar_Click();

    QLabel* lblTitulo_ = nullptr;
    QLabel* imgMsgBox_ = nullptr;
    QPlainTextEdit* txtMensaje_ = nullptr;
    QPushButton* cmdAceptar_ = nullptr;
    QPushButton* cmdCancelar_ = nullptr;
};

namespace GeneralKR {

// Shows the message box modally and returns the answer: 1 accept, 2 cancel.
int16_t Mensaje(const QString& sMensaje, const QString& sTitulo, bool bSoloAceptar);

// Whether the file `fichero` may be written: it does not exist yet, or the user answers yes to
// message 108 (the file exists, replace it?) in the message box titled `titulo`.
bool PuedeSobrescribir(const QString& fichero, const QString& titulo);

// Shows a notice in the system's message box with `icono` over `padre` and waits until it is
// closed; its one button reads "Aceptar" in the program's language. `nombre` names the box.
void Aviso(QMessageBox::Icon icono, const QString& titulo, const QString& texto, QWidget* padre,
           const QString& nombre = {});

}  // namespace GeneralKR
