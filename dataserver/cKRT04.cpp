#include "cKRT04.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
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
// establishment and product, so it can be left out. Each row's stored line and each line's and
// row's establishment and product are worked out once.
class cKRT04::StoredLines {
public:
    StoredLines(const VariantArray& stored, const VariantArray& table)
        : stored_(stored),
          rowByKey_(rowsByKey(stored)),
          storedProducts_(count(stored, &Lines::stored)),
          sentProducts_(count(table, &Lines::sent)),
          kept_(keptBy(table)) {}

    const VariantArray& stored() const { return stored_; }

    // The stored line that row `row` of the table keeps by its key; 0 when it is a new line.
    int32_t kept(int32_t row) const { return kept_[static_cast<size_t>(row)]; }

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
    std::vector<int32_t> notKept() const {
        std::vector<bool> isKept(storedProducts_.size());
        for (const int32_t match : kept_) isKept[static_cast<size_t>(match)] = true;
        std::vector<int32_t> rows;
        for (int32_t row = 1; row <= stored_.ubound(2); ++row)
            if (!isKept[static_cast<size_t>(row)]) rows.push_back(row);
        return rows;
    }

    bool unchanged(const VariantArray& table, int32_t row) const {
        const int32_t match = kept(row);
        if (!comparable_ || match == 0) return false;
        for (int32_t column = A::CSES; column <= A::Cuota; ++column) {
            const Variant& mine = table.at(column, row);
            const Variant& theirs = stored_.at(column, match);
            if (!mine.isNumeric() || !theirs.isNumeric() || mine.toDouble() != theirs.toDouble()) return false;
        }
        return perProduct_.at(sentProduct(row)).only();  // this row and its stored line
    }

    // Whether after the merge the declaration's lines are the table's rows one for one: every
    // establishment and product has at most one stored line and one row, and a row that keeps a
    // line by key has that line's establishment and product.
    bool oneLinePerRow() const {
        if (!comparable_) return false;
        for (const auto& [product, lines] : perProduct_)
            if (lines.stored > 1 || lines.sent > 1) return false;
        for (size_t row = 1; row < kept_.size(); ++row)
            if (const int32_t match = kept_[row]; match && sentProducts_[row] != storedProducts_[static_cast<size_t>(match)])
                return false;
        return true;
    }

    // Whether the table's rows are the stored lines, each kept by the row in its place.
    bool keepsEveryLineInPlace() const {
        if (kept_.size() != storedProducts_.size()) return false;
        for (size_t row = 1; row < kept_.size(); ++row)
            if (kept_[row] != static_cast<int32_t>(row)) return false;
        return true;
    }

    // The establishment and product of row `row` of the table as one number; only when every
    // row has one (comparable).
    int64_t sentProduct(int32_t row) const { return *sentProducts_[static_cast<size_t>(row)]; }

private:
    // How many stored lines and rows of the table an establishment and product has.
    struct Lines {
        int stored = 0, sent = 0;
        bool only() const { return stored == 1 && sent == 1; }
    };

    // The establishment and product of a row as one number.
    static std::optional<int64_t> productOf(const VariantArray& table, int32_t row) {
        const auto establishment = wholeNumber(table.at(A::CSES, row));
        const auto product = wholeNumber(table.at(A::Producto, row));
        if (!establishment || !product || *product < 0 || *product > 0xffff ||
            std::abs(*establishment) > std::numeric_limits<int32_t>::max())  // keys are 32-bit
            return std::nullopt;
        return *establishment * 0x10000 + *product;
    }

    // The establishment and product of each row, counted on `side`. A table whose rows lack
    // those columns raises at its first row, before anything is made for its rows.
    std::vector<std::optional<int64_t>> count(const VariantArray& table, int Lines::*side) {
        std::vector<std::optional<int64_t>> products(1);  // row 0 holds no line
        for (int32_t row = 1; row <= table.ubound(2); ++row) {
            const std::optional<int64_t>& product = products.emplace_back(productOf(table, row));
            if (product)
                ++(perProduct_[*product].*side);
            else
                comparable_ = false;
        }
        return products;
    }

    // The stored line of a row's key; 0 when none. A table sent back as it was loaded holds its
    // lines in the stored order, so the line of the same row is tried first.
    int32_t storedRow(const VariantArray& table, int32_t row) const {
        if (row <= stored_.ubound(2) && table.at(A::CSAN, row) == stored_.at(A::CSAN, row)) return row;
        const auto key = keyOf(table, row);
        const auto found = key ? rowByKey_.find(*key) : rowByKey_.end();
        return found == rowByKey_.end() ? 0 : found->second;
    }

    std::vector<int32_t> keptBy(const VariantArray& table) const {
        std::vector<int32_t> kept(sentProducts_.size());
        for (int32_t row = 1; row <= table.ubound(2); ++row) kept[static_cast<size_t>(row)] = storedRow(table, row);
        return kept;
    }

