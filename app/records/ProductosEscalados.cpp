/*
 * Keeps each product's values as integers at fixed scales and converts them in every accessor:
 * SUMEX, BASIM, CUOTA and TOTCUO at Importes::Centesimas, TIPIM at Importes::Millonesimas.
 * Accessors number products from 1 to Productos, while rate arrays are 0-based. Storing a value
 * whose scaled form does not fit raises an Overflow error, but reading rates from a Variant array
 * gives no result instead.
 */
#include "ProductosEscalados.h"

#include "common/Importes.h"

using dispatch::Variant;

namespace declaraciones {

namespace {

// An integer 1234 at scale 100 gives 12.34.
double desescalar(int64_t escalado, int64_t escala) {
    return static_cast<double>(escalado) / static_cast<double>(escala);
}

}  // namespace

int64_t Escalar(double valor, int64_t escala) {
    const std::optional<int64_t> entero = Importes::Escalar(valor, escala);
    if (!entero) throw dispatch::runtimeError(dispatch::err::Overflow);
    return *entero;
}

std::optional<Tasas> TasasDe(const Variant& vector) {
    if (!vector.isArray()) return std::nullopt;
    const dispatch::VariantArray& elementos = vector.array();
    // Any 1-D array reaching from at most 0 up to at least Productos - 1 is accepted; elements
    // beyond Productos - 1 are ignored.
    if (elementos.dimensions() != 1 || elementos.lbound() > 0 || elementos.ubound() < Productos - 1)
        return std::nullopt;
    Tasas tasas{};
    for (int k = 0; k < Productos; ++k) {
        const Variant& tasa = elementos.at(k);
        if (!tasa.isNumeric()) return std::nullopt;
        // Scale 1 makes each rate a whole number; a rate that cannot be scaled rejects the whole
        // array.
        const std::optional<int64_t> entera = Importes::Escalar(tasa.toDouble(), 1);
        if (!entera) return std::nullopt;
        tasas[static_cast<size_t>(k)] = *entera;
    }
    return tasas;
}

Variant VectorDeTasas(const Tasas& tasas) {
    dispatch::VariantArray vector(0, Productos - 1);
    for (int k = 0; k < Productos; ++k) vector.at(k) = ComoVariant(tasas[static_cast<size_t>(k)]);
    return vector;
}

// Unlike TasasDe, a value that does not fit throws.
int64_t Entero(const Variant& valor) { return Escalar(valor.toDouble(), 1); }

ValoresProducto& ProductosEscalados::Escalados(int n) {
    // A product number of 0, or one above Productos, raises SubscriptOutOfRange.
    if (n < 1 || n > Productos) throw dispatch::runtimeError(dispatch::err::SubscriptOutOfRange);
    return productos_[static_cast<size_t>(n - 1)];
}

const ValoresProducto& ProductosEscalados::Escalados(int n) const {
    return const_cast<ProductosEscalados*>(this)->Escalados(n);
}

double ProductosEscalados::SUMEX(int n) const { return desescalar(Escalados(n).SUMEX, Importes::Centesimas); }
void ProductosEscalados::SUMEX(int n, double valor) { Escalados(n).SUMEX = Escalar(valor, Importes::Centesimas); }
double ProductosEscalados::BASIM(int n) const { return desescalar(Escalados(n).BASIM, Importes::Centesimas); }
void ProductosEscalados::BASIM(int n, double valor) { Escalados(n).BASIM = Escalar(valor, Importes::Centesimas); }
double ProductosEscalados::TIPIM(int n) const { return desescalar(Escalados(n).TIPIM, Importes::Millonesimas); }
void ProductosEscalados::TIPIM(int n, double valor) { Escalados(n).TIPIM = Escalar(valor, Importes::Millonesimas); }
double ProductosEscalados::CUOTA(int n) const { return desescalar(Escalados(n).CUOTA, Importes::Centesimas); }
void ProductosEscalados::CUOTA(int n, double valor) { Escalados(n).CUOTA = Escalar(valor, Importes::Centesimas); }

double ProductosEscalados::TOTCUO() const { return desescalar(totcuo_, Importes::Centesimas); }
void ProductosEscalados::TOTCUO(double valor) { totcuo_ = Escalar(valor, Importes::Centesimas); }

void ProductosEscalados::CalcularCuotas() {
    // Each CUOTA is recomputed from the scaled base and rate; totcuo_ is left as it was.
    for (ValoresProducto& producto : productos_) producto.CUOTA = Importes::Cuota(producto.BASIM, producto.TIPIM);
}

int64_t ProductosEscalados::TotalCuotas() const {
    int64_t total = 0;
    for (const ValoresProducto& producto : productos_) total += producto.CUOTA;
    return total;
}

void ProductosEscalados::BorrarImportes() {
    // TIPIM is kept, so the rates survive the clearing of the amounts.
    for (ValoresProducto& producto : productos_) producto.SUMEX = producto.BASIM = producto.CUOTA = 0;
    totcuo_ = 0;
}

}  // namespace declaraciones
