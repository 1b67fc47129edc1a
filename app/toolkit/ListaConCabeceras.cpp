/*
 * Builds a list view whose column headings are separate labels placed over it, with a marker image
 * on the sort column. Widths come in twips and are kept in pixels in anchos_. Column 0 is hidden
 * and has no heading, so label i-1 heads column i. The labels, the list and the marker only move
 * when colocar places them from those widths and columnaOrden_.
 */
#include "ListaConCabeceras.h"

#include <QFrame>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>

#include "common/FormKit.h"
#include "common/Manejadores.h"
#include "common/Images.h"
#include "common/ListViews.h"

namespace {
constexpr int kAltoCabecera = 20;
constexpr int kMarcador = 16;
}  // namespace

ListaConCabeceras::ListaConCabeceras(QWidget* ventana, const char* nombre, std::vector<int32_t> anchos)
    : ListaConCabeceras(ventana, nombre, std::move(anchos), {}) {}

ListaConCabeceras::ListaConCabeceras(QWidget* ventana, const char* nombre, std::vector<int32_t> anchos,
                                     const std::vector<const char*>& cabeceras)
    : QObject(ventana), ventana_(ventana) {
    for (const int32_t twips : anchos) anchos_.push_back(FormKit::twips(twips));
    const int columnas = static_cast<int>(anchos_.size());
    lista_ = FormKit::listView(ventana, nombre, columnas);
    lista_->setHeaderHidden(true);  // the labels are its headings
    lista_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lista_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (int c = 0; c < columnas; ++c) lista_->setColumnWidth(c, anchos_[static_cast<size_t>(c)]);
    lista_->setColumnHidden(0, true);

    for (int c = 1; c < columnas; ++c) {
        // A heading takes the name cabeceras[c-1] when one is given, otherwise "lblCol" plus the
        // column number: with no names and four columns the labels are lblCol1 to lblCol3.
        const QByteArray etiqueta = static_cast<size_t>(c) <= cabeceras.size()
                                        ? QByteArray(cabeceras[static_cast<size_t>(c - 1)])
                                        : "lblCol" + QByteArray::number(c);
        QLabel* cabecera = FormKit::label(ventana, etiqueta.constData());
        cabecera->setFrameStyle(QFrame::Panel | QFrame::Raised);
        cabecera->setAutoFillBackground(true);
        cabecera->setBackgroundRole(QPalette::Button);
        cabecera->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        cabeceras_.push_back(cabecera);
    }
    marcador_ = FormKit::label(ventana, "picOrden");
    marcador_->setPixmap(Imagen(QStringLiteral("buttons/orden")));
    marcador_->setFixedSize(kMarcador, kMarcador);
    if (!cabeceras.empty()) marcador_->hide();
}

void ListaConCabeceras::ponerTextos(const QStringList& textos) {
    for (qsizetype i = 0; i < textos.size() && i < static_cast<qsizetype>(cabeceras_.size()); ++i)
        cabeceras_[static_cast<size_t>(i)]->setText(QLatin1Char(' ') + textos[i]);
}

void ListaConCabeceras::alPulsar(int columna, const char* handler, std::function<void()> ordenar) {
    const QByteArray nombre(handler);
    FormKit::onClick(cabecera(columna), [this, nombre, ordenar = std::move(ordenar)] {
        Manejadores::Ejecutar(*ventana_, nombre.constData(), ordenar);
    });
}

void ListaConCabeceras::ordenar(int16_t columna) {
    // columnaOrden_ takes only a column that has a label (1 to the label count). Any other value
    // still goes to OrdenarLista but leaves the marker's column as it was.
    if (columna > 0 && columna <= static_cast<int16_t>(cabeceras_.size())) columnaOrden_ = columna;
    GeneralKR::OrdenarLista(lista_, columna, ventana_, marcador_);
}

void ListaConCabeceras::ensanchar(int columna, int pixeles) {
    // at() throws std::out_of_range for a column past the last width, before anything is changed.
    int& anchoColumna = anchos_.at(static_cast<size_t>(columna));
    anchoColumna += pixeles;
    lista_->setColumnWidth(columna, anchoColumna);
}

int ListaConCabeceras::ancho() const {
    int columnas = 0;
    // Column 0 is hidden and left out of the sum; the frame counts on both sides, and the
    // always-shown scroll bar once. Widths 0, 100 and 50 with a frame of 1 and a bar of 16 give
    // 168.
    for (size_t c = 1; c < anchos_.size(); ++c) columnas += anchos_[c];
    const int barra = lista_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lista_);
    return columnas + 2 * lista_->frameWidth() + barra;
}

int ListaConCabeceras::colocar(int x, int y, int alto) {
    // Labels start inside the list's frame so that each lines up with its column.
    int izquierda = x + lista_->frameWidth();
    for (size_t c = 1; c < anchos_.size(); ++c) {
        const int anchoColumna = anchos_[c];
        cabeceras_[c - 1]->setGeometry(izquierda, y, anchoColumna, kAltoCabecera);
        izquierda += anchoColumna;
    }
    lista_->setGeometry(x, y + kAltoCabecera, ancho(), alto);
    // The marker at the right end of the label of the column the list is sorted by.
    const QLabel* ordenada = cabecera(columnaOrden_);
    marcador_->move(ordenada->x() + ordenada->width() - marcador_->width() - lista_->frameWidth(),
                    y + (kAltoCabecera - marcador_->height()) / 2);
    marcador_->raise();
    // Returns the y just below the list, for placing the next control.
    return y + kAltoCabecera + alto;
}
