/*
 * Implements the shared store helpers. The insert and delete helpers run the caller's callbacks
 * inside inOneTransaction, so a check and the write it guards commit together, and any throw rolls
 * both back. The existence checks count rows on the current connection. The refusals raise
 * ComErrors numbered by KRRechazo. number and query pass straight through to the current
 * connection.
 */
#include "KRStore.h"

#include <sqlite3.h>

#include "contract/Rechazos.h"
#include "dispatch/Host.h"

namespace KRStore {

int32_t insertReadingNewKey(const std::function<void()>& insert,
                            const std::function<int32_t()>& readNewKey,
                            const std::function<bool()>& isStored,
                            const std::function<bool()>& parentExists) {
    return inOneTransaction([&] {
        // An empty parentExists skips this check. When the parent is missing, the body returns 0
        // and the empty transaction commits with nothing written.
        if (parentExists && !parentExists()) return int32_t{0};
        // A refusal throws out of the body, so the Transaction's destructor rolls back before
        // insert runs.
        refuseIfAlreadyStored(isStored());
        insert();
        // The key is read before the commit, while the write lock is still held.
        return readNewKey();
    });
}

bool deleteUnlessInUse(const std::function<bool()>& inUse, const std::function<void()>& erase) {
    return inOneTransaction([&] {
        // Returning false still commits, but nothing has been written.
        if (inUse()) return false;
        erase();
        return true;
    });
}

bool hasDeclarant(int32_t csde) {
    return number("SELECT COUNT(*) FROM T01_DECLARANTES WHERE T01_CSDE = ?", {csde}) > 0;
}

bool hasEstablishment(int32_t cses) {
    return number("SELECT COUNT(*) FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = ?", {cses}) > 0;
}

bool hasDeclaration(int32_t csdc) {
    return number("SELECT COUNT(*) FROM T03_DECLARACIONES WHERE T03_CSDC = ?", {csdc}) > 0;
}

void refuseUnlessAsLoaded(bool found, const storage::Params& stored, const storage::Params& loaded) {
    // A missing row is refused first, so an empty `stored` image is never compared.
    if (!found)
        throw dispatch::ComError(KRRechazo::YaNoExiste, "svrKIRU", "The record is no longer in the file");
    if (stored != loaded)
        throw dispatch::ComError(KRRechazo::CambiadoPorOtraCopia, "svrKIRU",
                                 "Another copy of the program changed the record since it was loaded");
}

void refuseIfAlreadyStored(bool stored) {
    if (stored)
        throw dispatch::ComError(KRRechazo::YaGuardado, "svrKIRU",
                                 "A record with the same key values is already in the file");
}

int32_t causaDeUnGuardadoFallido(const dispatch::ComError& error) {
    // Only the primary code is compared. An extended busy code such as SQLITE_BUSY_SNAPSHOT (517;
    // 517 & 0xff = 5) counts as busy too.
    return error.number() == storage::engineErrorNumber(SQLITE_BUSY) ? KRRechazo::Anexos::OtraCopiaOcupada : KRRechazo::Anexos::ErrorAlGuardar;
}

int32_t number(std::string_view query, const storage::Params& params) {
    dispatch::BusyPointer busy;
    return KRGeneral::conexion().current().scalar(query, params).toLong();
}

Variant query(std::string_view sql, const storage::Params& params, int32_t mode) {
    return KRGeneral::query(sql, params, mode);
}

bool isNewKey(const Variant& slot) {
    // Both an unset slot and "" mean "no key yet".
    return slot.isEmpty() || slot == Variant("");
}

}  // namespace KRStore
