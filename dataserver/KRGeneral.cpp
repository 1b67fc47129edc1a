#include "KRGeneral.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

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

using dispatch::VarType;

// Values kept one after the other in a few bytes each: their type, then their number or text.
// The rows of a result are kept here while they are read, since their number is known only at
// the end; the buffer is then made once at its final size and each value built once in it. The
// bytes go in blocks of a fixed size, never moved nor grown: a result that grew in one piece, or
// rows kept as Variants first, would take twice the buffer's size at once, and the memory the
// library then hands back to the system would have to be taken again on the next call.
class ValueTape {
public:
    void push(const Variant& value) {
        switch (const VarType type = value.type()) {
            case VarType::Empty:
            case VarType::Null: keep(type); break;
            case VarType::Byte: keep(type, bytesOf(*value.getIf<uint8_t>())); break;
            case VarType::Integer: keep(type, bytesOf(*value.getIf<int16_t>())); break;
            case VarType::Long: keep(type, bytesOf(*value.getIf<int32_t>())); break;
            case VarType::Double: keep(type, bytesOf(*value.getIf<double>())); break;
            case VarType::Boolean: keep(type, bytesOf(*value.getIf<bool>())); break;
            case VarType::String: pushText(*value.getIf<std::string>()); break;
            case VarType::Array: throw dispatch::runtimeError(dispatch::err::TypeMismatch);
        }
    }

    void pushText(std::string_view text) { keep(VarType::String, bytesOf(text.size()), text); }

    // The values in the order they were kept.
    Variant pop() {
        if (read_ == blocks_[block_].size()) {  // the next value starts the next block
            ++block_;
            read_ = 0;
        }
        switch (get<VarType>()) {
            case VarType::Empty: return {};
            case VarType::Null: return Variant::null();
            case VarType::Byte: return get<uint8_t>();
            case VarType::Integer: return get<int16_t>();
            case VarType::Long: return get<int32_t>();
            case VarType::Double: return get<double>();
            case VarType::Boolean: return get<bool>();
            default: {
                const auto size = get<size_t>();
                read_ += size;
                return std::string(blocks_[block_], read_ - size, size);
            }
        }
    }

private:
    static constexpr size_t kBlock = 64 * 1024;

    // Keeps a value's type, then the bytes of its number and its text when it has them, all in
    // the last block.
    void keep(VarType type, std::string_view number = {}, std::string_view text = {}) {
        const size_t size = 1 + number.size() + text.size();
        if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < size) {
            blocks_.emplace_back();
            blocks_.back().reserve(std::max(kBlock, size));
        }
        std::string& block = blocks_.back();
        block.push_back(static_cast<char>(type));
        block.append(number);
        block.append(text);
    }

    template <class T>
    static std::string_view bytesOf(const T& value) {
        return {reinterpret_cast<const char*>(&value), sizeof value};
    }

    template <class T>
    T get() {
        T value;
        std::memcpy(&value, blocks_[block_].data() + read_, sizeof value);
        read_ += sizeof value;
        return value;
    }

    std::vector<std::string> blocks_;
    size_t block_ = 0;
    size_t read_ = 0;
};

// Fills one of the result shapes from `rows`, which stands on the first of one or more rows:
// `rows.value(c)` is column c of the current row, `rows.text(c)` the same value in place when it
// is text, and `rows.next()` steps to the next row (false past the last one).
template <class Rows>
Variant fill(Rows& rows, int32_t mode) {
    const int32_t fields = rows.columnCount();
    if (mode == kRecordBuffer) {
        VariantArray buffer(0, fields);
        for (int32_t c = 0; c < fields; ++c) buffer.at(c) = rows.value(c);
        return buffer;
    }
    const int32_t columns = mode == kColumnBuffer ? 1 : fields;
    ValueTape tape;
    int32_t count = 0;
    do {
        for (int32_t c = 0; c < columns; ++c) {
            if (const std::optional<std::string_view> text = rows.text(c))
                tape.pushText(*text);  // kept straight from where the row holds it
            else
                tape.push(rows.value(c));
        }
        ++count;
    } while (rows.next());
    if (mode == kColumnBuffer) {
        VariantArray buffer(0, count - 1);
        for (int32_t row = 0; row < count; ++row) buffer.at(row) = tape.pop();
        return buffer;
    }
    VariantArray buffer(0, fields, 0, count);
    for (int32_t row = 1; row <= count; ++row)
        for (int32_t c = 0; c < fields; ++c) buffer.at(c, row) = tape.pop();
    return buffer;
}

// A cursor read as rows for fill(): the cursor moves, its values are copied.
class CursorRows {
public:
    explicit CursorRows(storage::Recordset& rs) : rs_(rs) {}
    int32_t columnCount() const { return rs_.fieldCount(); }
    const Variant& value(int c) const { return rs_.field(c); }
    std::optional<std::string_view> text(int c) const {
        if (const auto* text = rs_.field(c).getIf<std::string>()) return *text;
        return std::nullopt;
    }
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
