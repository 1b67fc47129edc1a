// Helpers the stores of the user-data file share: the member's open file with its error context,
// queries into result buffers, counts, new keys, and sequences of statements that must take
// effect together or not at all.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "KRGeneral.h"
#include "dispatch/ComError.h"

namespace KRStore {

using dispatch::Variant;

// Runs `body` with the user-data file open for one member; the file is closed when the body
// ends, whether it returns or raises.
template <class F>
auto onUserData(F&& body) {
    KRGeneral::OpenFile file(KRGeneral::mdbmod());
    return body();
}

// The same, for a member that traps its errors: `context` goes before the description of any
// error, the file's own included.
template <class F>
auto onUserData(const std::string& context, F&& body) {
    return dispatch::withErrorContext(context, [&] { return onUserData(body); });
}

// Runs `body` in one write transaction on the current file: its statements take effect together
// when it returns, and none of them when it raises.
template <class F>
auto inOneTransaction(F&& body) {
    storage::Transaction transaction(KRGeneral::conexion().current());
    if constexpr (std::is_void_v<decltype(body())>) {
        body();
        transaction.commit();
    } else {
        auto result = body();
        transaction.commit();
        return result;
    }
}

// Inserts a row and reads its new key in one write transaction, so that no other copy of the
// program can insert between the two and hand either copy the other's key. A row that belongs
// to another (a declaration to its declarant) is inserted only when `parentExists`, asked inside
// the same transaction, answers true; otherwise nothing is written and the answer is 0 (False),
// a key no row has. `isStored`, the question the program asked before the save (a declarant
// with the NIF, ...), is asked again inside the transaction: when another copy of the program
// stored such a row since, nothing is written and refuseIfAlreadyStored raises its refusal.
int32_t insertReadingNewKey(const std::function<void()>& insert,
                            const std::function<int32_t()>& readNewKey,
                            const std::function<bool()>& isStored,
                            const std::function<bool()>& parentExists = {});

// Deletes a row in one write transaction, only when `inUse`, asked inside the same transaction,
// answers false: another copy of the program may have stored a row that belongs to it (an annex
// line of an establishment, a declaration of a declarant) since the program asked the user. True
// when `erase` ran; false, and nothing written, when the row is in use.
bool deleteUnlessInUse(const std::function<bool()>& inUse, const std::function<void()>& erase);

// Whether the row that a save writes under is still in the file: another copy of the program
// may have deleted it since the window was filled. Saves ask inside their write transaction,
// so that no other copy can delete it between the answer and the save.
bool hasDeclarant(int32_t csde);
bool hasEstablishment(int32_t cses);
bool hasDeclaration(int32_t csdc);

// Raises the refusal of a save whose window loaded a record another copy of the program has since
// deleted (`found` false) or changed (`stored` is not `loaded`, the row images' non-key values).
void refuseUnlessAsLoaded(bool found, const storage::Params& stored, const storage::Params& loaded);

// Reads the row of `stored`'s key into it and raises the refusal of refuseUnlessAsLoaded unless it
// is the row image `loaded`, the record as the window loaded it.
template <class Row>
void checkStillAsLoaded(Row& stored, const Row& loaded) {
    const bool found = stored.Seleccionar();
    refuseUnlessAsLoaded(found, stored.nonKeyValues(), loaded.nonKeyValues());
}

// Raises KRRechazo::YaGuardado when `stored`: another copy of the program stored a record with the
// key values of the one being saved (a declarant's NIF, an establishment's CIM, ...) after the
// program asked.
void refuseIfAlreadyStored(bool stored);

// The cause (KRRechazo::Anexos) of a save that an error stopped: another copy that kept the file
// past the wait, or any other error.
int32_t causaDeUnGuardadoFallido(const dispatch::ComError& error);

// The first value of a query on the current file as a 32-bit integer: a count, or the highest
// key of a table (Null, from an empty table, raises 94).
int32_t number(std::string_view query, const storage::Params& params = {});

// A query on the current file, in one of the result shapes of KRGeneral.
Variant query(std::string_view sql, const storage::Params& params, int32_t mode);

// True when a key slot of a buffer asks for a new row: it holds no value or an empty text.
bool isNewKey(const Variant& slot);

}  // namespace KRStore
