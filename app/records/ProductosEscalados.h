// The six products' values and the total as the declaration record and the annex model hold
// them: exempt supplies, taxable base, amount and total in whole hundredths, the rate in whole
// millionths, exactly as the user-data file stores them. The getters and setters named after the stored columns
// (SUMEX, BASIM, TIPIM, CUOTA, product n from 1 to 6) work in ordinary units; Escalados(n) gives
// the whole numbers themselves, which is what amounts are computed and shown from.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "dataserver/contract/BufferSlots.h"
#include "dispatch/Variant.h"

namespace declaraciones {

inline constexpr int Productos = KRBuffer::Productos;

// One product's stored values.
struct ValoresProducto {
    int64_t SUMEX = 0;  // exempt supplies, hundredths
    int64_t BASIM = 0;  // taxable base, hundredths
    int64_t TIPIM = 0;  // rate, millionths
    int64_t CUOTA = 0;  // amount, hundredths
    bool operator==(const ValoresProducto&) const = default;
};

// The six rates of a rate vector (element k - 1 the rate of product k), in millionths; empty when
// the vector is Null, not an array or has fewer than six numbers.
using Tasas = std::array<int64_t, Productos>;
std::optional<Tasas> TasasDe(const dispatch::Variant& vector);
// Six rates as the rate vector the data server takes (indexes 0 to 5, doubles).
dispatch::Variant VectorDeTasas(const Tasas& tasas);

// The nearest whole number of units of 1/`escala` in `valor` (halves away from zero); a value
// that is not finite or does not fit raises 6 "Overflow".
int64_t Escalar(double valor, int64_t escala);
// A scaled value read from a buffer as its nearest whole number: Null raises 94, a value that is
// no number 13, one that is not finite or does not fit 6 "Overflow".
int64_t Entero(const dispatch::Variant& valor);
// A scaled whole number as the double a buffer carries.
inline dispatch::Variant ComoVariant(int64_t escalado) { return static_cast<double>(escalado); }

class ProductosEscalados {
public:
    // Ordinary units: the stored whole number divided by 100 (SUMEX, BASIM, CUOTA) or 1,000,000
    // (TIPIM). The setters store the nearest whole number of hundredths or millionths, so
    // 0.07 becomes 7; a value that is not finite or does not fit raises 6 "Overflow".
    // A product number outside 1 to 6 raises 9 "Subscript out of range".
    double SUMEX(int n) const;
    void SUMEX(int n, double valor);
    double BASIM(int n) const;
    void BASIM(int n, double valor);
    double TIPIM(int n) const;
    void TIPIM(int n, double valor);
    double CUOTA(int n) const;
    void CUOTA(int n, double valor);

    // The total amount in ordinary units, and its stored hundredths.
    double TOTCUO() const;
    void TOTCUO(double valor);
    int64_t& TOTCUOEscalado() { return totcuo_; }
    int64_t TOTCUOEscalado() const { return totcuo_; }

    // The stored whole numbers of product n (1 to 6).
    ValoresProducto& Escalados(int n);
    const ValoresProducto& Escalados(int n) const;

    // The amount of every product recomputed from its base and rate: base x rate rounded to the
    // hundredth, halves away from zero, in exact integer arithmetic (Importes::Cuota).
    void CalcularCuotas();
    // The sum of the six amounts, in hundredths.
    int64_t TotalCuotas() const;

protected:
    // Exempt supplies, base and amount of the six products, and the total, to 0; the rates stay.
    void BorrarImportes();

private:
    std::array<ValoresProducto, Productos> productos_{};
    int64_t totcuo_ = 0;
};

}  // namespace declaraciones
