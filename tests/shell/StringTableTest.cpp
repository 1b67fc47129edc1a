/*
 * Checks the built-in text table: Spanish texts sit at their plain id and Basque ones at the same
 * id plus 1000, and GeneralKR::Texto adds the current GeneralKR::intIdioma to the id it is given,
 * as the first test shows. The tests also cover leading and trailing blanks kept in texts, the
 * error raised for an absent id, exactly which ids exist, and that an id passed to LoadResString
 * is never shifted by the language.
 */
#include <gtest/gtest.h>

#include <set>

#include "common/GeneralKR.h"
#include "common/StringTable.h"

namespace {

// The Spanish ids without a text: absent from both languages, and the ids only Basque has (153,
// 154, 203, 223). A new text takes one that is free in both languages, and its id comes off this
// list.
const std::set<int> kGaps = {106, 107, 153, 154, 158, 159, 160, 162, 163, 166, 175, 178, 192,
                             195, 196, 197, 198, 199, 200, 201, 203, 223};

TEST(StringTable, TextsInBothLanguagesByOffset) {
    EXPECT_EQ(StringTable::LoadResString(3), "Utilidades");
    EXPECT_EQ(StringTable::LoadResString(1003), "Aukerak");
    // intIdioma is global state shared by all tests, so each test that changes it sets it back to
    // 0 before it ends.
    GeneralKR::intIdioma = 1000;
    EXPECT_EQ(GeneralKR::Texto(4), "Laguntza");
    GeneralKR::intIdioma = 0;
    EXPECT_EQ(GeneralKR::Texto(4), "Ayuda");
}

TEST(StringTable, BlanksAtBothEndsArePartOfTheTexts) {
    for (int id : {95, 97, 98, 99, 123, 1082, 1084, 1123})
        EXPECT_TRUE(StringTable::LoadResString(id).startsWith(' ')) << id;
    for (int id : {57, 98, 122, 133, 140, 1037, 1057, 1099, 1122, 1181, 1184, 1185, 1213})
        EXPECT_TRUE(StringTable::LoadResString(id).endsWith(' ')) << id;
}

TEST(StringTable, AMissingIdIsAnError) {
    // One id of each kind of absence: the lowest gap, a Basque id whose Spanish id 152 exists, 0,
    // one past the last Spanish id 224, and one far beyond both ranges.
    for (int id : {*kGaps.begin(), 152 + 1000, 0, 225, 5000}) {
        EXPECT_FALSE(StringTable::contains(id)) << id;
        try {
            StringTable::LoadResString(id);
            ADD_FAILURE() << "no error for " << id;
        } catch (const dispatch::ComError& e) {
            // The error number is fixed, and the description must name the requested id, so a
            // lookup of 225 mentions "225".
            EXPECT_EQ(e.number(), 326);
            EXPECT_NE(e.description().find(std::to_string(id)), std::string::npos);
        }
    }
}

TEST(StringTable, TheOverwriteQuestionExistsInBothLanguages) {
    EXPECT_FALSE(StringTable::LoadResString(108).isEmpty());
    EXPECT_FALSE(StringTable::LoadResString(1108).isEmpty());
}

TEST(StringTable, EverySpanishIdButTheGapsHasItsText) {
    // Ids 1 through 224 must exist exactly when they are not in kGaps, so a text added at a gap
    // makes this fail until its id leaves the list.
    for (int id = 1; id <= 224; ++id) EXPECT_EQ(StringTable::contains(id), !kGaps.count(id)) << id;
    for (int id : {1153, 1154, 1203, 1223}) EXPECT_TRUE(StringTable::contains(id)) << id;
}

TEST(StringTable, FixedIdsGiveTheSameTextInEitherLanguage) {
    // LoadResString takes the absolute id, so 214 stays Spanish and 1214 Basque whichever
    // intIdioma is set.
    for (int16_t idioma : {int16_t{0}, int16_t{1000}}) {
        GeneralKR::intIdioma = idioma;
        EXPECT_EQ(StringTable::LoadResString(214), "Fallo en la conexión");
        EXPECT_EQ(StringTable::LoadResString(1214), "Konexio akatsa gertatu da");
    }
    GeneralKR::intIdioma = 0;
}

}  // namespace
