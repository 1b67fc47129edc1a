// A data folder and the program's way of calling a store: create the object by ProgID, write
// the user-data path, call one member.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "dispatch/CreateObject.h"
#include "support/Fixtures.h"

namespace storetest {

using dispatch::ComError;
using dispatch::Variant;
using dispatch::VariantArray;

class StoreTest : public testing::Test {
protected:
    testsupport::DataFolder data;

    void SetUp() override { dispatch::setLibraryFolder(testsupport::libraryDir()); }

    // A new object of the class, with the user-data path written.
    dispatch::ObjectPtr store(const std::string& className) {
        return testsupport::store(className, data.mdbmod);
    }
    void sql(const std::string& text) { testsupport::runSql(data.mdbmod, text); }
    std::string value(const std::string& query) { return testsupport::querySingle(data.mdbmod, query); }
};

// The error `f` raises, if any.
inline std::optional<ComError> errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ComError& e) {
        return e;
    }
    return std::nullopt;
}

// A one-dimensional buffer of the given slots, from 0.
inline Variant buffer(std::initializer_list<Variant> slots) {
    VariantArray array(0, static_cast<int32_t>(slots.size()) - 1);
    int32_t i = 0;
    for (const Variant& slot : slots) array.at(i++) = slot;
    return array;
}

}  // namespace storetest
