// The rounding of every scaled amount: half away from zero, worked on the stored double value.
#pragma once

#include <cstdint>

namespace GeneralKR {

// `dValor` rounded to `intDecimales` decimals, half away from zero (2.125 gives 2.13, -7.5 to 0
// decimals -8); more than 6 decimals return the value unchanged. The fraction is taken from the
// stored double, so a decimal half stored just below the half (1.005) rounds down.
double Redondear(double dValor, int16_t intDecimales);
// A non-negative value rounded to a whole number: up from a fraction of one half.
double RedondearEntero(double valor);

}  // namespace GeneralKR
