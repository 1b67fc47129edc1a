// Row image and statements of the user-data file's settings row (T00_GENERAL), run on the
// connection's current file.
#pragma once

#include <cstdint>
#include <string>


class cKRT00 {
public:
    int16_t ActOnline = 0;
    std::string Idioma;

    // Sets T00_ActOnline to the row image's value on every row; an empty table stays empty.
    void GuardarActOnline();
    // The first row's T00_ActOnline as a 16-bit integer (0 without a row); Null raises 94, a
    // value that is no number 13.
    int16_t ObtenerActOnline();
    // The first row's T00_Idioma without surrounding blanks ("C" without a row).
    std::string ObtenerIdioma();
    // Sets T00_Idioma to the row image's value on every row; an empty table stays empty.
    void GuardarIdioma();
};
