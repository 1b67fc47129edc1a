// The data server's one connection: opens the user-data or the reference-data file on request,
// runs statements and queries on the current file, and closes it.
//
// Which file a path names: the user-data file when its last 11 characters, upper-cased, are
// "KIRUMOD.MDB"; any other path names the reference-data file. The test is always made on
// `Dbname`, so the current file is the one whose path was last given to InicializaBD.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Storage.h"

class cKRConexionDAO {
public:
    cKRConexionDAO() = default;
    ~cKRConexionDAO();  // closes both files; nothing it meets on the way is raised
    cKRConexionDAO(const cKRConexionDAO&) = delete;
    cKRConexionDAO& operator=(const cKRConexionDAO&) = delete;

    std::string Dbname;

    // Starts a new workspace; it replaces the previous one.
    void CrearWorkSpace();
    // Dbname = path, a new workspace, then AbrirBD(path).
    void InicializaBD(const std::string& sdbname);
    // Opens the file shared and read-write into the slot that Dbname names.
    void AbrirBD(const std::string& m_dbname);
    // On the current file: closes every cursor still open on it, then the file.
    void Cerrar();
    // Runs one statement that changes data on the current file; `i` (engine options) is unused.
    int execute(std::string_view sql, const storage::Params& params = {}, int16_t i = 0);
    // Opens a query on the current file as a navigable cursor; `Tipo` is unused.
    storage::RecordsetPtr openRecordset(std::string_view sql, const storage::Params& params = {},
                                        int16_t Tipo = 4);

    // The current file, open; raises when it is not open.
    storage::Database& current();

    // True when `path` names the user-data file.
    static bool namesUserData(std::string_view path);

    int workspaceNumber() const { return workspace_; }

private:
    std::unique_ptr<storage::Database>& slotOf(std::string_view path);

    std::unique_ptr<storage::Database> userData_;
    std::unique_ptr<storage::Database> reference_;
    int workspace_ = 0;
};
