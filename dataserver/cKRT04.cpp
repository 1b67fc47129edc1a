#include "cKRT04.h"

#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "KRStore.h"
#include "contract/BufferSlots.h"
#include "contract/Rechazos.h"

using dispatch::Variant;
using dispatch::VariantArray;

namespace {

namespace A = KRBuffer::Anexo;

// The whole number a value holds, if it holds one. Line keys, establishments and products are
// compared this way: a key that holds no number (empty, Null, a text) matches no line.
std::optional<int64_t> wholeNumber(const Variant& value) {
    if (!value.isNumeric()) return std::nullopt;
    const double number = value.toDouble();
    if (number != std::trunc(number) || std::abs(number) > 1e15) return std::nullopt;
    return static_cast<int64_t>(number);
}

std::optional<int64_t> keyOf(const VariantArray& table, int32_t row) { return wholeNumber(table.at(A::CSAN, row)); }

// The line keys of rows 1 to the last of an annex table, each with its row.
std::unordered_map<int64_t, int32_t> rowsByKey(const VariantArray& table) {
    std::unordered_map<int64_t, int32_t> rows;
    for (int32_t row = 1; row <= table.ubound(2); ++row)
        if (const auto key = keyOf(table, row)) rows.emplace(*key, row);
    return rows;
}

// The stored lines of a declaration as the merge meets them. A row of the program's table that
// matches a stored line by key updates every line of its establishment and product; that update
// would change nothing when the row holds the stored line's establishment, product and values
// and no other stored line or row shares that establishment and product, so it can be left out.
class StoredLines {
public:
    StoredLines(const VariantArray& stored, const VariantArray& table)
        : stored_(stored), rowByKey_(rowsByKey(stored)) {
        count(stored);
        count(table);
    }

    bool has(const VariantArray& table, int32_t row) const { return storedRow(table, row) > 0; }

    bool unchanged(const VariantArray& table, int32_t row) const {
        const int32_t match = storedRow(table, row);
        if (!comparable_ || match == 0) return false;
        for (int32_t column = A::CSES; column <= A::Cuota; ++column) {
            const Variant& mine = table.at(column, row);
            const Variant& theirs = stored_.at(column, match);
            if (!mine.isNumeric() || !theirs.isNumeric() || mine.toDouble() != theirs.toDouble()) return false;
        }
        return linesPerProduct_.at(*productOf(table, row)) == 2;  // this row and its stored line
    }

private:
    // The establishment and product of a row as one number.
    static std::optional<int64_t> productOf(const VariantArray& table, int32_t row) {
        const auto establishment = wholeNumber(table.at(A::CSES, row));
        const auto product = wholeNumber(table.at(A::Producto, row));
        if (!establishment || !product || *product < 0 || *product > 0xffff) return std::nullopt;
        return *establishment * 0x10000 + *product;
    }

    int32_t storedRow(const VariantArray& table, int32_t row) const {
        const auto key = keyOf(table, row);
        const auto found = key ? rowByKey_.find(*key) : rowByKey_.end();
        return found == rowByKey_.end() ? 0 : found->second;
    }

    void count(const VariantArray& table) {
        for (int32_t row = 1; row <= table.ubound(2); ++row) {
            if (const auto product = productOf(table, row))
                ++linesPerProduct_[*product];
            else
                comparable_ = false;
        }
    }

