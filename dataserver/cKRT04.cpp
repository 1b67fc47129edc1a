#include "cKRT04.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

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

}  // namespace

// The stored lines of a declaration, read once for the whole save: compared with the lines the
// window loaded, met by the merge, and, when each line is one row of the program's table, the
// lines handed back after it. A row of the table that matches a stored line by key updates every
// line of its establishment and product; that update would change nothing when the row holds the
// stored line's establishment, product and values and no other stored line or row shares that
// establishment and product, so it can be left out.
class cKRT04::StoredLines {
public:
    StoredLines(const VariantArray& stored, const VariantArray& table)
        : stored_(stored), rowByKey_(rowsByKey(stored)) {
        count(stored, &Lines::stored);
        count(table, &Lines::sent);
    }

    const VariantArray& stored() const { return stored_; }

    // The stored line of a row's key; 0 when none.
    int32_t storedRow(const VariantArray& table, int32_t row) const {
        const auto key = keyOf(table, row);
        const auto found = key ? rowByKey_.find(*key) : rowByKey_.end();
        return found == rowByKey_.end() ? 0 : found->second;
    }

    // Whether they are the lines a window loaded (rows 1 to the last of `loaded`): the same keys,
    // each with the same declaration, establishment, product and values.
    bool areThoseLoaded(const VariantArray& loaded) const {
        if (loaded.dimensions() != 2 || loaded.ubound(2) != stored_.ubound(2) || loaded.lbound(1) > A::CSAN ||
            loaded.ubound(1) < A::Cuota)
            return false;
        std::vector<bool> met(static_cast<size_t>(stored_.ubound(2)) + 1);
        for (int32_t row = 1; row <= loaded.ubound(2); ++row) {
            const int32_t match = storedRow(loaded, row);
            if (match == 0 || met[static_cast<size_t>(match)]) return false;
            met[static_cast<size_t>(match)] = true;
            for (int32_t column = A::CSAN; column <= A::Cuota; ++column)
                if (!(stored_.at(column, match) == loaded.at(column, row))) return false;
        }
        return true;
    }

    // The stored lines whose key no row of the table holds: the merge deletes them.
    std::vector<int32_t> notKept(const VariantArray& table) const {
        std::vector<bool> kept(static_cast<size_t>(stored_.ubound(2)) + 1);
        for (int32_t row = 1; row <= table.ubound(2); ++row) kept[static_cast<size_t>(storedRow(table, row))] = true;
        std::vector<int32_t> rows;
        for (int32_t row = 1; row <= stored_.ubound(2); ++row)
            if (!kept[static_cast<size_t>(row)]) rows.push_back(row);
        return rows;
    }

    bool unchanged(const VariantArray& table, int32_t row) const {
        const int32_t match = storedRow(table, row);
        if (!comparable_ || match == 0) return false;
        for (int32_t column = A::CSES; column <= A::Cuota; ++column) {
            const Variant& mine = table.at(column, row);
            const Variant& theirs = stored_.at(column, match);
            if (!mine.isNumeric() || !theirs.isNumeric() || mine.toDouble() != theirs.toDouble()) return false;
        }
        return perProduct_.at(*productOf(table, row)).only();  // this row and its stored line
    }

    // Whether after the merge the declaration's lines are the table's rows one for one: every
    // establishment and product has at most one stored line and one row, and a row that keeps a
    // line by key has that line's establishment and product.
    bool oneLinePerRow(const VariantArray& table) const {
        if (!comparable_) return false;
        for (const auto& [product, lines] : perProduct_)
            if (lines.stored > 1 || lines.sent > 1) return false;
        for (int32_t row = 1; row <= table.ubound(2); ++row)
            if (const int32_t match = storedRow(table, row); match && productOf(table, row) != productOf(stored_, match))
                return false;
        return true;
    }

    // The establishment and product of a row as one number.
    static std::optional<int64_t> productOf(const VariantArray& table, int32_t row) {
        const auto establishment = wholeNumber(table.at(A::CSES, row));
        const auto product = wholeNumber(table.at(A::Producto, row));
        if (!establishment || !product || *product < 0 || *product > 0xffff) return std::nullopt;
        return *establishment * 0x10000 + *product;
    }

private:
    // How many stored lines and rows of the table an establishment and product has.
    struct Lines {
        int stored = 0, sent = 0;
        bool only() const { return stored == 1 && sent == 1; }
    };

    void count(const VariantArray& table, int Lines::*side) {
        for (int32_t row = 1; row <= table.ubound(2); ++row) {
            if (const auto product = productOf(table, row))
                ++(perProduct_[*product].*side);
            else
                comparable_ = false;
        }
    }

    const VariantArray& stored_;
    std::unordered_map<int64_t, int32_t> rowByKey_;
    std::unordered_map<int64_t, Lines> perProduct_;
    bool comparable_ = true;
};

