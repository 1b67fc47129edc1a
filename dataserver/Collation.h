// The alphabetical order of names ("ES": accents and letter case ignored, "ñ" after "n"), which
// the reference file's name columns declare. Every connection that sorts those columns, or that
// creates the tables, registers it first.
#pragma once

#include <sqlite3.h>

#include <string_view>

#include "dispatch/Text.h"

namespace storage {

inline int compareNames(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return dispatch::compareAlphabetically(
        std::string_view(static_cast<const char*>(a), static_cast<size_t>(lengthA)),
        std::string_view(static_cast<const char*>(b), static_cast<size_t>(lengthB)));
}

inline int registerAlphabeticalCollation(sqlite3* db) {
    return sqlite3_create_collation_v2(db, dispatch::kAlphabeticalCollation, SQLITE_UTF8, nullptr,
                                       compareNames, nullptr);
}

}  // namespace storage