    const VariantArray& stored_;
    std::unordered_map<int64_t, int32_t> rowByKey_;
    std::unordered_map<int64_t, int> linesPerProduct_;
    bool comparable_ = true;
};

// Whether the stored lines are the lines a window loaded: the same keys, each with the same
// declaration, establishment, product and values. Null on either side stands for no lines.
bool sameLines(const Variant& stored, const Variant& loaded) {
    if (stored.isNull() || loaded.isNull()) return stored.isNull() && loaded.isNull();
    if (!loaded.isArray()) return false;
    const VariantArray& mine = stored.array();
    const VariantArray& theirs = loaded.array();
    if (theirs.dimensions() != 2 || theirs.ubound(2) != mine.ubound(2) || theirs.lbound(1) > A::CSAN || theirs.ubound(1) < A::Cuota) return false;
    const auto loadedRows = rowsByKey(theirs);
    if (static_cast<int32_t>(loadedRows.size()) != mine.ubound(2)) return false;
    for (int32_t row = 1; row <= mine.ubound(2); ++row) {
        const auto key = keyOf(mine, row);
        const auto match = key ? loadedRows.find(*key) : loadedRows.end();
        if (match == loadedRows.end()) return false;
        for (int32_t column = A::CSAN; column <= A::Cuota; ++column)
            if (!(mine.at(column, row) == theirs.at(column, match->second))) return false;
    }
    return true;
}

// The declarant of a stored declaration, and whether the declaration is still the one an annex
// window loaded its lines for (KRBuffer::AnexoDeLaDeclaracion): after another copy restored a
// backup, the same key may name another declarant's declaration, or another period's.
struct StoredDeclaration {
    Variant declarant, year, quarter;

    // The declaration `csdc` as the file holds it; none when it is not there.
    static std::optional<StoredDeclaration> read(int32_t csdc) {
        storage::Rows row(KRGeneral::conexion().current(),
                          "SELECT T03_CSDE, T03_EJERCI, T03_PERIOD FROM T03_DECLARACIONES WHERE T03_CSDC = ?", {csdc});
        if (!row.next()) return std::nullopt;
        return StoredDeclaration{row.value(0), row.value(1), row.value(2)};
    }

    bool isTheOneLoaded(const Variant& loaded) const {
        namespace D = KRBuffer::AnexoDeLaDeclaracion;
        if (!loaded.isArray() || loaded.array().dimensions() != 1) return false;
        const VariantArray& slots = loaded.array();
        if (slots.lbound(1) > D::CSDE || slots.ubound(1) < D::Periodo) return false;
        return sameNumber(declarant, slots.at(D::CSDE)) && sameNumber(year, slots.at(D::Ejercicio)) &&
               sameNumber(quarter, slots.at(D::Periodo));
    }

    // Whether the establishment `cses` is this declaration's declarant's; none when it is not in
    // the file.
    std::optional<bool> owns(int32_t cses) const {
        storage::Rows row(KRGeneral::conexion().current(),
                          "SELECT T02_CSDE FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = ?", {cses});
        if (!row.next()) return std::nullopt;
        return sameNumber(row.value(0), declarant);
    }

private:
    static bool sameNumber(const Variant& a, const Variant& b) {
        const auto x = wholeNumber(a);
        return x && x == wholeNumber(b);
    }
};

}  // namespace

// The columns in the order of the annex table's columns (KRBuffer::Anexo).
Variant cKRT04::CargarAnexos() {
    return KRStore::query(
        "SELECT T04_CSAN, T04_CSDC, T04_CSES, T04_CODPRO, T04_SUMEXE, T04_BASIMP, T04_TIPIMP,"
        " T04_CUOTA FROM T04_ANEXOS WHERE T04_CSDC = ? ORDER BY T04_CSES, T04_CODPRO",
        {datT04_CSDC}, KRGeneral::kTableBuffer);
}

bool cKRT04::InsertarProducto() {
    KRGeneral::conexion().execute(
        "INSERT INTO T04_ANEXOS (T04_CSDC, T04_CSES, T04_CODPRO, T04_SUMEXE, T04_BASIMP,"
        " T04_TIPIMP, T04_CUOTA) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {datT04_CSDC, datT04_CSES, codpro_, datT04_SUMEXE, datT04_BASIMP, datT04_TIPIMP,
         datT04_CUOTA});
    return true;
}

bool cKRT04::GuardarProducto() {
    KRGeneral::conexion().execute(
        "UPDATE T04_ANEXOS SET T04_SUMEXE = ?, T04_TIPIMP = ?, T04_BASIMP = ?, T04_CUOTA = ?"
        " WHERE T04_CSDC = ? AND T04_CSES = ? AND T04_CODPRO = ?",
        {datT04_SUMEXE, datT04_TIPIMP, datT04_BASIMP, datT04_CUOTA, datT04_CSDC, datT04_CSES,
         codpro_});
    return true;
}