    const VariantArray& stored_;
    std::unordered_map<int64_t, int32_t> rowByKey_;
    std::unordered_map<int64_t, Lines> perProduct_;
    bool comparable_ = true;
    std::vector<std::optional<int64_t>> storedProducts_, sentProducts_;  // by row
    std::vector<int32_t> kept_;                                          // by row of the table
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
    Variant stored = CargarAnexos();
    const VariantArray noLines(0, A::Columnas - 1, 0, 0);
    const StoredLines lines(stored.isNull() ? noLines : stored.array(), table);
    if (!cargadas.isEmpty() && !sameLines(stored, lines, cargadas)) return R::CambiadoPorOtraCopia;

    for (const int32_t row : lines.notKept()) {
        datT04_CSES = lines.stored().at(A::CSES, row).toLong();
        datT04_CODPRO(lines.stored().at(A::Producto, row).toByte());
        BorrarProducto();
    }
    std::vector<WrittenLine> written;  // by row, when the lines are to be handed back
    if (guardadas) written.resize(static_cast<size_t>(std::max(table.ubound(2), 0)) + 1);
    std::unordered_set<int32_t> establishments;  // those of the new lines, found in the file
    for (int32_t row = 1; row <= table.ubound(2); ++row) {
        setFromRow(table, row);
        int64_t newKey = 0;
        bool changed = true;
        if (lines.kept(row) == 0) {
            if (!establishments.contains(datT04_CSES)) {
                const std::optional<bool> ours = declaration->owns(datT04_CSES);
                if (!ours) return R::EstablecimientoBorrado;
                if (compared && !*ours) return R::CambiadoPorOtraCopia;
                establishments.insert(datT04_CSES);
            }
            InsertarProducto();
            newKey = KRGeneral::conexion().current().lastInsertKey();
        } else if (lines.unchanged(table, row)) {
            changed = false;
        } else {
            GuardarProducto();
        }
        if (guardadas)
            written[static_cast<size_t>(row)] = {newKey, datT04_CSES, codpro_, changed,
                                                 {datT04_SUMEXE, datT04_BASIMP, datT04_TIPIMP, datT04_CUOTA}};
    }
    if (guardadas) {
        std::optional<Variant> merged;
        if (lines.oneLinePerRow())
            merged = lines.keepsEveryLineInPlace() ? readWith(std::move(stored), written) : linesAfter(lines, written);
        *guardadas = merged ? std::move(*merged) : CargarAnexos();
    }
    return R::Guardado;
}

namespace {

// The values a line was written with, as the file gives them back; none when one is not a
// finite number (the file would not give it back as it was written).
template <class Set>
bool writeValues(const std::array<double, 4>& values, Set set) {
    for (int32_t k = 0; k < 4; ++k) {
        if (!std::isfinite(values[static_cast<size_t>(k)])) return false;
        set(A::Exentas + k, values[static_cast<size_t>(k)]);
    }
    return true;
}

}  // namespace

// The merge kept every stored line in its place: the lines read before it, with the values of
// the lines it changed.
std::optional<Variant> cKRT04::readWith(Variant read, const std::vector<WrittenLine>& written) {
    if (read.isNull()) return read;
    VariantArray& lines = read.array();
    for (int32_t row = 1; row <= lines.ubound(2); ++row) {
        const WrittenLine& line = written[static_cast<size_t>(row)];
        if (line.changed && !writeValues(line.values, [&](int32_t column, double value) { lines.at(column, row) = value; }))
            return std::nullopt;
    }
    return read;
}

// Each row of the table in the order CargarAnexos reads the lines (establishment, then product),
// with the values as the file stores them: a kept line's key, declaration, establishment and
// product, a new line's key from its insert. None when a value is one the file would not give
// back as it was written (not a finite number).
std::optional<Variant> cKRT04::linesAfter(const StoredLines& lines, const std::vector<WrittenLine>& written) const {
    const auto count = static_cast<int32_t>(written.size()) - 1;
    if (count < 1) return Variant::null();
    std::vector<std::pair<int64_t, int32_t>> order;  // establishment and product, row
    order.reserve(static_cast<size_t>(count));
    for (int32_t row = 1; row <= count; ++row) order.emplace_back(lines.sentProduct(row), row);
    std::sort(order.begin(), order.end());
    VariantArray after(0, A::Columnas, 0, count);
    for (int32_t line = 1; const auto& [product, row] : order) {
        const WrittenLine& values = written[static_cast<size_t>(row)];
        if (!writeValues(values.values, [&](int32_t column, double value) { after.at(column, line) = value; }))
            return std::nullopt;
        if (const int32_t kept = lines.kept(row)) {
            for (int32_t column = A::CSAN; column <= A::Producto; ++column)
                after.at(column, line) = lines.stored().at(column, kept);
        } else {
            after.at(A::CSAN, line) = keyValue(values.newKey);
            after.at(A::CSDC, line) = datT04_CSDC;
            after.at(A::CSES, line) = values.establishment;
            after.at(A::Producto, line) = values.product;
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
