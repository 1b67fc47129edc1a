/*
 * The program's own message box and the helpers built on it. The constructor builds a frameless
 * box with a bordered frame, a bold title, a picture, a read-only message and two centred buttons.
 * Preparar fills the box and hides the cancel button for notices. Each button handler leaves its
 * answer in GeneralKR::intRespuesta before closing, and Mensaje returns that value after exec.
 * reject routes the close keystroke to one of the two handlers. PuedeSobrescribir asks through
 * Mensaje; Aviso uses the system's QMessageBox.
 */
#include "frmKRMsgBox.h"

#include "Images.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "FormHelpers.h"
#include "common/FormKit.h"
#include "GeneralKR.h"
#include "common/MousePointer.h"
#include "StringTable.h"

namespace {

constexpr int kAceptar = 28;   // "&Aceptar"
constexpr int kCancelar = 29;  // "&Cancelar"
constexpr int kSoloAceptar = 2;  // pictures of the 32-pixel image list
constexpr int kPregunta = 3;
constexpr int kTamImagen = 32;

// The pictures of the message box by their position in the main window's 32-pixel image list:
// 2 a notice, 3 a question.
QPixmap imagenLista32(int posicion) { return MDIKRImages::ilsMDI32().ListImage(posicion); }

// A title taken from a button's text ("   &Guardar cambios") is shown without its access-key mark
// and without the blanks that place it on the button; "&&" stands for a shown "&".
QString tituloSinMarcas(const QString& sTitulo) { return GeneralKR::SinMarcaDeAcceso(sTitulo).trimmed(); }

}  // namespace

frmKRMsgBox::frmKRMsgBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    FormKit::setUpWindow(this, "frmKRMsgBox");
    auto* borde = new QFrame(this);
    borde->setFrameShape(QFrame::Box);
    (new QVBoxLayout(this))->setContentsMargins(0, 0, 0, 0);
    // The outer layout holds only the bordered frame, with zero margins, so the border runs along
    // the window's edge.
    layout()->addWidget(borde);

    auto* columna = new QVBoxLayout(borde);
    lblTitulo_ = FormKit::label(borde, "lblTitulo");
    QFont negrita = lblTitulo_->font();
    negrita.setBold(true);
    lblTitulo_->setFont(negrita);
    columna->addWidget(lblTitulo_);

    auto* cuerpo = new QHBoxLayout;
    imgMsgBox_ = FormKit::label(borde, "imgMsgBox");
    imgMsgBox_->setFixedSize(kTamImagen, kTamImagen);
    cuerpo->addWidget(imgMsgBox_, 0, Qt::AlignTop);
    txtMensaje_ = FormKit::named<QPlainTextEdit>(borde, "txtMensaje");
    txtMensaje_->setReadOnly(true);
    cuerpo->addWidget(txtMensaje_, 1);
    columna->addLayout(cuerpo, 1);

    auto* botones = new QHBoxLayout;
    cmdAceptar_ = FormKit::commandButton(borde, "cmdAceptar", GeneralKR::Texto(kAceptar));
    cmdAceptar_->setDefault(true);
    cmdCancelar_ = FormKit::commandButton(borde, "cmdCancelar", GeneralKR::Texto(kCancelar));
    // The stretches on both sides centre the buttons, so the accept button sits in the middle when
    // cancel is hidden.
    botones->addStretch();
    botones->addWidget(cmdAceptar_);
    botones->addWidget(cmdCancelar_);
    botones->addStretch();
    columna->addLayout(botones);
    resize(420, 170);

    MousePointer::setDefaultWhenClosed(this);
    connect(cmdAceptar_, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(cmdCancelar_, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
}

void frmKRMsgBox::Preparar(const QString& sMensaje, const QString& sTitulo, bool bSoloAceptar) {
    cmdCancelar_->setVisible(!bSoloAceptar);
    txtMensaje_->setPlainText(sMensaje);
    lblTitulo_->setText(tituloSinMarcas(sTitulo));
    // Picture 2 is used for a notice with accept only, and picture 3 for a question.
    imgMsgBox_->setPixmap(imagenLista32(bSoloAceptar ? kSoloAceptar : kPregunta));
}

void frmKRMsgBox::cmdAceptar_Click() {
    // The answer is stored before closing, so it is already in place when exec returns in Mensaje.
    GeneralKR::intRespuesta = 1;
    MousePointer::setBusy();
    // Pending events run before the box closes, so the busy pointer can take effect.
    QCoreApplication::processEvents();
    accept();
}

void frmKRMsgBox::cmdCancelar_Click() {
    GeneralKR::intRespuesta = 2;
    MousePointer::setBusy();
    // This calls the base reject directly; the override would route back into this handler.
    QDialog::reject();
}

void frmKRMsgBox::reject() {
    // isVisibleTo(this) reads the button's own hidden state relative to the box, which is what
    // Preparar set.
    if (cmdCancelar_->isVisibleTo(this))
        cmdCancelar_Click();
    else
        cmdAceptar_Click();
}

namespace GeneralKR {

int16_t Mensaje(const QString& sMensaje, const QString& sTitulo, bool bSoloAceptar) {
    return ConContexto("General.Mensaje", [&] {
        // The pointer is reset so the user sees a normal pointer while the box waits.
        MousePointer::setDefault();
        frmKRMsgBox caja(QApplication::activeWindow());
        caja.Preparar(sMensaje, sTitulo, bSoloAceptar);
        caja.exec();
        return intRespuesta;
    });
}

bool PuedeSobrescribir(const QString& fichero, const QString& titulo) {
    constexpr int kSobrescribir = 108;  // "El fichero seleccionado existe. ¿Desea sobreescribirlo?"
    // A missing file is never asked about; an existing one needs an answer of 1 (accept).
    return !QFileInfo::exists(fichero) || Mensaje(Texto(kSobrescribir), titulo, false) == 1;
}

void Aviso(QMessageBox::Icon icono, const QString& titulo, const QString& texto, QWidget* padre,
           const QString& nombre) {
    QMessageBox caja(icono, titulo, texto, QMessageBox::Ok, padre);
    caja.setObjectName(nombre);
    // The Ok text is replaced with string 28, so the button follows the program's language.
    caja.button(QMessageBox::Ok)->setText(Texto(kAceptar));
    caja.exec();
}

}  // namespace GeneralKR
