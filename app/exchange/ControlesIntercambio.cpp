/*
 * Builds the controls the export's file window and the import window share, on top of FormKit and
 * the desktop's file dialog. BarraProgreso keeps the bar as a child of its background, so colocar
 * and mostrar size it by the background's height and avanzar only changes its width.
 * BotonesIntercambio puts Continuar on Cancelar's geometry, so terminado only swaps which buttons
 * are visible. CambiarFichero keeps the file name in the label it is given and edits it there.
 */
#include "ControlesIntercambio.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "common/Desktop.h"
#include "common/FormHelpers.h"
#include "common/Images.h"
#include "common/StringTable.h"
#include "common/Rutas.h"
#include "common/FormKit.h"

namespace {
// Each shape starts hidden and fills its own background with `color`; without autoFillBackground
// the palette's Window colour would not be painted.
QFrame* forma(QWidget* padre, const char* nombre, const QColor& color) {
    auto* shape = FormKit::named<QFrame>(padre, nombre);
    shape->setAutoFillBackground(true);
    QPalette paleta = shape->palette();
    paleta.setColor(QPalette::Window, color);
    shape->setPalette(paleta);
    shape->hide();
    return shape;
}
}  // namespace

BarraProgreso::BarraProgreso(QWidget* ventana)
    : shpFondo_(forma(ventana, "shpFondo", Qt::white)), shpBarra_(forma(shpFondo_, "shpBarra", QColor(0, 0, 128))) {
    shpFondo_->setFrameStyle(QFrame::Box | QFrame::Plain);
}

void BarraProgreso::colocar(int x, int y, int ancho, int alto) {
    shpFondo_->setGeometry(x, y, ancho, alto);
    // The bar keeps its current width and takes only the new height; its position is relative to
    // the background, its parent.
    shpBarra_->setGeometry(0, 0, shpBarra_->width(), alto);
}

void BarraProgreso::mostrar() {
    // Width 0, so a bar shown again does not start at the width of a previous run.
    shpBarra_->resize(0, shpFondo_->height());
    shpFondo_->show();
    shpBarra_->show();
}

void BarraProgreso::ocultar() {
    shpFondo_->hide();
    shpBarra_->hide();
}

void BarraProgreso::avanzar(int64_t hechos, int64_t total) {
    // hechos above total is clamped, so the bar never passes the background, and a total of 0 or
    // less gives an empty bar. Example: width 200 with 3 of 8 done gives 200*3/8 = 75 pixels,
    // computed in 64 bits.
    const int64_t ancho = total > 0 ? shpFondo_->width() * std::min(hechos, total) / total : 0;
    shpBarra_->resize(static_cast<int>(ancho), shpFondo_->height());
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

namespace {
constexpr int kAnchoBoton = 120;
constexpr int kAltoBoton = 30;
}  // namespace

BotonesIntercambio::BotonesIntercambio(QWidget* ventana)
    : cmdAceptar(FormKit::commandButton(ventana, "cmdAceptar")),
      cmdCancelar(FormKit::commandButton(ventana, "cmdCancelar")),
      CmdContinuar(FormKit::commandButton(ventana, "CmdContinuar")) {
    FormKit::pictureOnButton(cmdAceptar, "picAceptar", MDIKRImages::ilsMDI16_().ListImage(6));
    FormKit::pictureOnButton(cmdCancelar, "picCancelar", Imagen(QStringLiteral("buttons/cerrar")));
    FormKit::pictureOnButton(CmdContinuar, "picContinuar", Imagen(QStringLiteral("buttons/continuar")));
}

void BotonesIntercambio::AnadirCaptions() {
    cmdAceptar->setText(GeneralKR::Texto(28));
    cmdCancelar->setText(GeneralKR::Texto(29));
    CmdContinuar->setText(GeneralKR::Texto(111));
}

void Intercambio::ColocarAceptarCancelar(QPushButton* aceptar, QPushButton* cancelar, int derecha, int y) {
    cancelar->setGeometry(derecha - kAnchoBoton, y, kAnchoBoton, kAltoBoton);
    // Aceptar sits one button width plus an 8-pixel gap left of Cancelar: with derecha 500,
    // Cancelar spans 380 to 500 and Aceptar 252 to 372.
    aceptar->setGeometry(derecha - 2 * kAnchoBoton - 8, y, kAnchoBoton, kAltoBoton);
}

void BotonesIntercambio::colocar(int derecha, int y) {
    Intercambio::ColocarAceptarCancelar(cmdAceptar, cmdCancelar, derecha, y);
    CmdContinuar->setGeometry(derecha - kAnchoBoton, y, kAnchoBoton, kAltoBoton);
}

void BotonesIntercambio::terminado(bool hecho) {
    cmdAceptar->setVisible(!hecho);
    cmdCancelar->setVisible(!hecho);
    CmdContinuar->setVisible(hecho);
}

namespace Intercambio {

QPushButton* BotonFichero(QWidget* padre) {
    QPushButton* boton = FormKit::commandButton(padre, "cmdModificar");
    boton->setIcon(Imagen(QStringLiteral("buttons/carpeta")));
    return boton;
}

void CambiarFichero(QLabel* lblFichero, const QString& titulo, Uso uso) {
    Desktop::FileQuestion pregunta;
    pregunta.save = uso == Uso::Escritura;
    pregunta.confirmOverwrite = false;
    pregunta.title = titulo;
    pregunta.fileName = lblFichero->text();
    pregunta.folder = GeneralKR::Directorio(lblFichero->text());
    pregunta.filter = QStringLiteral("*.txt|*.*");
    QString elegido = Desktop::chooseFile(pregunta);
    // A name without a folder part, as a cancelled dialog gives, leaves the label as it was.
    if (GeneralKR::Directorio(elegido).isEmpty()) return;
    if (QFileInfo(elegido).suffix().isEmpty() && !QFileInfo::exists(elegido)) elegido += QStringLiteral(".txt");
    lblFichero->setText(elegido);
}

QString FicheroPropuesto() { return GeneralKR::CarpetaPrograma() + QStringLiteral("/Declaran.txt"); }

}  // namespace Intercambio
