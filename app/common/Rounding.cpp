/*
 * Rounds half away from zero by splitting off the whole part and rounding the magnitude of the
 * scaled fraction.
 */
#include "Rounding.h"

#include <cmath>

namespace GeneralKR {

double RedondearEntero(double valor) {
    const double entero = std::floor(valor);
    return valor - entero >= 0.5 ? entero + 1.0 : entero;
}

double Redondear(double dValor, int16_t intDecimales) {
    if (intDecimales > 6) return dValor;
    const double potencia = std::pow(10.0, intDecimales);
    const double signo = dValor < 0.0 ? -1.0 : 1.0;
    const double entero = signo * std::floor(std::fabs(dValor));
    // For -7.5 at 0 decimals: entero is -7 and fraccion 0.5, which rounds to 1, giving -1 + -7 =
    // -8.
    const double fraccion = std::fabs(dValor - entero) * potencia;
    return signo * RedondearEntero(fraccion) / potencia + entero;
}

}  // namespace GeneralKR
