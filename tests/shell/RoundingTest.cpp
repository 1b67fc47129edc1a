#include <gtest/gtest.h>

#include <cmath>

#include "common/Rounding.h"

namespace {

struct Caso {
    double valor;
    int16_t decimales;
    double esperado;
};

class Redondear : public testing::TestWithParam<Caso> {};

TEST_P(Redondear, HalfAwayFromZeroOnTheStoredValue) {
    const Caso caso = GetParam();
    EXPECT_DOUBLE_EQ(GeneralKR::Redondear(caso.valor, caso.decimales), caso.esperado)
        << caso.valor << " to " << caso.decimales;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Redondear,
    testing::Values(
        // halves go away from zero, on both sides
        Caso{2.125, 2, 2.13}, Caso{-2.125, 2, -2.13}, Caso{2.5, 0, 3.0}, Caso{-7.5, 0, -8.0},
        Caso{0.5, 0, 1.0}, Caso{-0.5, 0, -1.0}, Caso{-2.5, 0, -3.0}, Caso{-0.005, 2, -0.01},
        // a fraction that rounds up to a whole unit carries into the integer part
        Caso{0.999, 2, 1.0}, Caso{9.9999, 3, 10.0}, Caso{-0.9996, 3, -1.0},
        // decimal halves stored just below the half round down, just above round up
        Caso{1.005, 2, 1.0}, Caso{2.675, 2, 2.67}, Caso{-2.675, 2, -2.67}, Caso{8.325, 2, 8.32},
        Caso{123.455, 2, 123.45}, Caso{2.345, 2, 2.35},
        // ordinary values, six decimals, zero
        Caso{1234.5678, 2, 1234.57}, Caso{0.1234565, 6, 0.123457}, Caso{-0.0000005, 6, -0.000001},
        Caso{0.0, 2, 0.0}, Caso{0.49999999999999994, 0, 0.0}, Caso{-0.001, 2, 0.0},
        // more than six decimals: unchanged
        Caso{1.23456789, 7, 1.23456789}, Caso{-2.125, 9, -2.125}));

TEST(RedondearEntero, RoundsUpFromOneHalf) {
    EXPECT_EQ(GeneralKR::RedondearEntero(0.0), 0.0);
    EXPECT_EQ(GeneralKR::RedondearEntero(4.4999999), 4.0);
    EXPECT_EQ(GeneralKR::RedondearEntero(4.5), 5.0);
    EXPECT_EQ(GeneralKR::RedondearEntero(4.99), 5.0);
}

}  // namespace
