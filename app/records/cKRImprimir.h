// The print options of the whole program (one shared instance, GeneralKR::objImprimir()): which
// copies to print, the year and quarter printed on them and the presentation date exactly as it
// was typed. The print options dialog writes them before every run; the declarations list sets
// the year and the quarter.
#pragma once

#include <QString>
#include <cstdint>

class cKRImprimir {
public:
    bool Interesado = false;
    bool Administracion = false;
    bool Borrador = false;
    bool EntBank = false;
    int16_t Ejercicio = 0;
    int16_t Periodo = 0;
    QString FechaPresentacion;
    // Set by a print run that found the declaration no longer stored (another copy of the program
    // deleted it); the declarations list clears it before the print options open.
    bool DeclaracionBorrada = false;
};

namespace GeneralKR {
cKRImprimir& objImprimir();
}  // namespace GeneralKR

// The print options dialog's presentation date. The box takes exactly the date layout of the
// language in use, two-digit day and month and a four-digit year: "dd/mm/yyyy" in Spanish,
// "yyyy/mm/dd" in Basque, so that the printing reads (with the shared date object) the very date
// that was accepted. With no copy chosen the box shows the empty-date mask instead.
namespace FechaPresentacion {

// "__/__/____" in Spanish, "____/__/__" in Basque (by the language offset).
QString Mascara();
// Today's date (by the program's clock) in the language's layout.
QString Hoy();
// Whether `sFecha` is the mask or a date in the language's exact layout whose year is not
// below `minimo` (when not 0).
bool EsFecha(const QString& sFecha, int16_t minimo = 0);
// The date as yyyymmdd: 0 for the mask, -1 for a text EsFecha refuses.
int32_t StringToLong(const QString& sFecha);
// The date yyyymmdd (ddmmyyyy with `sInvertido`) in the language's layout; the mask below 1 or
// for no valid date.
QString LongToString(int32_t lFecha, bool sInvertido = false);

}  // namespace FechaPresentacion