namespace {

// Whether the stored lines are the lines a window loaded. Null on either side stands for no lines.
bool sameLines(const Variant& stored, const cKRT04::StoredLines& lines, const Variant& loaded) {
    if (stored.isNull() || loaded.isNull()) return stored.isNull() && loaded.isNull();
    return loaded.isArray() && lines.areThoseLoaded(loaded.array());
}

// A key as the file's read gives it (an INTEGER column: a 32-bit number when it fits).
Variant keyValue(int64_t key) {
    if (key >= INT32_MIN && key <= INT32_MAX) return static_cast<int32_t>(key);
    return static_cast<double>(key);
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

int32_t cKRT04::merge(const Variant& vBuffer, const Variant& cargadas, const Variant& declaracion, Variant* guardadas) {
    namespace R = KRRechazo::Anexos;
    const VariantArray& table = vBuffer.array();
    const std::optional<StoredDeclaration> declaration = StoredDeclaration::read(datT04_CSDC);
    if (!declaration) return R::DeclaracionBorrada;
    const bool compared = !declaracion.isEmpty();
    if (compared && !declaration->isTheOneLoaded(declaracion)) return R::CambiadoPorOtraCopia;
    const Variant stored = CargarAnexos();
    const VariantArray noLines(0, A::Columnas - 1, 0, 0);
    const StoredLines lines(stored.isNull() ? noLines : stored.array(), table);
    if (!cargadas.isEmpty() && !sameLines(stored, lines, cargadas)) return R::CambiadoPorOtraCopia;

    for (const int32_t row : lines.notKept(table)) {
        datT04_CSES = lines.stored().at(A::CSES, row).toLong();
        datT04_CODPRO(lines.stored().at(A::Producto, row).toByte());
        BorrarProducto();
    }
    std::vector<int64_t> newKeys(static_cast<size_t>(std::max(table.ubound(2), 0)) + 1);  // by row; 0: kept
    std::unordered_set<int32_t> establishments;  // those of the new lines, found in the file
    for (int32_t row = 1; row <= table.ubound(2); ++row) {
        setFromRow(table, row);
        if (lines.storedRow(table, row) == 0) {
            if (!establishments.contains(datT04_CSES)) {
                const std::optional<bool> ours = declaration->owns(datT04_CSES);
                if (!ours) return R::EstablecimientoBorrado;
                if (compared && !*ours) return R::CambiadoPorOtraCopia;
                establishments.insert(datT04_CSES);
            }
            InsertarProducto();
            newKeys[static_cast<size_t>(row)] = KRGeneral::conexion().current().lastInsertKey();
        } else if (!lines.unchanged(table, row)) {
            GuardarProducto();
        }
    }
    if (guardadas) {
        std::optional<Variant> merged = lines.oneLinePerRow(table) ? linesAfter(table, lines, newKeys) : std::nullopt;
        *guardadas = merged ? std::move(*merged) : CargarAnexos();
    }
    return R::Guardado;
}

// Each row of the table in the order CargarAnexos reads the lines (establishment, then product),
// with the values as the file stores them: a kept line's key, declaration, establishment and
// product, a new line's key from its insert. None when a value is one the file would not give
// back as it was sent (not a finite number).
std::optional<Variant> cKRT04::linesAfter(const VariantArray& table, const StoredLines& lines,
                                          const std::vector<int64_t>& newKeys) {
    const int32_t count = table.ubound(2);
    if (count < 1) return Variant::null();
    std::vector<std::pair<int64_t, int32_t>> order;  // establishment and product, row
    order.reserve(static_cast<size_t>(count));
    for (int32_t row = 1; row <= count; ++row) order.emplace_back(*StoredLines::productOf(table, row), row);
    std::sort(order.begin(), order.end());
    VariantArray after(0, A::Columnas, 0, count);
    for (int32_t line = 1; const auto& [product, row] : order) {
        setFromRow(table, row);
        const double values[] = {datT04_SUMEXE, datT04_BASIMP, datT04_TIPIMP, datT04_CUOTA};
        for (int32_t k = 0; k < 4; ++k) {
            if (!std::isfinite(values[k])) return std::nullopt;
            after.at(A::Exentas + k, line) = values[k];
        }
        if (const int32_t kept = lines.storedRow(table, row)) {
            for (int32_t column = A::CSAN; column <= A::Producto; ++column)
                after.at(column, line) = lines.stored().at(column, kept);
        } else {
            after.at(A::CSAN, line) = keyValue(newKeys[static_cast<size_t>(row)]);
            after.at(A::CSDC, line) = datT04_CSDC;
            after.at(A::CSES, line) = datT04_CSES;
            after.at(A::Producto, line) = codpro_;
        }
        ++line;
    }
    return Variant(std::move(after));
}

bool cKRT04::GuardarAnexos(const Variant& vBuffer) { return Fusionar(vBuffer, Variant()) == KRRechazo::Anexos::Guardado; }

int32_t cKRT04::Fusionar(const Variant& vBuffer, const Variant& cargadas, const Variant& declaracion, Variant* guardadas) {
    try {
        return merge(vBuffer, cargadas, declaracion, guardadas);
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
