/*
 * Builds and runs the declarant table's statements on KRGeneral::conexion(). nonKeyValues alone
 * fixes the order of the non-key values: Insertar sends them as they are, and Modificar appends
 * the key for the WHERE placeholder, so the column lists of kInsert and kUpdate must keep that
 * same order. Seleccionar reads columns by name, so it does not depend on that order.
 */
#include "cKRT01.h"

#include "KRStore.h"
#include "contract/BufferSlots.h"

using dispatch::Variant;

namespace {

// The non-key columns in the order the insert and the update give their values: that of the
// declarant buffer's slots.
constexpr const char* kInsert =
    "INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE, T01_SIGLAS, T01_VIAPUB, T01_NUMERO,"
    " T01_LETRA, T01_ESCALE, T01_PISO, T01_MANO, T01_CODPRO, T01_CODPOS, T01_CODMUN, T01_NOMMUN,"
    " T01_TELEPRE, T01_TELENUM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// The key's placeholder comes last, to match the value that Modificar appends after the 15 non-key
// values.
constexpr const char* kUpdate =
    "UPDATE T01_DECLARANTES SET T01_NIF = ?, T01_NOMBRE = ?, T01_SIGLAS = ?, T01_VIAPUB = ?,"
    " T01_NUMERO = ?, T01_LETRA = ?, T01_ESCALE = ?, T01_PISO = ?, T01_MANO = ?, T01_CODPRO = ?,"
    " T01_CODPOS = ?, T01_CODMUN = ?, T01_NOMMUN = ?, T01_TELEPRE = ?, T01_TELENUM = ?"
    " WHERE T01_CSDE = ?";

}  // namespace

storage::Params cKRT01::nonKeyValues() const {
    namespace D = KRBuffer::Declarante;
    // One entry for each slot from NIF on; `put` stores at slot - NIF, so NIF lands at index 0.
    storage::Params values(D::Slots - D::NIF);
    const auto put = [&](int32_t slot, Variant value) {
        values[static_cast<size_t>(slot - D::NIF)] = std::move(value);
    };
    put(D::NIF, datT01_NIF);
    put(D::Nombre, datT01_NOMBRE);
    put(D::Siglas, datT01_SIGLAS);
    put(D::ViaPublica, datT01_VIAPUB);
    put(D::Numero, datT01_NUMERO);
    put(D::Letra, datT01_LETRA);
    put(D::Escalera, datT01_ESCALE);
    put(D::Piso, datT01_PISO);
    put(D::Mano, datT01_MANO);
    put(D::Provincia, datT01_CODPRO);
    put(D::CodigoPostal, datT01_CODPOS);
    put(D::Municipio, datT01_CODMUN);
    put(D::NombreMunicipio, datT01_NOMMUN);
    put(D::TelefonoPrefijo, datT01_TELEPRE);
    put(D::TelefonoNumero, datT01_TELENUM);
    return values;
}

bool cKRT01::Insertar() {
    KRGeneral::conexion().execute(kInsert, nonKeyValues());
    // The result is always true; it says no more than that execute returned.
    return true;
}

bool cKRT01::Borrar() {
    KRGeneral::conexion().execute("DELETE FROM T01_DECLARANTES WHERE T01_CSDE = ?", {datT01_CSDE});
    return true;
}

bool cKRT01::Modificar() {
    storage::Params values = nonKeyValues();
    // The key goes after the non-key values, filling the last placeholder, the one in the WHERE
    // clause.
    values.emplace_back(datT01_CSDE);
    KRGeneral::conexion().execute(kUpdate, values);
    return true;
}

bool cKRT01::Seleccionar() {
    auto rs = KRGeneral::conexion().openRecordset(
        "SELECT * FROM T01_DECLARANTES WHERE T01_CSDE = ?", {datT01_CSDE});
    // When no row has the key, the image is left as it was, including any columns the caller had
    // set.
    if (rs->eof()) return false;
    const auto text = [&](const char* column) { return rs->field(column).toString(); };
    const auto number = [&](const char* column) { return rs->field(column).toLong(); };
    datT01_CSDE = number("T01_CSDE");
    datT01_NIF = text("T01_NIF");
    datT01_NOMBRE = text("T01_NOMBRE");
    datT01_SIGLAS = text("T01_SIGLAS");
    datT01_VIAPUB = text("T01_VIAPUB");
    datT01_NUMERO = number("T01_NUMERO");
    datT01_LETRA = text("T01_LETRA");
    datT01_ESCALE = text("T01_ESCALE");
    datT01_PISO = text("T01_PISO");
    datT01_MANO = text("T01_MANO");
    // The province and municipality codes load as bytes and TELEPRE as a 16-bit integer, which
    // matches the member types.
    datT01_CODPRO = rs->field("T01_CODPRO").toByte();
    datT01_CODPOS = number("T01_CODPOS");
    datT01_CODMUN = rs->field("T01_CODMUN").toByte();
    datT01_NOMMUN = text("T01_NOMMUN");
    datT01_TELEPRE = rs->field("T01_TELEPRE").toInteger();
    datT01_TELENUM = number("T01_TELENUM");
    return true;
}

Variant cKRT01::ObtenerDeclarantes() {
    return dispatch::withErrorContext("cKRT01.ObtenerDeclarantes ", [] {
        return KRStore::query(
            "SELECT T01_CSDE, T01_NIF, T01_NOMBRE, T01_NOMMUN, T01_CODPRO FROM T01_DECLARANTES"
            " ORDER BY T01_NIF",
            {}, KRGeneral::kTableBuffer);
    });
}

int32_t cKRT01::ExisteNif(const std::string& strNif) {
    datT01_NIF = strNif;
    // An empty NIF answers 0 without a query, so blank NIFs are never reported as repeated.
    if (datT01_NIF.empty()) return 0;
    auto rs = KRGeneral::conexion().openRecordset(
        "SELECT T01_CSDE FROM T01_DECLARANTES WHERE T01_NIF = ?", {datT01_NIF});
    // When several rows share the NIF, this is the key of the first row the recordset gives.
    return rs->eof() ? 0 : rs->field(0).toLong();
}

// The declarant save passes this to KRStore::insertReadingNewKey together with Insertar.
int32_t cKRT01::maxCSDE() { return KRStore::number("SELECT MAX(T01_CSDE) FROM T01_DECLARANTES"); }
