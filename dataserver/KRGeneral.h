// The data server's module: the per-library globals (the one connection and the two file paths)
// and the shapes in which query results travel.
#pragma once

#include <string>

#include "Storage.h"
#include "cKRConexionDAO.h"

namespace KRGeneral {

// The connection, created on first use and kept until the library ends.
cKRConexionDAO& conexion();
// The user-data and reference-data paths written through any class's mdbmod and mdblec.
std::string& mdbmod();
std::string& mdblec();

// Result shapes of RecordsetABuffer.
inline constexpr int32_t kRecordBuffer = 0;  // one row: slots 0..F, slot F empty
inline constexpr int32_t kColumnBuffer = 1;  // first column of each row: slots 0..n-1
inline constexpr int32_t kTableBuffer = 2;   // (column, row): (0..F, 0..n), row 0 and column F empty

// Turns a query result into one of the shapes above; Null when there are no rows. The cursor
// stands past its last row on return.
dispatch::Variant RecordsetABuffer(storage::Recordset& rs, int32_t mode);

// Runs a query on the current file and returns its result in one of the shapes above, its rows
// read straight into the buffer.
dispatch::Variant query(std::string_view sql, const storage::Params& params, int32_t mode);

// One member's use of a file: opens it on the connection (InicializaBD) and closes it (Cerrar)
// when the member ends, whether it returns or raises.
class OpenFile {
public:
    explicit OpenFile(const std::string& path);
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    cKRConexionDAO* operator->() { return &conexion(); }
    storage::Database& database() { return conexion().current(); }

    // Runs a query and returns its result in one of the shapes above.
    dispatch::Variant query(std::string_view sql, const storage::Params& params, int32_t mode);
};

}  // namespace KRGeneral
