/*
 * Reads and writes the two settings of T00_GENERAL through KRGeneral::conexion(). The Guardar
 * members update every row from the image, and the Obtener members read the first row, with a
 * default when the table is empty.
 */
#include "cKRT00.h"

#include "KRGeneral.h"
#include "dispatch/Text.h"

void cKRT00::GuardarActOnline() {
    KRGeneral::conexion().execute("UPDATE T00_GENERAL SET T00_ActOnline = ?", {ActOnline});
}

void cKRT00::GuardarIdioma() {
    KRGeneral::conexion().execute("UPDATE T00_GENERAL SET T00_Idioma = ?", {Idioma});
}

int16_t cKRT00::ObtenerActOnline() {
    auto rs = KRGeneral::conexion().openRecordset("SELECT T00_ActOnline FROM T00_GENERAL");
    if (rs->recordCount() == 0) return 0;
    // The trimmed text is converted through a Variant, so a stored "1 " gives 1.
    return dispatch::Variant(dispatch::trim(rs->field(0).toString())).toInteger();
}

std::string cKRT00::ObtenerIdioma() {
    auto rs = KRGeneral::conexion().openRecordset("SELECT T00_Idioma FROM T00_GENERAL");
    if (rs->recordCount() == 0) return "C";
    return dispatch::trim(rs->field(0).toString());
}
