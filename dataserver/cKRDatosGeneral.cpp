/*
 * Serves the general data of the program through named members. Pick lists of two columns, names
 * looked up by code, the period limits, the rates of a year and quarter and the update address are
 * read from the file that KRGeneral::mdblec() names. The language and online-update settings are
 * read and saved through cKRT00 on the file that KRGeneral::mdbmod() names. Each member checks its
 * argument count, opens its file for that call through KRGeneral::OpenFile, then fills a buffer
 * passed by reference or returns a value.
 */
#include "cKRDatosGeneral.h"

#include "cKRT00.h"
#include "dispatch/Host.h"
#include "dispatch/Text.h"

using dispatch::Args;
using dispatch::Variant;
using dispatch::VariantArray;

const dispatch::MemberTable& cKRDatosGeneral::members() {
    using C = cKRDatosGeneral;
    // Built on first use and then shared; each name maps a member that callers reach to its
    // binding.
    static const dispatch::MemberTable table{
        {"mdbmod", mdbmodBinding()},
        {"mdblec", mdblecBinding()},
        {"CargarResultado", dispatch::method(&C::CargarResultado)},
        {"ObtenerNombreProvincia", dispatch::method(&C::ObtenerNombreProvincia)},
        {"ObtenerNombreMunicipio", dispatch::method(&C::ObtenerNombreMunicipio)},
        {"ObtenerNombreCalle", dispatch::method(&C::ObtenerNombreCalle)},
        {"CargarDatosGenerales", dispatch::method(&C::CargarDatosGenerales)},
        {"CargarTipImp", dispatch::method(&C::CargarTipImp)},
        {"URLAct", dispatch::method(&C::URLAct)},
        {"ObtenerIdioma", dispatch::method(&C::ObtenerIdioma)},
        {"ObtenerIdiomaSinEspera", dispatch::method(&C::ObtenerIdiomaSinEspera)},
        {"ObtenerActOnline", dispatch::method(&C::ObtenerActOnline)},
        {"ModificarIdioma", dispatch::method(&C::ModificarIdioma)},
        {"GuardarActOnline", dispatch::method(&C::GuardarActOnline)},
    };
    return table;
}

// ---- pick lists and names -----------------------------------------------------------------

void cKRDatosGeneral::cargarResultado(const std::string& query, Variant& buffer) {
    // The buffer is replaced first, as two columns by one row, so a query with no rows still
    // leaves one row of empty values.
    buffer = VariantArray(0, 1, 0, 0);
    KRGeneral::OpenFile file(KRGeneral::mdblec());
    dispatch::BusyPointer busy;
    storage::Statement statement(file.database(), query);
    // Only a read-only statement of at least two columns may run, so text a caller supplies cannot
    // change data; any columns past the second are ignored.
    if (!statement.readOnly() || statement.columnCount() < 2)
        throw dispatch::ComError(dispatch::err::InvalidProcedureCall, kClassName,
                                 "CargarResultado only runs one query that reads two columns.");
    VariantArray& rows = buffer.array();
    for (int32_t index = 0; statement.step(); ++index) {
        // The first row fills the slot the buffer starts with; each later row grows the array by
        // one, keeping earlier rows (the third row, index 2, is past upper bound 1, so the array
        // is resized to 2).
        if (index > rows.ubound(2)) rows.redimPreserve(index);
        rows.at(0, index) = statement.column(0);
        rows.at(1, index) = statement.column(1);
    }
}

Variant cKRDatosGeneral::CargarResultado(const Args& args) {
    args.expect(2);
    cargarResultado(args[0].toString(), args[1]);
    return {};
}

std::string cKRDatosGeneral::lookUpName(const char* table, const char* column,
                                        const char* keyColumn, const Variant& key) {
    KRGeneral::OpenFile file(KRGeneral::mdblec());
    const std::string sql =  // the names come from this file, never from a caller
        std::string("SELECT ") + column + " FROM " + table + " WHERE " + keyColumn + " = ?";
    auto rs = file->openRecordset(sql, {key});
    // No matching row gives an empty string; otherwise the first row's name is returned
    // upper-cased.
    if (rs->recordCount() == 0) return {};
    return dispatch::upperCase(rs->field(0).toString());
}

Variant cKRDatosGeneral::ObtenerNombreProvincia(const Args& args) {
    args.expect(2);
    const int16_t code = args[0].toInteger();
    // Language 0 selects the T02_PROCAS column; any other number selects T02_PROEUS.
    const bool spanish = args[1].toInteger() == 0;
    return lookUpName("T02_PROVINCIAS", spanish ? "T02_PROCAS" : "T02_PROEUS", "T02_PROID", code);
}

Variant cKRDatosGeneral::ObtenerNombreMunicipio(const Args& args) {
    args.expect(2);
    (void)args[1].toInteger();  // the language is not used, but must still be a number
    return lookUpName("T04_MUNICIPIOS", "T04_NOMMUN", "T04_CODMUN", args[0].toInteger());
}

