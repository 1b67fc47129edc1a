/*
 * Reads and writes rows of the establishments table for one row image: the public fields plus the
 * two keys kept privately as numbers, `csde_` for the declarant and `cses_` for the establishment.
 * Lookups, the CIM duplicate checks and deletes go by whichever key applies, while Insertar and
 * Modificar bind the six non-key values from nonKeyValues. Seleccionar fills the image from one
 * stored row. Insertar hands the insert, the read of the new key, the duplicate test and the
 * declarant test to KRStore::insertReadingNewKey.
 */
#include "cKRT02.h"

#include "KRStore.h"

using dispatch::Variant;

// The value is turned into its text first and then into a number, so a number and its decimal text
// set the same key.
int32_t cKRT02::decimal(const Variant& text) { return Variant(text.toString()).toLong(); }

storage::Params cKRT02::nonKeyValues() const {
    // Insertar and Modificar both bind this list against their column lists, so the order must
    // stay declarant, CIM, address, province, municipality code, municipality name; Modificar adds
    // the key after it.
    return {csde_, datT02_CIM, datT02_DOMICI, datT02_CODPRO, datT02_CODMUN, datT02_NOMMUN};
}

Variant cKRT02::ObtenerEstablecimientos() {
    return dispatch::withErrorContext("cT02.ObtenerEstablecimientos", [&] {
        return KRStore::query(
            "SELECT T02_CSES, T02_CIM, T02_DOMICI, T02_PROVIN, T02_CODMUN, T02_NOMMUN"
            " FROM T02_ESTABLECIMIENTOS WHERE T02_CSDE = ? ORDER BY T02_CIM",
            {csde_}, KRGeneral::kTableBuffer);
    });
}

bool cKRT02::EliminarEstablecimiento() {
    KRGeneral::conexion().execute("DELETE FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = ?", {cses_});
    return true;
}

bool cKRT02::CIMRepetido() {
    return dispatch::withErrorContext("cT02.CIMRepetido", [&] {
        // A CIM with no stored row gives a Null buffer, and so false; the check covers every
        // declarant.
        return !KRStore::query("SELECT T02_CIM FROM T02_ESTABLECIMIENTOS WHERE T02_CIM = ?",
                               {datT02_CIM}, KRGeneral::kTableBuffer)
                    .isNull();
    });
}

bool cKRT02::CIMCambiadoRepetido() {
    // ?1 is the image's CIM and ?2 its key, so each value is bound once and used twice. For
    // example, if row 5 stores CIM "A", the image says "B" and row 7 stores "B", the answer is
    // true; if row 5 already stores "B", the first EXISTS fails and the answer is false.
    return KRStore::number(
               "SELECT EXISTS (SELECT 1 FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = ?2 AND T02_CIM IS NOT ?1)"
               " AND EXISTS (SELECT 1 FROM T02_ESTABLECIMIENTOS WHERE T02_CIM = ?1 AND T02_CSES <> ?2)",
               {datT02_CIM, cses_}) != 0;
}

int32_t cKRT02::Insertar() {
    return KRStore::insertReadingNewKey(
        [&] {
            KRGeneral::conexion().execute(
                "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSDE, T02_CIM, T02_DOMICI, T02_PROVIN,"
                " T02_CODMUN, T02_NOMMUN) VALUES (?, ?, ?, ?, ?, ?)",
                nonKeyValues());
        },
        [&] { return getMaxEstablecimiento(); }, [&] { return CIMRepetido(); }, [&] { return TieneDeclarante(); });
}

int32_t cKRT02::getMaxEstablecimiento() {
    return KRStore::number("SELECT MAX(T02_CSES) FROM T02_ESTABLECIMIENTOS");
}

bool cKRT02::Seleccionar() {
    auto rs = KRGeneral::conexion().openRecordset(
        "SELECT * FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = ?", {cses_});
    // Nothing has been assigned yet, so a missing row leaves the image as it was.
    if (rs->eof()) return false;
    // The positions follow the table's own column order under SELECT *, with the key first and the
    // declarant second.
    cses_ = rs->field(0).toLong();
    csde_ = rs->field(1).toLong();
    datT02_CIM = rs->field(2).toString();
    datT02_DOMICI = rs->field(3).toString();
    datT02_CODPRO = rs->field(4).toByte();
    datT02_CODMUN = rs->field(5).toByte();
    datT02_NOMMUN = rs->field(6).toString();
    return true;
}

bool cKRT02::Modificar() {
    storage::Params values = nonKeyValues();
    values.emplace_back(cses_);
    KRGeneral::conexion().execute(
        "UPDATE T02_ESTABLECIMIENTOS SET T02_CSDE = ?, T02_CIM = ?, T02_DOMICI = ?,"
        " T02_PROVIN = ?, T02_CODMUN = ?, T02_NOMMUN = ? WHERE T02_CSES = ?",
        values);
    return true;
}

bool cKRT02::TieneDeclarante() { return KRStore::hasDeclarant(csde_); }

bool cKRT02::TieneEstablecimientos() {
    return dispatch::withErrorContext("cKRT02.TieneEstablecimientos ", [&] {
        return KRStore::number("SELECT COUNT(*) FROM T02_ESTABLECIMIENTOS WHERE T02_CSDE = ?",
                               {csde_}) >= 1;
    });
}

Variant cKRT02::cargarEstablecimientos(int32_t lngNumCSDC) {
    return dispatch::withErrorContext("cKRT02.cargarEstablecimientos ", [&] {
        // The inner join drops annex lines whose establishment row no longer exists.
        return KRStore::query(
            "SELECT DISTINCT T02_CIM, T02_DOMICI, T02_PROVIN, T02_NOMMUN, T04_CODPRO,"
            " T04_SUMEXE, T04_BASIMP, T04_TIPIMP, T04_CUOTA"
            " FROM T04_ANEXOS INNER JOIN T02_ESTABLECIMIENTOS ON T02_CSES = T04_CSES"
            " WHERE T04_CSDC = ? ORDER BY T02_CIM, T04_CODPRO",
            {lngNumCSDC}, KRGeneral::kTableBuffer);
    });
}
