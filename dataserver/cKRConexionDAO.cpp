#include "cKRConexionDAO.h"

#include "dispatch/Host.h"
#include "dispatch/Text.h"

namespace {
constexpr std::string_view kUserDataFile = "KIRUMOD.MDB";
}

cKRConexionDAO::~cKRConexionDAO() {
    try {
        dispatch::BusyPointer busy;
        userData_.reset();
        reference_.reset();
    } catch (...) {
        // A library that ends must not raise.
    }
}

bool cKRConexionDAO::namesUserData(std::string_view path) {
    if (path.size() < kUserDataFile.size()) return false;
    return dispatch::upperCase(path.substr(path.size() - kUserDataFile.size())) == kUserDataFile;
}

std::unique_ptr<storage::Database>& cKRConexionDAO::slotOf(std::string_view path) {
    return namesUserData(path) ? userData_ : reference_;
}

void cKRConexionDAO::CrearWorkSpace() {
    dispatch::BusyPointer busy;
    // A workspace holds nothing of its own on this engine: each file is its own connection.
    ++workspace_;
}

void cKRConexionDAO::InicializaBD(const std::string& sdbname) {
    Dbname = sdbname;
    CrearWorkSpace();
    AbrirBD(sdbname);
}

void cKRConexionDAO::AbrirBD(const std::string& m_dbname) {
    dispatch::BusyPointer busy;
    auto& slot = slotOf(Dbname);
    slot.reset();  // a file left open by a failed call is closed before it is opened again
    slot = std::make_unique<storage::Database>(m_dbname);
}

void cKRConexionDAO::Cerrar() {
    auto& slot = slotOf(Dbname);
    if (!slot) return;
    slot->closeRecordsets();
    slot.reset();
}

storage::Database& cKRConexionDAO::current() {
    auto& slot = slotOf(Dbname);
    if (!slot)
        throw dispatch::ComError(storage::engineErrorNumber(SQLITE_MISUSE), "SQLite",
                                 "The database is not open: " + Dbname);
    return *slot;
}

int cKRConexionDAO::execute(std::string_view sql, const storage::Params& params, int16_t) {
    dispatch::BusyPointer busy;
    return current().execute(sql, params);
}

storage::RecordsetPtr cKRConexionDAO::openRecordset(std::string_view sql,
                                                    const storage::Params& params, int16_t) {
    dispatch::BusyPointer busy;
    return current().openRecordset(sql, params);
}
