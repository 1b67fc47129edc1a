// Amounts and rates as the program carries them: whole numbers of hundredths (exempt supplies,
// bases, amounts, totals) and of millionths (rates), never binary fractions. The amount of a line
// is computed from the two whole numbers; amounts are shown with one formatter.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class QLocale;

namespace Importes {

// Hundredths in a unit, millionths in a unit.
inline constexpr int64_t Centesimas = 100;
inline constexpr int64_t Millonesimas = 1'000'000;

// The amount of a base at a rate: base (hundredths) x rate (millionths), rounded to the hundredth
// with halves away from zero, in exact integer arithmetic (125.00 at 0.024040 gives 3.01).
int64_t Cuota(int64_t baseCentesimas, int64_t tipoMillonesimas);

// The nearest whole number of units of 1/`escala` in `valor` (halves away from zero): how a
// value typed or read as a decimal number becomes a stored whole number. Empty when the value is
// not finite or does not fit in 64 bits.
std::optional<int64_t> Escalar(double valor, int64_t escala);

// Hundredths as the pattern "##,###,###,##0.00" with the decimal and grouping separators of
// `locale` (by default the user's regional settings: QLocale(), which is the system's unless Qt's
// default locale was set), grouped from the thousands on.
QString Formatear(int64_t centesimas);
QString Formatear(int64_t centesimas, const QLocale& locale);

// Millionths as the pattern "#0.000000" (a rate: at least one integer digit, six decimals, no
// grouping) with the decimal separator of `locale` (the user's regional settings by default).
QString FormatearTipo(int64_t millonesimas);
QString FormatearTipo(int64_t millonesimas, const QLocale& locale);

// A decimal text ("1234.5", "1.234,50" in a locale with comma decimals) as hundredths; empty when
// it is not a plain non-negative number with at most two decimals in `locale`'s separators
// (grouping separators allowed between groups of three digits, see AbreGrupos).
std::optional<int64_t> LeerCentesimas(const QString& texto, const QLocale& locale);

// Whether `primero`, what stands before a number's first grouping separator, can open grouped
// thousands: one to three digits, the first not a 0 (a mark after a lone 0, as in "0.125", or
// after "01" groups nothing in Spanish or Basque writing).
bool AbreGrupos(const QString& primero);

}  // namespace Importes