Variant cKRDatosGeneral::ObtenerNombreCalle(const Args& args) {
    args.expect(2);
    const std::string code = args[0].toString();
    const bool spanish = args[1].toInteger() == 0;
    return lookUpName("T03_SIGLASVIA", spanish ? "T03_CAS" : "T03_EUS", "T03_CODIGO", code);
}

// ---- limits, rates, update address --------------------------------------------------------

Variant cKRDatosGeneral::CargarDatosGenerales(const Args& args) {
    args.expect(1);
    Variant& buffer = args[0];
    buffer = VariantArray(0, 3);
    KRGeneral::OpenFile file(KRGeneral::mdblec());
    auto rs = file->openRecordset(
        "SELECT T00_EJEMIN, T00_PERMIN, T00_EJEMAX, T00_PERMAX FROM T00_GENERAL");
    // Every row is copied over the same four slots, so the last row's values remain; with no rows
    // the slots stay empty.
    for (; !rs->eof(); rs->moveNext())
        for (int slot = 0; slot < 4; ++slot) buffer.array().at(slot) = rs->field(slot);
    return {};
}

Variant cKRDatosGeneral::cargarTipImp(int16_t year, int16_t quarter) {
    // A period's key is the digits of its year followed by those of its quarter (20042).
    const double requestKey = Variant(std::to_string(year) + std::to_string(quarter)).toDouble();
    KRGeneral::OpenFile file(KRGeneral::mdblec());
    // Each stored period's key is built the same way and compared as a number, so the latest
    // period at or before the request is taken: for a request of 2004 and 2, the key is 20042, and
    // a stored 2003 and 4 gives 20034, which qualifies.
    auto period = file->openRecordset(
        "SELECT T01_EJERCICIO, T01_PERIODO FROM T01_TIPOS"
        " WHERE CAST(CAST(T01_EJERCICIO AS TEXT) || CAST(T01_PERIODO AS TEXT) AS REAL) <= ?"
        " ORDER BY T01_EJERCICIO DESC, T01_PERIODO DESC LIMIT 1",
        {requestKey});
    // No period at or before the requested one gives Null.
    if (period->recordCount() == 0) return Variant::null();
    const Variant periodYear = period->field(0);
    const Variant periodQuarter = period->field(1);
    // All rates of the chosen period, ordered by T01_CODPROD.
    return file.query(
        "SELECT T01_TIPIMP FROM T01_TIPOS WHERE T01_EJERCICIO = ? AND T01_PERIODO = ?"
        " ORDER BY T01_CODPROD",
        {periodYear, periodQuarter}, KRGeneral::kColumnBuffer);
}

Variant cKRDatosGeneral::CargarTipImp(const Args& args) {
    args.expect(2);
    return cargarTipImp(args[0].toInteger(), args[1].toInteger());
}

Variant cKRDatosGeneral::URLAct(const Args& args) {
    args.expect(0);
    KRGeneral::OpenFile file(KRGeneral::mdblec());
    auto rs = file->openRecordset("SELECT T00_URLAct FROM T00_GENERAL");
    // No row gives an empty string rather than Null.
    if (rs->recordCount() == 0) return std::string();
    return rs->field(0).toString();
}

// ---- settings of the user-data file -------------------------------------------------------

Variant cKRDatosGeneral::ObtenerIdioma(const Args& args) {
    args.expect(0);
    // The file is never used by name; it is held so that it stays open while cKRT00 reads.
    KRGeneral::OpenFile file(KRGeneral::mdbmod());
    return cKRT00().ObtenerIdioma();
}

Variant cKRDatosGeneral::ObtenerIdiomaSinEspera(const Args& args) {
    args.expect(0);
    // Same as ObtenerIdioma, except that a storage::WithoutWaiting is held for the whole call,
    // declared before the file opens so that the opening is covered too.
    const storage::WithoutWaiting atOnce;
    KRGeneral::OpenFile file(KRGeneral::mdbmod());
    return cKRT00().ObtenerIdioma();
}

Variant cKRDatosGeneral::ObtenerActOnline(const Args& args) {
    args.expect(0);
    KRGeneral::OpenFile file(KRGeneral::mdbmod());
    return cKRT00().ObtenerActOnline();
}

Variant cKRDatosGeneral::ModificarIdioma(const Args& args) {
    args.expect(1);
    cKRT00 row;
    row.Idioma = args[0].toString();
    KRGeneral::OpenFile file(KRGeneral::mdbmod());
    // The value is set on the row first; the save runs only after the file has been opened.
    row.GuardarIdioma();
    return {};
}

Variant cKRDatosGeneral::GuardarActOnline(const Args& args) {
    args.expect(1);
    cKRT00 row;
    row.ActOnline = args[0].toInteger();
    KRGeneral::OpenFile file(KRGeneral::mdbmod());
    row.GuardarActOnline();
    return {};
}
