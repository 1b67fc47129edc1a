// Row image and statements of the annex lines table (T04_ANEXOS), run on the connection's current
// file, which the calling service member has opened: among them the merge of a declaration's
// whole annex table into its stored lines.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "Storage.h"

class cKRT04 {
public:
    // The product code is set and read as a 32-bit number and kept as a byte: a value outside
    // 0 to 255 raises 6.
    int32_t datT04_CODPRO() const { return codpro_; }
    void datT04_CODPRO(int32_t code) { codpro_ = dispatch::Variant(code).toByte(); }
    int32_t datT04_CSDC = 0;
    int32_t datT04_CSES = 0;
    int32_t datT04_CSAN = 0;
    double datT04_SUMEXE = 0;
    double datT04_BASIMP = 0;
    double datT04_TIPIMP = 0;
    double datT04_CUOTA = 0;

    // The image's declaration's lines by establishment and product, as an annex table (Null
    // when it has none).
    dispatch::Variant CargarAnexos();
    // Inserts a line with the image's declaration, establishment, product and values.
    bool InsertarProducto();
    // Sets the values of every line of the image's declaration, establishment and product.
    bool GuardarProducto();
    // Deletes every line of the image's declaration, establishment and product.
    bool BorrarProducto();
    // Sets the rate of each product's lines of the image's declaration to element k - 1 of
    // `vBuffer` (a fraction) in millionths.
    void ActualizarTiposAnexos(const dispatch::Variant& vBuffer);
    // Merges an annex table into the image's declaration's lines: stored lines whose key the
    // table lacks are deleted, rows with a stored key update their lines, rows without one are
    // inserted. False when anything fails, or when the declaration or a new line's establishment
    // is not in the file; the caller undoes what ran.
    bool GuardarAnexos(const dispatch::Variant& vBuffer);
    // The same merge, refused unless the stored lines are still `cargadas`, the lines the
    // window loaded (Null: none), and the declaration is still `declaracion`'s declarant, year
    // and quarter (KRBuffer::AnexoDeLaDeclaracion), a new line's establishment one of that
    // declarant's; either Empty skips its comparison. The answer is one of KRRechazo::Anexos
    // (Guardado when merged); the caller undoes what ran on any other. With `guardadas`, it
    // receives the declaration's lines as the merge left them, as CargarAnexos would read them.
    int32_t Fusionar(const dispatch::Variant& vBuffer, const dispatch::Variant& cargadas,
                     const dispatch::Variant& declaracion = dispatch::Variant(), dispatch::Variant* guardadas = nullptr);
    // Deletes every line of the image's declaration.
    bool BorrarAnexos();
    // True when no line of any declaration names the image's establishment.
    bool EstablecimientosSinAnexos();

    class StoredLines;  // the declaration's stored lines as one save meets them (cKRT04.cpp)

private:
    // Sets the image's establishment, product and values from the columns KRBuffer::Anexo::CSES
    // to Cuota of `row` of an annex table.
    void setFromRow(const dispatch::VariantArray& table, int32_t row);
    // Refused as soon as the declaration, or the establishment of a line to insert, is not in
    // the file: a new line goes only under rows that are there; and before anything is written
    // when the declaration or the stored lines are not the loaded ones. Lines already stored are
    // updated whatever became of their establishment.
    int32_t merge(const dispatch::Variant& vBuffer, const dispatch::Variant& cargadas,
                  const dispatch::Variant& declaracion, dispatch::Variant* guardadas);

    // What the merge wrote for one row of the table: the key its insert received (0 for a kept
    // line), its establishment, product and values.
    struct WrittenLine {
        int64_t newKey = 0;
        int32_t establishment = 0;
        uint8_t product = 0;
        bool changed = true;             // inserted or updated
        std::array<double, 4> values{};  // exempt supplies, base, rate, amount
    };
    // The lines the merge left, from what it wrote, without reading them again; none when that
    // cannot be done exactly.
    std::optional<dispatch::Variant> linesAfter(const StoredLines& lines, const std::vector<WrittenLine>& written) const;
    // The same when every stored line stayed in its place: `read`, the lines read before the
    // merge, with the values of the lines it changed.
    static std::optional<dispatch::Variant> readWith(dispatch::Variant read, const std::vector<WrittenLine>& written);

    uint8_t codpro_ = 0;
};
