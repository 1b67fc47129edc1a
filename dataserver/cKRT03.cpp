/*
 * Reads and writes rows of the declarations table for one row image, keyed by `datT03_CSDC`, with
 * lookups by the declarant `datT03_CSDE`. Insertar stores the declarant, period and six rates, and
 * hands the insert, the read of the new key, the duplicate test and the declarant test to
 * KRStore::insertReadingNewKey. GuardarDeclaracion sums the declaration's annex lines by product
 * and writes the 18 sums and the total through one prebuilt UPDATE. It then calls GuardarTipos to
 * write the six rates in a second statement. The image's `datT03_TOTCUO` is left holding the new
 * total.
 */
#include "cKRT03.h"

#include <array>
#include <string>

#include "KRStore.h"

using dispatch::Variant;

namespace {

// The sums of each product and the total of one declaration.
const std::string kSumsUpdate = [] {
    // The statement ends up with 20 placeholders: exempt, base and amount for products 1 to 6,
    // then the total, then the key, which is the order GuardarDeclaracion binds.
    std::string sql = "UPDATE T03_DECLARACIONES SET ";
    for (int k = 1; k <= 6; ++k) {
        const std::string digit = std::to_string(k);  // column names, never caller values
        sql += "T03_SUMEX" + digit + " = ?, T03_BASIM" + digit + " = ?, T03_CUOTA" + digit + " = ?, ";
    }
    return sql + "T03_TOTCUO = ? WHERE T03_CSDC = ?";
}();

}  // namespace

Variant cKRT03::ObtenerDeclaraciones() {
    return dispatch::withErrorContext("cT03.ObtenerDeclaraciones", [&] {
        // Dividing by 100.0 rather than 100 gives a real number even when the stored total is an
        // integer.
        return KRStore::query(
            "SELECT T03_CSDC, T03_EJERCI, T03_PERIOD, T03_TOTCUO / 100.0 FROM T03_DECLARACIONES"
            " WHERE T03_CSDE = ? ORDER BY T03_EJERCI, T03_PERIOD",
            {datT03_CSDE}, KRGeneral::kTableBuffer);
    });
}

int32_t cKRT03::NumeroDeclaraciones() {
    return dispatch::withErrorContext("cT03.NumeroDeclaraciones ", [&] {
        return KRStore::number("SELECT COUNT(*) FROM T03_DECLARACIONES WHERE T03_CSDE = ?",
                               {datT03_CSDE});
    });
}

bool cKRT03::DecDuplicadas() {
    return KRStore::number("SELECT COUNT(*) FROM T03_DECLARACIONES"
                           " WHERE T03_CSDE = ? AND T03_EJERCI = ? AND T03_PERIOD = ?",
                           {datT03_CSDE, datT03_EJERCI, datT03_PERIOD}) > 0;
}

int32_t cKRT03::Insertar() {
    storage::Params values{datT03_CSDE, datT03_EJERCI, datT03_PERIOD};
    // The member pointers add the rates of products 1 to 6 in order, matching T03_TIPIM1 to
    // T03_TIPIM6.
    for (auto rate : kTipim) values.emplace_back(this->*rate);
    return KRStore::insertReadingNewKey(
        [&] {
            KRGeneral::conexion().execute(
                "INSERT INTO T03_DECLARACIONES (T03_CSDE, T03_EJERCI, T03_PERIOD, T03_TIPIM1,"
                " T03_TIPIM2, T03_TIPIM3, T03_TIPIM4, T03_TIPIM5, T03_TIPIM6)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                values);
        },
        [] { return KRStore::number("SELECT MAX(T03_CSDC) FROM T03_DECLARACIONES"); },
        [&] { return DecDuplicadas(); }, [&] { return KRStore::hasDeclarant(datT03_CSDE); });
}

bool cKRT03::TieneDeclaraciones() {
    return dispatch::withErrorContext("cKRT03.TieneDeclaraciones ", [&] {
        return KRStore::number("SELECT COUNT(*) FROM T03_DECLARACIONES WHERE T03_CSDE = ?",
                               {datT03_CSDE}) >= 1;
    });
}

bool cKRT03::BorrarDeclaraciones() {
    KRGeneral::conexion().execute("DELETE FROM T03_DECLARACIONES WHERE T03_CSDC = ?",
                                  {datT03_CSDC});
    return true;
}

bool cKRT03::GuardarDeclaracion(const Variant& vBufferTasas) {
    // Exempt supplies, bases and amounts of products 1 to 6, and the total of the amounts.
    std::array<std::array<double, 3>, 6> sums{};
    auto perProduct = KRGeneral::conexion().openRecordset(
        "SELECT T04_CODPRO, SUM(T04_SUMEXE), SUM(T04_BASIMP), SUM(T04_CUOTA) FROM T04_ANEXOS"
        " WHERE T04_CSDC = ? AND T04_CODPRO BETWEEN 1 AND 6 GROUP BY T04_CODPRO",
        {datT03_CSDC});
    for (; !perProduct->eof(); perProduct->moveNext()) {
        // When the exempt sum is Null, the base and amount of that product are skipped as well.
        if (perProduct->field(1).isNull()) continue;  // counts as 0, as a product without lines
        auto& product = sums[static_cast<size_t>(perProduct->field(0).toLong() - 1)];
        for (size_t i = 0; i < 3; ++i) product[i] = perProduct->field(static_cast<int>(i) + 1).toDouble();
    }
    storage::Params values;
    // The total is reset first so that it holds only the amounts summed here.
    datT03_TOTCUO = 0;
    for (const auto& [exempt, base, amount] : sums) {
        values.insert(values.end(), {exempt, base, amount});
        datT03_TOTCUO += amount;
    }
    // The total and key come last, after the 18 product values, as the statement expects.
    values.insert(values.end(), {datT03_TOTCUO, datT03_CSDC});
    KRGeneral::conexion().execute(kSumsUpdate, values);
    GuardarTipos(vBufferTasas);
    return true;
}

void cKRT03::GuardarTipos(const Variant& vBufferTasas) {
    const dispatch::VariantArray& rates = vBufferTasas.array();
    storage::Params values;
    // Only elements 0 to 5 are read, as the rates of products 1 to 6.
    for (int32_t element = 0; element < 6; ++element) values.emplace_back(rates.at(element).toDouble());
    values.emplace_back(datT03_CSDC);
    KRGeneral::conexion().execute(
        "UPDATE T03_DECLARACIONES SET T03_TIPIM1 = ?, T03_TIPIM2 = ?, T03_TIPIM3 = ?,"
        " T03_TIPIM4 = ?, T03_TIPIM5 = ?, T03_TIPIM6 = ? WHERE T03_CSDC = ?",
        values);
}

Variant cKRT03::Seleccionar() {
    return KRStore::query("SELECT * FROM T03_DECLARACIONES WHERE T03_CSDC = ?", {datT03_CSDC},
                          KRGeneral::kRecordBuffer);
}
