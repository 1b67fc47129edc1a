// The program's language and its dates. The language code ("C" Spanish, "E" Basque; any other
// code behaves as Spanish) lives in the user-data file's settings row. A stored date is a 32-bit
// number yyyymmdd (below 1: no date); its text is dd/mm/yyyy in Spanish and yyyy/mm/dd in Basque.
#pragma once

#include <QString>
#include <cstdint>

class cKRFecha {
public:
    // Stores the code, saves it in the user-data file at once and sets the language offset.
    void IDI(const QString& codigo);
    // The code; recomputes the language offset from it.
    QString IDI();
    // Saves `sIdioma` as the language of the user-data file.
    void ModificarIdioma(const QString& sIdioma);
    // Reads the language of the user-data file into IDI (which writes it back at once).
    void LeerIdioma();
    // The language code stored in the user-data file, read without writing anything.
    static QString IdiomaGuardado();
    // The same, read at once: when another copy keeps the file from being read, error 3005
    // without a wait.
    static QString IdiomaGuardadoSinEspera();

    // The text of no date.
    QString fecVacia() const { return {}; }
    // The year of a date text in the current language's layout; error 13 when it is no date.
    int32_t miYear(const QString& s);
    // A date text in the current language's layout as yyyymmdd: 0 for the empty text, -1 for a
    // text that is no valid date (or whose year is below `anoMinimo`, when given).
    int32_t StringToLong(const QString& texto, int anoMinimo = 0);
    // Whether `texto` is a date in the layout of `strIdioma` (the current language when empty)
    // whose year is not below `anoMinimo` (when given). The empty text is a valid date.
    bool EsFecha(const QString& texto, QString strIdioma = {}, int anoMinimo = 0);
    // A stored date as text in the layout of `strIdioma` (the current language when empty);
    // with `sInvertido` the number is read as ddmmyyyy. No date or an invalid one: empty text.
    QString LongToString(int32_t lFecha, bool sInvertido = false, QString strIdioma = {});
    // The Basque suffix written after a day number (1 to 31); empty outside that range.
    static QString SufijoFecha(int intDia);

private:
    QString idioma_;
};

namespace GeneralKR {
cKRFecha& objFecha();
}  // namespace GeneralKR