bool cKRT04::BorrarProducto() {
    KRGeneral::conexion().execute(
        "DELETE FROM T04_ANEXOS WHERE T04_CSDC = ? AND T04_CSES = ? AND T04_CODPRO = ?",
        {datT04_CSDC, datT04_CSES, codpro_});
    return true;
}

void cKRT04::ActualizarTiposAnexos(const Variant& vBuffer) {
    const VariantArray& rates = vBuffer.array();
    for (int32_t product = 1; product <= KRBuffer::Productos; ++product)
        KRGeneral::conexion().execute(
            "UPDATE T04_ANEXOS SET T04_TIPIMP = ? WHERE T04_CSDC = ? AND T04_CODPRO = ?",
            {rates.at(product - 1).toDouble() * 1000000, datT04_CSDC, product});
}

void cKRT04::setFromRow(const VariantArray& table, int32_t row) {
    datT04_CSES = table.at(A::CSES, row).toLong();
    datT04_CODPRO(table.at(A::Producto, row).toByte());
    datT04_SUMEXE = table.at(A::Exentas, row).toDouble();
    datT04_BASIMP = table.at(A::Base, row).toDouble();
    datT04_TIPIMP = table.at(A::Tipo, row).toDouble();
    datT04_CUOTA = table.at(A::Cuota, row).toDouble();
}

int32_t cKRT04::merge(const Variant& vBuffer, const Variant& cargadas, const Variant& declaracion) {
    namespace R = KRRechazo::Anexos;
    const VariantArray& table = vBuffer.array();
    const std::optional<StoredDeclaration> declaration = StoredDeclaration::read(datT04_CSDC);
    if (!declaration) return R::DeclaracionBorrada;
    const bool compared = !declaracion.isEmpty();
    if (compared && !declaration->isTheOneLoaded(declaracion)) return R::CambiadoPorOtraCopia;
    const Variant stored = CargarAnexos();
    if (!cargadas.isEmpty() && !sameLines(stored, cargadas)) return R::CambiadoPorOtraCopia;
    const VariantArray noLines(0, A::Columnas - 1, 0, 0);
    const VariantArray& old = stored.isNull() ? noLines : stored.array();

    const auto sent = rowsByKey(table);
    for (int32_t row = 1; row <= old.ubound(2); ++row) {
        if (const auto key = keyOf(old, row); key && sent.contains(*key)) continue;
        datT04_CSES = old.at(A::CSES, row).toLong();
        datT04_CODPRO(old.at(A::Producto, row).toByte());
        BorrarProducto();
    }
    const StoredLines lines(old, table);
    std::unordered_set<int32_t> establishments;  // those of the new lines, found in the file
    for (int32_t row = 1; row <= table.ubound(2); ++row) {
        setFromRow(table, row);
        if (!lines.has(table, row)) {
            if (!establishments.contains(datT04_CSES)) {
                const std::optional<bool> ours = declaration->owns(datT04_CSES);
                if (!ours) return R::EstablecimientoBorrado;
                if (compared && !*ours) return R::CambiadoPorOtraCopia;
                establishments.insert(datT04_CSES);
            }
            InsertarProducto();
        } else if (!lines.unchanged(table, row)) {
            GuardarProducto();
        }
    }
    return R::Guardado;
}

bool cKRT04::GuardarAnexos(const Variant& vBuffer) { return Fusionar(vBuffer, Variant()) == KRRechazo::Anexos::Guardado; }

int32_t cKRT04::Fusionar(const Variant& vBuffer, const Variant& cargadas, const Variant& declaracion) {
    try {
        return merge(vBuffer, cargadas, declaracion);
    } catch (const dispatch::ComError& error) {
        return KRStore::causaDeUnGuardadoFallido(error);
    }
}

bool cKRT04::BorrarAnexos() {
    KRGeneral::conexion().execute("DELETE FROM T04_ANEXOS WHERE T04_CSDC = ?", {datT04_CSDC});
    return true;
}

bool cKRT04::EstablecimientosSinAnexos() {
    return KRStore::number("SELECT COUNT(*) FROM T04_ANEXOS WHERE T04_CSES = ?", {datT04_CSES}) <= 0;
}
