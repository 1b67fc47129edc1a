/*
 * Builds and fills the blocks of the declaration view. BloqueDatos places the declarant and
 * declaration labels in three rows of a shared grid, starting at a given row. RejillaProductos
 * places a heading row and one row per product. The caller's crear function makes the exempt and
 * base widgets; the rate and quota are sunken value labels. Construction only places widgets. The
 * AnadirCaptions methods fill the texts from the string table and the current records, and
 * MostrarTipoYCuota fills one product row. The last product's name and rate appear only for years
 * below kEjercicioSinProducto6.
 */
#include "VistaDeclaracion.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>

#include "records/cKRDeclaraciones.h"
#include "records/cKRDeclarante.h"
#include "common/FormHelpers.h"
#include "common/Importes.h"
#include "common/StringTable.h"
#include "common/FormKit.h"

namespace VistaDeclaracion {

namespace {

// String ids: the names of products 1 to 6 and the headings of the grid.
constexpr int kNombreProducto1 = 180;
// String ids of the four column headings.
constexpr int kExento = 186, kBaseImp = 187, kTipo = 188, kCuota = 176;

QLabel* cabecera(QWidget* ventana, const char* nombre) {
    QLabel* etiqueta = FormKit::boldLabel(ventana, nombre);
    etiqueta->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    return etiqueta;
}

// For example, conDosPuntos(2) is the text of string 2 followed by ":".
QString conDosPuntos(int id) { return GeneralKR::Texto(id) + QLatin1Char(':'); }

// For example, numerado("lblProducto", 3) gives "lblProducto3".
QString numerado(const char* prefijo, int n) { return QString::fromLatin1(prefijo) + QString::number(n); }

}  // namespace

// The comparison is strict: the year kEjercicioSinProducto6 itself has no product 6.
bool ConProducto6(int16_t ejercicio) { return ejercicio < kEjercicioSinProducto6; }

// The amount is in hundredths; zero is shown as empty text rather than a formatted zero.
QString Importe(int64_t centesimas) { return centesimas == 0 ? QString() : Importes::Formatear(centesimas); }

// The rate is in millionths; zero is shown as empty text.
QString Tipo(int64_t millonesimas) { return millonesimas == 0 ? QString() : Importes::FormatearTipo(millonesimas); }

QLabel* etiquetaValor(QWidget* ventana, const char* nombre) {
    QLabel* etiqueta = FormKit::label(ventana, nombre);
    etiqueta->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    etiqueta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    etiqueta->setMargin(2);
    // The minimum width fits the widest amount text plus 16 pixels for the frame and margin.
    etiqueta->setMinimumWidth(QFontMetrics(etiqueta->font()).horizontalAdvance(QStringLiteral("99.999.999.999,99")) + 16);
    return etiqueta;
}

// ---- declarant and declaration ------------------------------------------------------------------

BloqueDatos::BloqueDatos(QWidget* ventana, QGridLayout* grid, int fila)
    : lblDatosDte_(FormKit::boldLabel(ventana, "lblDatosDte")),
      lblDeclarante_(FormKit::label(ventana, "lblDeclarante")),
      lblDec_(FormKit::label(ventana, "lblDec")),
      lblNIF_(FormKit::label(ventana, "lblNIF")),
      lblDNI_(FormKit::label(ventana, "lblDNI")),
      lblDatosDeclaracion_(FormKit::boldLabel(ventana, "lblDatosDeclaracion")),
      lblEjercicio_(FormKit::label(ventana, "lblEjercicio")),
      lblEjer_(FormKit::label(ventana, "lblEjer")),
      lblPeriodo_(FormKit::label(ventana, "lblPeriodo")),
      lblPer_(FormKit::label(ventana, "lblPer")) {
    // Only the four value labels are sunken; the captions stay plain.
    for (QLabel* valor : {lblDec_, lblDNI_, lblEjer_, lblPer_}) valor->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The caption's access key ("Dec&larante") is shown underlined, not as an ampersand.
    lblDeclarante_->setBuddy(lblDec_);
    // Declarant on the left (two columns), declaration on the right.
    grid->addWidget(lblDatosDte_, fila, 0, 1, 3);
    // Columns: 0 caption, 1 and 2 value, 3 caption, 4 value.
    grid->addWidget(lblDatosDeclaracion_, fila, 3, 1, 2);
    grid->addWidget(lblDeclarante_, fila + 1, 0);
    grid->addWidget(lblDec_, fila + 1, 1, 1, 2);
    grid->addWidget(lblEjercicio_, fila + 1, 3);
    grid->addWidget(lblEjer_, fila + 1, 4);
    grid->addWidget(lblNIF_, fila + 2, 0);
    grid->addWidget(lblDNI_, fila + 2, 1);
    grid->addWidget(lblPeriodo_, fila + 2, 3);
    grid->addWidget(lblPer_, fila + 2, 4);
}

void BloqueDatos::AnadirCaptions() {
    const cKRDeclarante& declarante = GeneralKR::objDeclarante();
    // The current declarant and declaration are read on each call, so calling again after they
    // change refreshes the texts.
    const cKRDeclaraciones& declaracion = GeneralKR::objDeclaraciones();
    lblDatosDte_->setText(GeneralKR::Texto(74));
    lblDeclarante_->setText(conDosPuntos(2));
    lblDec_->setText(declarante.Nombre);
    lblNIF_->setText(conDosPuntos(59));
    lblDNI_->setText(declarante.NIF);
    lblDatosDeclaracion_->setText(GeneralKR::Texto(103));
    lblEjercicio_->setText(conDosPuntos(37));
    lblEjer_->setText(QString::number(declaracion.Ejercicio));
    lblPeriodo_->setText(conDosPuntos(38));
    lblPer_->setText(GeneralKR::DameStringPeriodo(declaracion.Periodo));
}

// ---- products -----------------------------------------------------------------------------------------

RejillaProductos::RejillaProductos(QWidget* ventana, QGridLayout* grid, int fila, const char* prefijoExento,
                                   const char* prefijoBase, const Crear& crear)
    : fila_(fila),
      lblExento_(cabecera(ventana, "lblExento")),
      lblBaseImp_(cabecera(ventana, "lblBaseImp")),
      lblTipo_(cabecera(ventana, "lblTipo")),
      lblCuota_(cabecera(ventana, "lblCuota")) {
    // The headings go on row fila; product n goes on row fila + n. Column 0 holds names and
    // kColumnaCuota holds the quota.
    grid->addWidget(lblExento_, fila, 1);
    grid->addWidget(lblBaseImp_, fila, 2);
    grid->addWidget(lblTipo_, fila, 3);
    grid->addWidget(lblCuota_, fila, kColumnaCuota);
    for (int n = 1; n <= declaraciones::Productos; ++n) {
        const auto i = static_cast<size_t>(n - 1);
        productos_[i] = FormKit::label(ventana, numerado("lblProducto", n).toLatin1().constData());
        // crear receives the widget's name, the product number, and true for the base widget or
        // false for the exempt one.
        exentos_[i] = crear(numerado(prefijoExento, n), n, false);
        bases_[i] = crear(numerado(prefijoBase, n), n, true);
        tipos_[i] = etiquetaValor(ventana, numerado("lblTipo", n).toLatin1().constData());
        // The rate label gets a narrower minimum width than the amount labels: "00,000000" plus 12
        // pixels.
        tipos_[i]->setMinimumWidth(QFontMetrics(tipos_[i]->font()).horizontalAdvance(QStringLiteral("00,000000")) + 12);
        cuotas_[i] = etiquetaValor(ventana, numerado("lblCuota", n).toLatin1().constData());
        const int f = fila + n;
        grid->addWidget(productos_[i], f, 0);
        grid->addWidget(exentos_[i], f, 1);
        grid->addWidget(bases_[i], f, 2);
        grid->addWidget(tipos_[i], f, 3);
        grid->addWidget(cuotas_[i], f, kColumnaCuota);
    }
}

void RejillaProductos::AnadirCaptions(int16_t ejercicio) {
    lblExento_->setText(GeneralKR::Texto(kExento));
    lblBaseImp_->setText(GeneralKR::Texto(kBaseImp));
    lblTipo_->setText(GeneralKR::Texto(kTipo));
    lblCuota_->setText(GeneralKR::Texto(kCuota));
    for (int n = 1; n <= declaraciones::Productos; ++n) {
        // Products before the last are always named; the last is named only when ConProducto6
        // holds.
        const bool conNombre = n < declaraciones::Productos || ConProducto6(ejercicio);
        // Product names use consecutive string ids; for example, product 3 uses 180 + 2 = 182.
        productos_[static_cast<size_t>(n - 1)]->setText(conNombre ? GeneralKR::Texto(kNombreProducto1 + n - 1)
                                                                  : QString());
    }
}

void RejillaProductos::MostrarTipoYCuota(int n, const declaraciones::ValoresProducto& valores, int16_t ejercicio) {
    // n runs from 1 to Productos, and index i is n - 1.
    const auto i = static_cast<size_t>(n - 1);
    const bool conTipo = n < declaraciones::Productos || ConProducto6(ejercicio);
    // The last product's rate is emptied in years without it, while its quota is still shown
    // (empty when zero).
    tipos_[i]->setText(conTipo ? Tipo(valores.TIPIM) : QString());
    cuotas_[i]->setText(Importe(valores.CUOTA));
}

}  // namespace VistaDeclaracion
