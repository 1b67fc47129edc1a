/*
 * Checks the text helpers: upperCase on UTF-8 with accented letters and Ñ, trim of spaces, and an
 * alphabetical comparison and sort key that ignore accents and case and put Ñ after N. The UTF-16
 * comparison and the key built by appendAlphabeticalKey must agree on order, so that comparing
 * keys byte by byte gives the same result as compareAlphabetically.
 */
#include "dispatch/Text.h"

#include <gtest/gtest.h>

TEST(Text, UpperCaseHandlesSpanishAndBasqueLetters) {
    EXPECT_EQ(dispatch::upperCase("iñarraga"), "IÑARRAGA");
    EXPECT_EQ(dispatch::upperCase("ánzelai, çarraga, güeñalde, añibarren"), "ÁNZELAI, ÇARRAGA, GÜEÑALDE, AÑIBARREN");
    // º has no upper-case form and is kept as it is.
    EXPECT_EQ(dispatch::upperCase("Calle 5º"), "CALLE 5º");
    EXPECT_EQ(dispatch::upperCase(""), "");
}

TEST(Text, UpperCaseKeepsBytesThatAreNotUtf8) {
    // A byte that starts no valid UTF-8 sequence is copied unchanged, while the letters around it
    // are still raised.
    EXPECT_EQ(dispatch::upperCase(std::string("a\xff" "b")), std::string("A\xff" "B"));
}

TEST(Text, TrimRemovesSpacesAtBothEndsOnly) {
    EXPECT_EQ(dispatch::trim("  C  "), "C");
    EXPECT_EQ(dispatch::trim("   "), "");
    EXPECT_EQ(dispatch::trim(" a b "), "a b");
}

TEST(Text, AlphabeticalOrderIgnoresAccentsAndCaseAndPutsEnyeAfterN) {
    // Each entry must sort below the next. "A Ardeka" before "Ánzelai" shows that a space sorts
    // before a letter, and "nz" before "Ñandú" shows that Ñ comes after every word in N.
    const char* ordered[] = {"A Ardeka", "Ánzelai", "arriagoiti", "Áurkia", "Cábaleta", "Cadorri",
                             "nz", "Ñandú", "ñu", "Olazubieta", "Zuhaitzeta"};
    for (size_t i = 1; i < std::size(ordered); ++i)
        EXPECT_LT(dispatch::compareAlphabetically(ordered[i - 1], ordered[i]), 0)
            << ordered[i - 1] << " / " << ordered[i];
    // The same order for texts in UTF-16, as the lists hold them.
    const std::u16string_view ordered16[] = {u"A Ardeka", u"Ánzelai", u"arriagoiti", u"Áurkia", u"Cábaleta",
                                             u"Cadorri", u"nz", u"Ñandú", u"ñu", u"Olazubieta", u"Zuhaitzeta"};
    const auto key = [](std::u16string_view text) {
        std::string bytes;
        dispatch::appendAlphabeticalKey(bytes, text);
        return bytes;
    };
    for (size_t i = 1; i < std::size(ordered16); ++i) {
        EXPECT_LT(dispatch::compareAlphabetically(ordered16[i - 1], ordered16[i]), 0) << ordered[i];
        EXPECT_LT(key(ordered16[i - 1]), key(ordered16[i])) << ordered[i];  // and their keys
    }
    // Keys still separate texts that differ only in accent or case: the plain letter comes before
    // the accented one, upper case before lower, and a text before the same text with a trailing
    // space.
    EXPECT_LT(key(u"Haitzalde"), key(u"Háitzalde"));
    EXPECT_LT(key(u"N"), key(u"n"));
    EXPECT_LT(key(u"n"), key(u"n "));
    EXPECT_LT(key(u"nz"), key(u"ñ"));
    EXPECT_LT(key(u"ñz"), key(u"o"));
    EXPECT_EQ(dispatch::compareAlphabetically("Urbeltz", "Urbeltz"), 0);
    // Equal but for accent or case: still a total order, by bytes.
    EXPECT_NE(dispatch::compareAlphabetically("Haitzalde", "Háitzalde"), 0);
    // Swapping the arguments flips the sign, so the byte tie-break keeps the order antisymmetric.
    EXPECT_EQ(dispatch::compareAlphabetically("Haitzalde", "Háitzalde"), -dispatch::compareAlphabetically("Háitzalde", "Haitzalde"));
}
