#include "ControlesIntercambio.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>

#include "shell/Desktop.h"
#include "shell/FormHelpers.h"
#include "shell/Startup.h"
#include "toolkit/FormKit.h"

namespace {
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
    shpBarra_->setGeometry(0, 0, shpBarra_->width(), alto);
}

void BarraProgreso::mostrar() {
    shpBarra_->resize(0, shpFondo_->height());
    shpFondo_->show();
    shpBarra_->show();
}

void BarraProgreso::ocultar() {
    shpFondo_->hide();
    shpBarra_->hide();
}

void BarraProgreso::avanzar(int64_t hechos, int64_t total) {
    const int64_t ancho = total > 0 ? shpFondo_->width() * std::min(hechos, total) / total : 0;
    shpBarra_->resize(static_cast<int>(ancho), shpFondo_->height());
}

namespace Intercambio {

void CambiarFichero(QLabel* lblFichero, const QString& titulo) {
    Desktop::FileQuestion pregunta;
    pregunta.title = titulo;
    pregunta.fileName = lblFichero->text();
    pregunta.folder = GeneralKR::Directorio(lblFichero->text());
    pregunta.filter = QStringLiteral("*.txt|*.*");
    QString elegido = Desktop::chooseFile(pregunta);
    if (GeneralKR::Directorio(elegido).isEmpty()) return;
    if (QFileInfo(elegido).suffix().isEmpty() && !QFileInfo::exists(elegido)) elegido += QStringLiteral(".txt");
    lblFichero->setText(elegido);
}

QString FicheroPropuesto() { return GeneralKR::CarpetaPrograma() + QStringLiteral("/Declaran.txt"); }

}  // namespace Intercambio
