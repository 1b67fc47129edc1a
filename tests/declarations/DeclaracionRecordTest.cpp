/*
 * Tests the declaration record: loading stored whole-number columns as amounts in hundredths and
 * rates in millionths, and replacing a zero first rate with the period's six rates. It also covers
 * the new and other modes, a vanished row, setter rounding and errors, and the annex model's quota
 * arithmetic. The fixture's abrir sets Modo and CSDC before InicializarDatos reads them. tasas
 * gathers the six TIPIM of either shared object, so the rates of the two can be compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DeclaracionesTestKit.h"
#include "records/cKRAnexos.h"
#include "records/cKRDeclaraciones.h"
#include "records/cKRNuevaDec.h"
#include "support/Fixtures.h"

using declaraciones::ValoresProducto;

namespace {

class DeclaracionRecordTest : public decltest::DeclaracionesTest {
protected:
    cKRDeclaraciones& dec = GeneralKR::objDeclaraciones();
    cKRAnexos& anexos = GeneralKR::objAnexos();

    void abrir(int32_t csdc) {
        dec.Modo = declaracion::Abrir;
        dec.CSDC = csdc;
        dec.InicializarDatos();
    }
    std::array<int64_t, 6> tasas(const declaraciones::ProductosEscalados& p) const {
        std::array<int64_t, 6> t{};
        // Product n goes to index n - 1.
        for (int n = 1; n <= 6; ++n) t[static_cast<size_t>(n - 1)] = p.Escalados(n).TIPIM;
        return t;
    }
};

TEST_F(DeclaracionRecordTest, AStoredDeclarationLoadsAsStoredAndItsGettersUndoTheScale) {
    const int32_t csdc = insertarDeclaracion(2003, 2, {371000, 24040, 6010, 1000, 24040, 6010});
    sql("UPDATE T03_DECLARACIONES SET T03_SUMEX1 = 123456, T03_BASIM1 = 1000, T03_CUOTA1 = 12345,"
        " T03_SUMEX6 = 7, T03_BASIM6 = 250000, T03_CUOTA6 = 1503, T03_TOTCUO = 1050");
    abrir(csdc);
    EXPECT_EQ(dec.SUMEX(1), 1234.56);
    EXPECT_EQ(dec.BASIM(1), 10.0);
    // Getters divide amounts by 100 and rates by 1,000,000; 371000 reads as 0.371 and 123456 as
    // 1234.56.
    EXPECT_EQ(dec.TIPIM(1), 0.371);
    EXPECT_EQ(dec.CUOTA(1), 123.45);
    EXPECT_EQ(dec.TOTCUO(), 10.5);
    EXPECT_EQ(dec.Escalados(1), (ValoresProducto{123456, 1000, 371000, 12345}));
    // product 6 of a 2003 declaration is still loaded
    EXPECT_EQ(dec.Escalados(6), (ValoresProducto{7, 250000, 6010, 1503}));
    EXPECT_EQ(dec.Escalados(2), (ValoresProducto{0, 0, 24040, 0}));
    // Loading also hands the declaration's rates to the annex model.
    EXPECT_EQ(tasas(anexos), tasas(dec));
    EXPECT_EQ(anexos.TIPIM(1), dec.TIPIM(1));
}

TEST_F(DeclaracionRecordTest, AZeroFirstRateIsReplacedByTheSixRatesOfThePeriod) {
    anadirPeriodoDeTasas(2004, 1, {30000, 31000, 7000, 2000, 32000, 8000});
    struct Case {
        int ejercicio;
        std::array<int, 6> almacenadas;
        std::array<int64_t, 6> cargadas;
    } cases[] = {
        {2004, {0, 1, 2, 3, 4, 5}, {30000, 31000, 7000, 2000, 32000, 8000}},
        {2003, {0, 1, 2, 3, 4, 5}, {24040, 24040, 6010, 1000, 24040, 6010}},
        {2001, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},  // no rate period: the stored rates stay
        {2004, {5, 0, 0, 0, 0, 0}, {5, 0, 0, 0, 0, 0}},  // only a zero first rate is reloaded
    };
    for (const Case& c : cases) {
        // A stored zero first rate takes the rates of the period in force: the 2004 period for
        // 2004, the reference rates for 2003. For 2001 there is no period, so the stored rates
        // stay. A nonzero first rate keeps even zero later rates.
        const int32_t csdc = insertarDeclaracion(c.ejercicio, 3, c.almacenadas);
        abrir(csdc);
        EXPECT_EQ(tasas(dec), c.cargadas) << c.ejercicio;
        EXPECT_EQ(tasas(anexos), c.cargadas) << c.ejercicio;
        EXPECT_EQ(consulta("SELECT T03_TIPIM1 FROM T03_DECLARACIONES WHERE T03_CSDC = " + std::to_string(csdc)),
                  std::to_string(c.almacenadas[0]) + ".0");  // loading changes nothing stored
    }
}

TEST_F(DeclaracionRecordTest, ANewDeclarationIsZerosWithTheRatesOfTheChosenPeriod) {
    const int32_t csdc = insertarDeclaracion(2004, 1);
    sql("UPDATE T03_DECLARACIONES SET T03_BASIM1 = 100, T03_CUOTA1 = 2, T03_TOTCUO = 2");
    abrir(csdc);
    dec.Ejercicio = 2004;
    dec.Periodo = 1;
    anadirPeriodoDeTasas(2005, 1, {1, 2, 3, 4, 5, 6});

    GeneralKR::objNuevaDec().Ejercicio = 2005;
    GeneralKR::objNuevaDec().Periodo = 2;
    // New mode takes 2005 quarter 2 from the new-declaration object, and the 2005 quarter 1 period
    // gives product 1 rate 1. The amounts become zero and the year and period become 0.
    dec.Modo = declaracion::Nueva;
    dec.InicializarDatos();
    EXPECT_EQ(dec.Escalados(1), (ValoresProducto{0, 0, 1, 0}));
    EXPECT_EQ(dec.TOTCUOEscalado(), 0);
    EXPECT_EQ(dec.Ejercicio, 0);
    EXPECT_EQ(dec.Periodo, 0);
    EXPECT_EQ(dec.CSDC, csdc);  // the caller sets the new key
    EXPECT_EQ(tasas(anexos), (std::array<int64_t, 6>{1, 2, 3, 4, 5, 6}));

    // a period without rates: zeros and six zero rates; the annex model keeps its rates
    GeneralKR::objNuevaDec().Ejercicio = 2001;
    // In 2001 no period applies. The declaration gets six zero rates and a null vector, while the
    // annex model keeps the previous rates.
    dec.InicializarDatos();
    EXPECT_EQ(tasas(dec), (std::array<int64_t, 6>{}));
    EXPECT_EQ(tasas(anexos), (std::array<int64_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(dec.vBufferTasas.isNull());
}

TEST_F(DeclaracionRecordTest, AnyOtherModeChangesNothing) {
    abrir(insertarDeclaracion(2004, 1));
    const ValoresProducto antes = dec.Escalados(1);
    // Mode 1 is used here as a mode other than Abrir and Nueva, so the changed stored rate is not
    // loaded.
    dec.Modo = 1;
    sql("UPDATE T03_DECLARACIONES SET T03_TIPIM1 = 5");
    dec.InicializarDatos();
    EXPECT_EQ(dec.Escalados(1), antes);
}

// A key that no row has (another copy of the program deleted the declaration) loads nothing and
// says so; a stored one loads.
TEST_F(DeclaracionRecordTest, AKeyThatNoRowHasLoadsNothingAndAnswersFalse) {
    abrir(insertarDeclaracion(2004, 1));
    const ValoresProducto antes = dec.Escalados(1);
    sql("DELETE FROM T03_DECLARACIONES");
    // With its row deleted, both calls answer false and keep the loaded values. A new row makes
    // the call succeed, and New mode needs no row.
    EXPECT_FALSE(dec.InicializarDatos());
    EXPECT_FALSE(dec.CargarDeclaracion());
    EXPECT_EQ(dec.Escalados(1), antes);
    dec.CSDC = insertarDeclaracion(2004, 2);
    EXPECT_TRUE(dec.InicializarDatos());
    dec.Modo = declaracion::Nueva;
    EXPECT_TRUE(dec.InicializarDatos());
}

TEST_F(DeclaracionRecordTest, SettersStoreTheNearestWholeNumber) {
    struct Case {
        double valor;
        int64_t centesimas;
    } importes[] = {{0.07, 7}, {0.29, 29}, {1234.56, 123456}, {-5.0, -500}, {99999999999.99, 9999999999999}};
    for (const Case& c : importes) {
        // Setters round to the nearest hundredth rather than truncate; 0.29 x 100 falls just below
        // 29 in doubles and still stores 29.
        dec.SUMEX(2, c.valor);
        dec.BASIM(2, c.valor);
        dec.CUOTA(2, c.valor);
        dec.TOTCUO(c.valor);
        EXPECT_EQ(dec.Escalados(2), (ValoresProducto{c.centesimas, c.centesimas, 0, c.centesimas})) << c.valor;
        EXPECT_EQ(dec.TOTCUOEscalado(), c.centesimas);
        EXPECT_EQ(dec.SUMEX(2), c.valor);
    }
    // Rates scale by a million, so 0.02404 stores 24040 and 0.000001 stores 1.
    dec.TIPIM(3, 0.02404);
    EXPECT_EQ(dec.Escalados(3).TIPIM, 24040);
    dec.TIPIM(3, 0.000001);
    EXPECT_EQ(dec.Escalados(3).TIPIM, 1);
    // Values that no whole number can hold raise Overflow. Products outside 1 to 6 raise
    // SubscriptOutOfRange for setter and getter alike.
    for (const double malo : {std::nan(""), std::numeric_limits<double>::infinity(), 1e300})
        EXPECT_EQ(testsupport::errorNumberOf([&] { dec.BASIM(1, malo); }), dispatch::err::Overflow);
    EXPECT_EQ(testsupport::errorNumberOf([&] { dec.SUMEX(7, 1.0); }), dispatch::err::SubscriptOutOfRange);
    EXPECT_EQ(testsupport::errorNumberOf([&] { (void)dec.SUMEX(0); }), dispatch::err::SubscriptOutOfRange);
}

// Amounts from the stored whole numbers: base x rate rounded to the hundredth, halves away from
// zero. Expectations worked by hand: 125.00 x 0.024040 = 3.005000, which a computation on binary
// doubles takes to 3.00.
TEST_F(DeclaracionRecordTest, AmountsAreExactOnHalvesAndLargeBases) {
    struct Case {
        int64_t base;  // hundredths
        int64_t tipo;  // millionths
        int64_t cuota;
    } cases[] = {
        {12500, 24040, 301},                         // 3.005
        {50000, 6010, 301},                          // 3.005
        {500, 1000, 1},                              // 0.005
        {123456, 24040, 2968},                       // 29.6788224
        {-12500, 24040, -301},                       // -3.005
        {1000, 0, 0},
        {9999999999999, 24040, 240400000000},        // 2,403,999,999.9997596
        {9999999999999, 999999, 9999989999999},      // 99,999,899,999.99000001
    };
    for (const Case& c : cases) {
        // Every product gets the same base and rate, plus a quota of 77 that the computation must
        // overwrite. The last two cases give products beyond the integers a double holds exactly.
        for (int n = 1; n <= 6; ++n) anexos.Escalados(n) = {0, c.base, c.tipo, 77};
        anexos.CalcularCuotas();
        for (int n = 1; n <= 6; ++n) EXPECT_EQ(anexos.Escalados(n).CUOTA, c.cuota) << c.base << " x " << c.tipo;
        // The total is the sum of the six rounded quotas.
        EXPECT_EQ(anexos.TotalCuotas(), 6 * c.cuota);
    }
    // the same through the setters in ordinary units
    anexos.BASIM(1, 125.00);
    anexos.TIPIM(1, 0.02404);
    anexos.CalcularCuotas();
    EXPECT_EQ(anexos.CUOTA(1), 3.01);
}

}  // namespace
