#include "KRGeneral.h"

namespace KRGeneral {

using dispatch::Variant;
using dispatch::VariantArray;

cKRConexionDAO& conexion() {
    static cKRConexionDAO connection;
    return connection;
}

std::string& mdbmod() {
    static std::string path;
    return path;
}

std::string& mdblec() {
    static std::string path;
    return path;
}

Variant RecordsetABuffer(storage::Recordset& rs, int32_t mode) {
    if (rs.recordCount() < 1) return Variant::null();
    rs.moveLast();
    rs.moveFirst();
    const int32_t rows = rs.recordCount();
    const int32_t fields = rs.fieldCount();

    if (mode == kColumnBuffer) {
        VariantArray buffer(0, rows - 1);
        for (int32_t row = 0; !rs.eof(); ++row, rs.moveNext()) buffer.at(row) = rs.field(0);
        return buffer;
    }
    if (mode == kRecordBuffer) {
        VariantArray buffer(0, fields);
        for (int32_t c = 0; c < fields; ++c) buffer.at(c) = rs.field(c);
        return buffer;
    }
    VariantArray buffer(0, fields, 0, rows);
    for (int32_t row = 0; !rs.eof(); rs.moveNext()) {
        ++row;
        for (int32_t c = 0; c < fields; ++c) buffer.at(c, row) = rs.field(c);
    }
    return buffer;
}

OpenFile::OpenFile(const std::string& path) { conexion().InicializaBD(path); }

OpenFile::~OpenFile() {
    try {
        conexion().Cerrar();
    } catch (...) {
        // Closing never hides the member's own result or error.
    }
}

Variant OpenFile::query(std::string_view sql, const storage::Params& params, int32_t mode) {
    auto rs = conexion().openRecordset(sql, params);
    return RecordsetABuffer(*rs, mode);
}

}  // namespace KRGeneral
