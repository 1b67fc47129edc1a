#include "KRStore.h"

#include "dispatch/Host.h"

namespace KRStore {

int32_t insertReadingNewKey(const std::function<void()>& insert,
                            const std::function<int32_t()>& readNewKey) {
    return inOneTransaction([&] {
        insert();
        return readNewKey();
    });
}

int32_t number(std::string_view query, const storage::Params& params) {
    dispatch::BusyPointer busy;
    return KRGeneral::conexion().current().scalar(query, params).toLong();
}

Variant query(std::string_view sql, const storage::Params& params, int32_t mode) {
    return KRGeneral::query(sql, params, mode);
}

bool isNewKey(const Variant& slot) {
    return slot.isEmpty() || slot == Variant("");
}

}  // namespace KRStore
