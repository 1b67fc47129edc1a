/*
 * Does exact integer arithmetic and text conversion for amounts in hundredths and rates in
 * millionths. Cuota multiplies in 128 bits and rounds once. Escalar converts a double into these
 * units. The formatters build their text by hand from the value's unsigned magnitude and the
 * locale's separators. LeerCentesimas splits a text at the decimal separator, checks the grouping
 * with AbreGrupos, and rebuilds the value from digits alone.
 */
#include "Importes.h"

#include <QLocale>
#include <cmath>

namespace Importes {

int64_t Cuota(int64_t baseCentesimas, int64_t tipoMillonesimas) {
    // base/100 x rate/1e6 in units = base x rate / 1e8 units = base x rate / 1e6 hundredths.
    const __int128 producto = static_cast<__int128>(baseCentesimas) * tipoMillonesimas;
    const __int128 magnitud = producto < 0 ? -producto : producto;
    // Rounding the magnitude, and not the signed product, sends halves away from zero. Integer
    // division truncates toward zero, so a negative product would otherwise round the wrong way.
    // For example, 12500 × 24040 = 300,500,000; adding 500,000 and dividing by 1,000,000 gives
    // 301.
    const __int128 redondeada = (magnitud + Millonesimas / 2) / Millonesimas;
    return static_cast<int64_t>(producto < 0 ? -redondeada : redondeada);
}

std::optional<int64_t> Escalar(double valor, int64_t escala) {
    const double escalado = valor * static_cast<double>(escala);
    // The bound 9.2e18 stays just below the largest int64 (about 9.223e18), so llround never
    // receives a value it cannot represent.
    if (!std::isfinite(escalado) || std::abs(escalado) >= 9.2e18) return std::nullopt;
    return static_cast<int64_t>(std::llround(escalado));
}

QString Formatear(int64_t centesimas) { return Formatear(centesimas, QLocale()); }

QString Formatear(int64_t centesimas, const QLocale& locale) {
    const bool negativo = centesimas < 0;
    // Negating in unsigned arithmetic also gives the magnitude of the most negative int64, which
    // has no positive int64 counterpart.
    const uint64_t magnitud =
        negativo ? 0 - static_cast<uint64_t>(centesimas) : static_cast<uint64_t>(centesimas);
    const QString enteros = QString::number(magnitud / 100);
    QString agrupados;
    for (qsizetype i = 0; i < enteros.size(); ++i) {
        // A separator goes before digit i when the number of digits left is a multiple of three.
        // For example, "1234567" gets one before i = 1 and one before i = 4, giving 1,234,567.
        if (i > 0 && (enteros.size() - i) % 3 == 0) agrupados += locale.groupSeparator();
        agrupados += enteros[i];
    }
    // The remainder is padded to two digits, so 5 hundredths show as "05".
    const QString decimales = QStringLiteral("%1").arg(magnitud % 100, 2, 10, QLatin1Char('0'));
    return (negativo ? locale.negativeSign() : QString()) + agrupados + locale.decimalPoint() +
           decimales;
}

QString FormatearTipo(int64_t millonesimas) { return FormatearTipo(millonesimas, QLocale()); }

QString FormatearTipo(int64_t millonesimas, const QLocale& locale) {
    const bool negativo = millonesimas < 0;
    const uint64_t magnitud =
        negativo ? 0 - static_cast<uint64_t>(millonesimas) : static_cast<uint64_t>(millonesimas);
    // For example, 24040 gives "0" followed by the decimal point and "024040".
    const QString decimales = QStringLiteral("%1").arg(magnitud % 1'000'000, 6, 10, QLatin1Char('0'));
    return (negativo ? locale.negativeSign() : QString()) + QString::number(magnitud / 1'000'000) +
           locale.decimalPoint() + decimales;
}

std::optional<int64_t> LeerCentesimas(const QString& texto, const QLocale& locale) {
    const QString limpio = texto.trimmed();
    const QString coma = locale.decimalPoint();
    const QString grupo = locale.groupSeparator();
    const qsizetype punto = limpio.indexOf(coma);
    const QString entera = punto < 0 ? limpio : limpio.left(punto);
    const QString fraccion = punto < 0 ? QString() : limpio.mid(punto + coma.size());
    // A third decimal is refused rather than rounded.
    if (fraccion.size() > 2) return std::nullopt;
    QString digitos;
    const QStringList grupos = entera.split(grupo);
    for (qsizetype g = 0; g < grupos.size(); ++g) {
        const QString& parte = grupos[g];
        // A text without a grouping separator forms one group of any length. With separators, the
        // first group must pass AbreGrupos and each later group must be three characters long. For
        // example, "1.234,50" with comma decimals becomes "1" and "234".
        if (grupos.size() > 1 && (g > 0 ? parte.size() != 3 : !AbreGrupos(parte)))
            return std::nullopt;
        digitos += parte;
    }
    if (digitos.isEmpty() && fraccion.isEmpty()) return std::nullopt;
    for (const QChar c : digitos + fraccion)
        if (c < u'0' || c > u'9') return std::nullopt;
    // Capping the integer part at 16 digits keeps unidades × 100 within int64.
    if (digitos.size() > 16) return std::nullopt;
    const int64_t unidades = digitos.isEmpty() ? 0 : digitos.toLongLong();
    // A single decimal is padded on the right, so ",5" reads as 50 hundredths.
    const int64_t centesimas = fraccion.isEmpty() ? 0 : fraccion.leftJustified(2, u'0').toLongLong();
    return unidades * Centesimas + centesimas;
}

bool AbreGrupos(const QString& primero) {
    return !primero.isEmpty() && primero.size() <= 3 && !primero.startsWith(u'0');
}

}  // namespace Importes
