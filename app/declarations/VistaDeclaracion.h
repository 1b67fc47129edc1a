// What the declaration summary and the annex window show alike: the block of the declarant and
// the declaration, and the grid of the six products (name, exempt supplies, base, rate, amount)
// with its headings. Product 6 has no name and no rate on screen from fiscal year 2003.
// Amounts and rates are written from their whole numbers with the user's regional settings;
// a zero is shown as an empty text.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "records/ProductosEscalados.h"

class QGridLayout;
class QLabel;
class QWidget;

namespace VistaDeclaracion {

// Product 6 is shown by name (and its rate) only for fiscal years before this one.
inline constexpr int16_t kEjercicioSinProducto6 = 2003;
bool ConProducto6(int16_t ejercicio);

// An amount in hundredths through the mask "##,###,###,##0.00", a rate in millionths as
// "#0.000000"; empty for 0.
QString Importe(int64_t centesimas);
QString Tipo(int64_t millonesimas);

// A label that shows a value: right-aligned in a sunken frame, wide enough for the largest amount.
QLabel* etiquetaValor(QWidget* ventana, const char* nombre);

// The declarant's name and NIF and the declaration's year and quarter, with their captions
// (lblDatosDte, lblDeclarante, lblDec, lblNIF, lblDNI, lblDatosDeclaracion, lblEjercicio, lblEjer,
// lblPeriodo, lblPer), laid out in `grid` from row `fila`.
class BloqueDatos {
public:
    BloqueDatos(QWidget* ventana, QGridLayout* grid, int fila);
    // The captions in the current language, the values of objDeclarante and objDeclaraciones.
    void AnadirCaptions();

private:
    QLabel *lblDatosDte_, *lblDeclarante_, *lblDec_, *lblNIF_, *lblDNI_;
    QLabel *lblDatosDeclaracion_, *lblEjercicio_, *lblEjer_, *lblPeriodo_, *lblPer_;
};

// The grid of the six products: the headings lblExento, lblBaseImp, lblTipo and lblCuota, then a
// row per product with lblProducto<n>, the exempt and base widgets that `crear` makes
// ("lblExento" / "cnuExento" and so on is the window's choice), lblTipo<n> and lblCuota<n>.
class RejillaProductos {
public:
    // Makes the widget named `nombre` (prefix and product number) of product n's exempt (`base`
    // false) or base column.
    using Crear = std::function<QWidget*(const QString& nombre, int n, bool base)>;
    RejillaProductos(QWidget* ventana, QGridLayout* grid, int fila, const char* prefijoExento,
                     const char* prefijoBase, const Crear& crear);

    // The headings and the product names for the declaration's year.
    void AnadirCaptions(int16_t ejercicio);
    // Rate and amount of product n as the year shows them.
    void MostrarTipoYCuota(int n, const declaraciones::ValoresProducto& valores, int16_t ejercicio);
    QWidget* exento(int n) const { return exentos_.at(static_cast<size_t>(n - 1)); }
    QWidget* base(int n) const { return bases_.at(static_cast<size_t>(n - 1)); }
    // The grid row under the products, and the column of the amounts.
    int filaSiguiente() const { return fila_ + 1 + declaraciones::Productos; }
    static constexpr int kColumnaCuota = 4;

private:
    int fila_;
    QLabel *lblExento_, *lblBaseImp_, *lblTipo_, *lblCuota_;
    std::array<QLabel*, declaraciones::Productos> productos_{}, tipos_{}, cuotas_{};
    std::array<QWidget*, declaraciones::Productos> exentos_{}, bases_{};
};

}  // namespace VistaDeclaracion
