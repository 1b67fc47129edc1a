// Amounts from whole hundredths and millionths, and their text on screen and paper.
#include <gtest/gtest.h>

#include <QLocale>

#include "common/Importes.h"

namespace {

struct CuotaCase {
    int64_t base;  // hundredths
    int64_t tipo;  // millionths
    int64_t cuota; // hundredths, worked out by hand
};

class CuotaExacta : public testing::TestWithParam<CuotaCase> {};

// Negating the base must negate the tax exactly, so -3.005 becomes -3.01 rather than -3.00: halves
// round away from zero on both signs.
TEST_P(CuotaExacta, IsBaseTimesRateRoundedHalfAwayFromZero) {
    const CuotaCase c = GetParam();
    EXPECT_EQ(Importes::Cuota(c.base, c.tipo), c.cuota);
    EXPECT_EQ(Importes::Cuota(-c.base, c.tipo), -c.cuota);
}

// In the last row the raw product of the two inputs is near 1e20, beyond the int64 range of about
// 9.2e18, so it passes only if Cuota never forms that product in a plain int64.
INSTANTIATE_TEST_SUITE_P(
    Halves, CuotaExacta,
    testing::Values(CuotaCase{12500, 24040, 301},      // 125.00 x 0.024040 = 3.005
                    CuotaCase{50000, 6010, 301},       // 500.00 x 0.006010 = 3.005
                    CuotaCase{500, 1000, 1},           // 5.00 x 0.001000 = 0.005
                    CuotaCase{499, 1000, 0},           // 4.99 x 0.001000 = 0.00499
                    CuotaCase{100, 24040, 2},          // 1.00 x 0.024040 = 0.02404
                    CuotaCase{0, 24040, 0},
                    CuotaCase{12345, 0, 0},
                    // 99,999,999,999.99 x 0.024040 = 2,403,999,999.99975960 -> 2,404,000,000.00
                    CuotaCase{9'999'999'999'999, 24040, 240'400'000'000},
                    // 99,999,999,999.99 x 9.999999 = 999,999,899,999.9000001 -> ...999.90
                    CuotaCase{9'999'999'999'999, 9'999'999, 99'999'989'999'990}));

// Escalar multiplies a double by the factor and rounds to the nearest whole number. -2.5 goes to
// -3, half away from zero, and a result outside the integer range, such as 1e302, gives an empty
// optional.
TEST(Escalar, GivesTheNearestWholeNumber) {
    EXPECT_EQ(Importes::Escalar(0.07, 100), 7);
    EXPECT_EQ(Importes::Escalar(1.005, 100), 100);  // the double just below 1.005
    EXPECT_EQ(Importes::Escalar(0.02404, 1'000'000), 24040);
    EXPECT_EQ(Importes::Escalar(-2.5, 1), -3);
    EXPECT_FALSE(Importes::Escalar(1e300, 100).has_value());
}

struct FormatoCase {
    QLocale::Language idioma;
    QLocale::Territory pais;
    int64_t centesimas;
    QString texto;
};

class Formato : public testing::TestWithParam<FormatoCase> {};

// The group and decimal separators come from the locale, but the two decimals and the leading
// minus sign hold in every case shown.
TEST_P(Formato, GroupsFromTheThousandsWithTwoDecimals) {
    const FormatoCase c = GetParam();
    EXPECT_EQ(Importes::Formatear(c.centesimas, QLocale(c.idioma, c.pais)), c.texto);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, Formato,
    testing::Values(FormatoCase{QLocale::Spanish, QLocale::Spain, 123456750, "1.234.567,50"},
                    FormatoCase{QLocale::English, QLocale::UnitedStates, 123456750, "1,234,567.50"},
                    // four digits are grouped too, whatever the locale's own rule
                    FormatoCase{QLocale::Spanish, QLocale::Spain, 123400, "1.234,00"},
                    FormatoCase{QLocale::Spanish, QLocale::Spain, 0, "0,00"},
                    FormatoCase{QLocale::Spanish, QLocale::Spain, 7, "0,07"},
                    FormatoCase{QLocale::English, QLocale::UnitedStates, 99999999999999,
                                "999,999,999,999.99"},
                    FormatoCase{QLocale::English, QLocale::UnitedStates, -100050, "-1,000.50"}));

// Spaces around the text are trimmed, a missing integer part is allowed, and one decimal counts as
// tens of hundredths (",5" gives 50). Signs, exponents, three decimals and malformed groups are
// refused with an empty optional.
TEST(LeerCentesimas, AcceptsPlainNumbersInTheLocale) {
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(Importes::LeerCentesimas("1234,5", es), 123450);
    EXPECT_EQ(Importes::LeerCentesimas("1.234,56", es), 123456);
    EXPECT_EQ(Importes::LeerCentesimas(" 0,07 ", es), 7);
    EXPECT_EQ(Importes::LeerCentesimas("1,234.56", en), 123456);
    EXPECT_EQ(Importes::LeerCentesimas(",5", es), 50);
    for (const char* bad : {"", "1,234", "-1", "1e3", "12.34", "1.23,4", "abc", "1,2,3", "0.125", "01.234"})
        EXPECT_FALSE(Importes::LeerCentesimas(QString::fromLatin1(bad), es).has_value()) << bad;
}

}  // namespace

// Rates are in millionths and always show six decimals; the integer part is never grouped, so
// 1,234,000,001 prints as "1234,000001".
TEST(FormatearTipo, SixDecimalsWithoutGrouping) {
    const QLocale es(QLocale::Spanish, QLocale::Spain), en(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(Importes::FormatearTipo(371'000, es), "0,371000");
    EXPECT_EQ(Importes::FormatearTipo(24'040, en), "0.024040");
    EXPECT_EQ(Importes::FormatearTipo(1'234'000'001, es), "1234,000001");
    EXPECT_EQ(Importes::FormatearTipo(0, en), "0.000000");
}
