#include "KRGeneral.h"

#include <algorithm>

#include "dispatch/Host.h"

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

namespace {

// Makes room in `buffer` for index `upper` of its last dimension. The room doubles each time, so
// a buffer filled row after row moves each value only a few times in all.
void makeRoom(VariantArray& buffer, int32_t upper) {
    if (upper > buffer.ubound(buffer.dimensions())) buffer.redimPreserve(std::max(upper * 2, 64));
}

// Fills one of the result shapes from `rows`, which stands on the first of one or more rows:
// `rows.value(c)` is column c of the current row and `rows.next()` steps to the next row (false
// past the last one).
template <class Rows>
Variant fill(Rows& rows, int32_t mode) {
    const int32_t fields = rows.columnCount();
    if (mode == kRecordBuffer) {
        VariantArray buffer(0, fields);
        for (int32_t c = 0; c < fields; ++c) buffer.at(c) = rows.value(c);
        return buffer;
    }
    int32_t row = 0;
    if (mode == kColumnBuffer) {
        VariantArray buffer(0, -1);
        for (; row == 0 || rows.next(); ++row) {
            makeRoom(buffer, row);
            buffer.at(row) = rows.value(0);
        }
        buffer.redimPreserve(row - 1);
        return buffer;
    }
    VariantArray buffer(0, fields, 0, 0);
    for (; row == 0 || rows.next();) {
        makeRoom(buffer, ++row);
        for (int32_t c = 0; c < fields; ++c) buffer.at(c, row) = rows.value(c);
    }
    buffer.redimPreserve(row);
    return buffer;
}

// A cursor read as rows for fill(): the cursor moves, its values are copied.
class CursorRows {
public:
    explicit CursorRows(storage::Recordset& rs) : rs_(rs) {}
    int32_t columnCount() const { return rs_.fieldCount(); }
    const Variant& value(int c) const { return rs_.field(c); }
    bool next() {
        rs_.moveNext();
        return !rs_.eof();
    }

private:
    storage::Recordset& rs_;
};

}  // namespace

Variant RecordsetABuffer(storage::Recordset& rs, int32_t mode) {
    if (rs.recordCount() < 1) return Variant::null();
    rs.moveLast();
    rs.moveFirst();
    CursorRows rows(rs);
    return fill(rows, mode);
}

Variant query(std::string_view sql, const storage::Params& params, int32_t mode) {
    dispatch::BusyPointer busy;
    storage::Rows rows(conexion().current(), sql, params);
    if (!rows.next()) return Variant::null();
    return fill(rows, mode);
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
    return KRGeneral::query(sql, params, mode);
}

}  // namespace KRGeneral
