#include "dispatch/Text.h"

#include <gtest/gtest.h>

TEST(Text, UpperCaseHandlesSpanishAndBasqueLetters) {
    EXPECT_EQ(dispatch::upperCase("iñarraga"), "IÑARRAGA");
    EXPECT_EQ(dispatch::upperCase("álava, cádiz, açores, güeñes"), "ÁLAVA, CÁDIZ, AÇORES, GÜEÑES");
    EXPECT_EQ(dispatch::upperCase("Calle 5º"), "CALLE 5º");
    EXPECT_EQ(dispatch::upperCase(""), "");
}

TEST(Text, UpperCaseKeepsBytesThatAreNotUtf8) {
    EXPECT_EQ(dispatch::upperCase(std::string("a\xff" "b")), std::string("A\xff" "B"));
}

TEST(Text, TrimRemovesSpacesAtBothEndsOnly) {
    EXPECT_EQ(dispatch::trim("  C  "), "C");
    EXPECT_EQ(dispatch::trim("   "), "");
    EXPECT_EQ(dispatch::trim(" a b "), "a b");
}
