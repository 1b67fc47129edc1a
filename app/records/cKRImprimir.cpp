/*
 * Gives the program one shared set of print options and turns the print dialog's presentation date
 * into text and numbers. The day-first or year-first layout and the empty-date mask follow
 * GeneralKR::intIdioma: 0 means day-first, anything else year-first. Text is accepted only in the
 * exact layout and only if the shared date object accepts it. The mask stands for "no date" and
 * counts as valid.
 */
#include "cKRImprimir.h"

#include <QDateTime>
#include <QRegularExpression>

#include "common/Clock.h"
#include "common/GeneralKR.h"
#include "common/cKRFecha.h"

namespace GeneralKR {
cKRImprimir& objImprimir() {
    static cKRImprimir shared;
    return shared;
}
}  // namespace GeneralKR

namespace FechaPresentacion {

namespace {

bool enCastellano() { return GeneralKR::intIdioma == 0; }
// The shared date object's language code of the language in use.
QString codigoIdioma() { return enCastellano() ? QStringLiteral("C") : QStringLiteral("E"); }

// The pattern fixes the digit counts and slashes before the shared date object judges the date
// itself.
bool formaExacta(const QString& sFecha) {
    static const QRegularExpression castellano(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d\\d\\d$"));
    static const QRegularExpression euskera(QStringLiteral("^\\d\\d\\d\\d/\\d\\d/\\d\\d$"));
    return (enCastellano() ? castellano : euskera).match(sFecha).hasMatch();
}

}  // namespace

QString Mascara() {
    return enCastellano() ? QStringLiteral("__/__/____") : QStringLiteral("____/__/__");
}

QString Hoy() {
    const QDate hoy = QDateTime::fromSecsSinceEpoch(Clock::seconds()).date();
    return hoy.toString(enCastellano() ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("yyyy/MM/dd"));
}

bool EsFecha(const QString& sFecha, int16_t minimo) {
    // The untouched mask counts as valid, meaning no date.
    if (sFecha == Mascara()) return true;
    return formaExacta(sFecha) && GeneralKR::objFecha().EsFecha(sFecha, codigoIdioma(), minimo);
}

int32_t StringToLong(const QString& sFecha) {
    if (sFecha == Mascara()) return 0;
    if (!EsFecha(sFecha)) return -1;
    const QString& f = sFecha;
    // Day-first text keeps the day at position 0, the month at 3 and the year at 6; year-first
    // keeps the year at 0, the month at 5 and the day at 8. Either way they are joined as
    // yyyymmdd.
    const QString yyyymmdd = enCastellano() ? f.mid(6, 4) + f.mid(3, 2) + f.left(2)
                                            : f.left(4) + f.mid(5, 2) + f.mid(8, 2);
    return yyyymmdd.toInt();
}

QString LongToString(int32_t lFecha, bool sInvertido) {
    if (lFecha < 1) return Mascara();
    const QString texto = GeneralKR::objFecha().LongToString(lFecha, sInvertido, codigoIdioma());
    // The date object's text is checked again, so anything outside the exact layout comes back as
    // the mask.
    return texto.isEmpty() || !EsFecha(texto) ? Mascara() : texto;
}

}  // namespace FechaPresentacion
