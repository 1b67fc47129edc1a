/*
 * Pins down how Variant converts between its types: to Integer, Byte and Long with half-to-even
 * rounding and range checks, and to Double, Boolean and String. A failed conversion raises
 * ComError with TypeMismatch, Overflow or InvalidUseOfNull. Numbers written as text are read and
 * written with a point under each locale in kUserLocales, which CLibraryLocale applies for the
 * length of one test. VariantArray is checked with one and two dimensions, any lower bounds,
 * redimPreserve and element counts too large to allocate. The file also checks how ComError adds
 * context to its description.
 */
#include "dispatch/Variant.h"

#include <gtest/gtest.h>

#include "support/CLibraryLocale.h"
#include "support/Fixtures.h"

#include <functional>
#include <iterator>
#include <limits>

using dispatch::ComError;
using dispatch::Variant;
using dispatch::VariantArray;
using dispatch::VarType;
namespace err = dispatch::err;

namespace {


// One toInteger case: when error is nonzero, the conversion must raise that number and expected is
// ignored.
struct IntegerCase {
    Variant input;
    int32_t expected;  // meaningful when error == 0
    int32_t error;
};

class ToInteger : public testing::TestWithParam<IntegerCase> {};

// errorNumberOf runs the lambda and returns the ComError number it raises; the converted value is
// discarded because only the error counts.
TEST_P(ToInteger, ConvertsOrRaisesTheClassicError) {
    const IntegerCase& c = GetParam();
    if (c.error != 0) {
        EXPECT_EQ(testsupport::errorNumberOf([&] { (void)c.input.toInteger(); }), c.error);
    } else {
        EXPECT_EQ(c.input.toInteger(), c.expected);
    }
}

// Rounding examples: 2.5000001 is just above the half and gives 3. The range ends at 32767:
// 32767.4 rounds into it, but 32767.5 rounds to the even 32768 and overflows, as the Long 40000
// does. Text must hold a decimal number once blanks are trimmed, so hex, "inf", trailing letters
// and the empty string are mismatches. True converts to -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToInteger,
    testing::Values(IntegerCase{Variant(" 42 "), 42, 0},       // blanks around numeric text
                    IntegerCase{Variant("-7"), -7, 0},
                    IntegerCase{Variant(2.5), 2, 0},           // half to even
                    IntegerCase{Variant(3.5), 4, 0},
                    IntegerCase{Variant(-2.5), -2, 0},
                    IntegerCase{Variant(2.5000001), 3, 0},
                    IntegerCase{Variant("1.5"), 2, 0},
                    IntegerCase{Variant(true), -1, 0},
                    IntegerCase{Variant(), 0, 0},              // Empty is 0
                    IntegerCase{Variant(32767.4), 32767, 0},
                    IntegerCase{Variant(32767.5), 0, err::Overflow},
                    IntegerCase{Variant(int32_t{40000}), 0, err::Overflow},
                    IntegerCase{Variant("abc"), 0, err::TypeMismatch},
                    IntegerCase{Variant(""), 0, err::TypeMismatch},
                    IntegerCase{Variant("12abc"), 0, err::TypeMismatch},
                    IntegerCase{Variant("0x10"), 0, err::TypeMismatch},
                    IntegerCase{Variant("inf"), 0, err::TypeMismatch},
                    IntegerCase{Variant::null(), 0, err::InvalidUseOfNull},
                    IntegerCase{Variant(VariantArray(0, 1)), 0, err::TypeMismatch}));

// Rounding comes before the range check: -0.5 rounds to 0, which is in range, while -0.6 rounds to
// -1 and overflows.
TEST(Variant, ByteRangeIsZeroTo255) {
    EXPECT_EQ(Variant(int32_t{255}).toByte(), 255);
    EXPECT_EQ(Variant(" 0 ").toByte(), 0);
    EXPECT_EQ(testsupport::errorNumberOf([] { (void)Variant(int32_t{256}).toByte(); }), err::Overflow);
    EXPECT_EQ(testsupport::errorNumberOf([] { (void)Variant(int32_t{-1}).toByte(); }), err::Overflow);
    EXPECT_EQ(testsupport::errorNumberOf([] { (void)Variant(-0.6).toByte(); }), err::Overflow);
    EXPECT_EQ(Variant(-0.5).toByte(), 0);  // rounds to 0 first
}

// The range is that of int32_t. 2147483647.5 rounds to the even 2147483648 and overflows, and text
// accepts an exponent written with an upper-case E.
TEST(Variant, LongRangeAndRounding) {
    EXPECT_EQ(Variant(2147483647.0).toLong(), 2147483647);
    EXPECT_EQ(testsupport::errorNumberOf([] { (void)Variant(2147483647.5).toLong(); }), err::Overflow);
    EXPECT_EQ(Variant("-2147483648").toLong(), -2147483648);
    EXPECT_EQ(Variant(1e3).toLong(), 1000);
    EXPECT_EQ(Variant("1E3").toLong(), 1000);
}

TEST(Variant, StringsOfEachType) {
    EXPECT_EQ(Variant().toString(), "");
    EXPECT_EQ(Variant(uint8_t{7}).toString(), "7");
    EXPECT_EQ(Variant(int16_t{-12}).toString(), "-12");
    EXPECT_EQ(Variant(int32_t{20042}).toString(), "20042");
    EXPECT_EQ(Variant(2.5).toString(), "2.5");
    EXPECT_EQ(Variant(0.1 + 0.2).toString(), "0.3");  // 15 significant digits
    EXPECT_EQ(Variant(100.0).toString(), "100");
    // Large values are written with an exponent as E+ followed by at least two digits, as
    // "-1.5E-07" below also shows.
    EXPECT_EQ(Variant(1e20).toString(), "1E+20");
    EXPECT_EQ(Variant(true).toString(), "True");
    EXPECT_EQ(Variant("texto ñ").toString(), "texto ñ");
    // Null has no string form, while Empty gives "".
    EXPECT_EQ(testsupport::errorNumberOf([] { (void)Variant::null().toString(); }), err::InvalidUseOfNull);
}

// Numbers as text are read and written with "." whatever the C library's locale: the program
// adopts the user's (a decimal comma on a Spanish or Basque desk) at start-up.
class NumbersAsText : public testing::TestWithParam<const char*> {};

// CLibraryLocale switches the C library's locale for this scope only. taken() is false when the
// system lacks that locale, and the case then fails rather than run under the default locale.
TEST_P(NumbersAsText, UseThePointWhateverTheLocale) {
    const testsupport::CLibraryLocale locale(GetParam());
    ASSERT_TRUE(locale.taken()) << GetParam() << " is not installed";
    struct Read {
        const char* text;
        bool number;
        double value;  // meaningful when number
    };
    // parseNumber accepts a sign, a leading or trailing point and an exponent, and it reads an
    // underflowing "1E-400" as 0. It rejects a decimal comma, a thousands separator, an
    // overflowing exponent and "nan". value starts at -1, so a successful read has to write it.
    for (const Read& c : {Read{"2.5", true, 2.5}, Read{" -0.5 ", true, -0.5}, Read{"+4.25e1", true, 42.5},
                          Read{".5", true, 0.5}, Read{"5.", true, 5.0}, Read{"1E-400", true, 0.0},
                          Read{"2,5", false, 0.0}, Read{"1,234.5", false, 0.0}, Read{"1e400", false, 0.0},
                          Read{"nan", false, 0.0}}) {
        double value = -1.0;
        EXPECT_EQ(dispatch::parseNumber(c.text, value), c.number) << c.text;
        if (c.number) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    struct Written {
        double value;
        const char* text;
    };
    for (const Written& c : {Written{2.5, "2.5"}, Written{-0.5, "-0.5"}, Written{0.1 + 0.2, "0.3"},
                             Written{1234567.125, "1234567.125"}, Written{1e20, "1E+20"},
                             Written{-1.5e-7, "-1.5E-07"}}) {
        EXPECT_EQ(dispatch::formatDouble(c.value), c.text);
        EXPECT_EQ(Variant(c.value).toString(), c.text);
        // Written text reads back (the classic string of a Double keeps 15 digits).
        EXPECT_DOUBLE_EQ(Variant(Variant(c.value).toString()).toDouble(), c.value) << c.text;
    }
    // Under a decimal-comma locale too, "1.5" is read as one and a half and rounds half to even to
    // 2.
    EXPECT_EQ(Variant("1.5").toInteger(), 2);
    EXPECT_EQ(testsupport::errorNumberOf([] { (void)Variant("1,5").toDouble(); }), err::TypeMismatch);
}

INSTANTIATE_TEST_SUITE_P(Locales, NumbersAsText, testing::ValuesIn(testsupport::kUserLocales),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Each instance is named after the locale up to its first dot, so a
                             // suffix such as ".UTF-8" is left out of the test name.
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

TEST(Variant, DoublesAndBooleans) {
    EXPECT_DOUBLE_EQ(Variant(" 12.75 ").toDouble(), 12.75);
    EXPECT_DOUBLE_EQ(Variant(int16_t{3}).toDouble(), 3.0);
    EXPECT_TRUE(Variant(" true ").toBool());
    EXPECT_FALSE(Variant("False").toBool());
    // Numeric text converts through its number, so "2" is True. Other text must be True or False,
    // in either case and with blanks around it; "yes" is a mismatch.
    EXPECT_TRUE(Variant("2").toBool());
    EXPECT_FALSE(Variant(0.0).toBool());
    EXPECT_EQ(testsupport::errorNumberOf([] { (void)Variant("yes").toBool(); }), err::TypeMismatch);
    EXPECT_EQ(testsupport::errorNumberOf([] { (void)Variant::null().toDouble(); }), err::InvalidUseOfNull);
}

TEST(Variant, TypesAndEquality) {
    EXPECT_EQ(Variant().type(), VarType::Empty);
    EXPECT_EQ(Variant::null().type(), VarType::Null);
    EXPECT_EQ(Variant(uint8_t{1}).type(), VarType::Byte);
    EXPECT_EQ(Variant(int16_t{1}).type(), VarType::Integer);
    EXPECT_EQ(Variant(1).type(), VarType::Long);
    EXPECT_EQ(Variant(1.0).type(), VarType::Double);
    EXPECT_EQ(Variant("1").type(), VarType::String);
    // Equality compares the type as well as the value, so Long 1 differs from Integer 1 and Empty
    // differs from Null.
    EXPECT_NE(Variant(1), Variant(int16_t{1}));  // same value, other type
    EXPECT_NE(Variant(), Variant::null());
    EXPECT_EQ(Variant("a"), Variant(std::string("a")));
}

// Bounds are inclusive, so (0, 3) holds four elements, each starting Empty. Two subscripts on a
// one-dimensional array, or a bound asked for a second dimension, are out of range just like a
// subscript past ubound.
TEST(VariantArray, OneDimensionBoundsAndSubscripts) {
    VariantArray a(0, 3);
    EXPECT_EQ(a.dimensions(), 1);
    EXPECT_EQ(a.lbound(), 0);
    EXPECT_EQ(a.ubound(), 3);
    EXPECT_TRUE(a.at(3).isEmpty());
    a.at(2) = Variant("x");
    EXPECT_EQ(a.at(2).toString(), "x");
    EXPECT_EQ(testsupport::errorNumberOf([&] { (void)a.at(4); }), err::SubscriptOutOfRange);
    EXPECT_EQ(testsupport::errorNumberOf([&] { (void)a.at(0, 0); }), err::SubscriptOutOfRange);
    EXPECT_EQ(testsupport::errorNumberOf([&] { (void)a.ubound(2); }), err::SubscriptOutOfRange);
}

// redimPreserve changes only the upper bound of the last dimension. Growing (0..1, 0..0) to (0..1,
// 0..2) keeps each existing element and fills the new ones with Empty.
TEST(VariantArray, RedimPreserveKeepsTwoDimensionalContents) {
    VariantArray a(0, 1, 0, 0);
    a.at(0, 0) = Variant(1);
    a.at(1, 0) = Variant("uno");
    a.redimPreserve(2);
    EXPECT_EQ(a.ubound(1), 1);
    EXPECT_EQ(a.ubound(2), 2);
    EXPECT_EQ(a.at(0, 0), Variant(1));
    EXPECT_EQ(a.at(1, 0), Variant("uno"));
    EXPECT_TRUE(a.at(1, 2).isEmpty());
    a.at(1, 2) = Variant("tres");
    a.redimPreserve(1);  // shrinking drops the last row only
    EXPECT_EQ(a.at(1, 0), Variant("uno"));
    EXPECT_EQ(testsupport::errorNumberOf([&] { (void)a.at(1, 2); }), err::SubscriptOutOfRange);
}

TEST(VariantArray, LowerBoundsOtherThanZero) {
    // Each dimension has its own lower bound, here 1..3 by 5..6, so (0, 5) falls below the first
    // range.
    VariantArray a(1, 3, 5, 6);
    a.at(3, 6) = Variant(9);
    EXPECT_EQ(a.lbound(2), 5);
    EXPECT_EQ(a.at(3, 6).toLong(), 9);
    EXPECT_EQ(testsupport::errorNumberOf([&] { (void)a.at(0, 5); }), err::SubscriptOutOfRange);
}

// Bounds whose elements cannot exist raise 7 instead of wrapping their count around 32 bits.
TEST(VariantArray, BoundsTooLargeForMemoryRaiseOutOfMemory) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // The count is (ubound - lbound + 1) multiplied across dimensions. For example, 65536 × 65536
    // is 2^32, which counted in 32 bits would be 0 and so would seem to fit.
    const std::function<void()> cases[] = {
        [] { VariantArray(0, kMax); },            // 2^31 elements
        [] { VariantArray(kMin, kMax); },         // 2^32
        [] { VariantArray(-1, kMax - 1); },       // 2^31 from a negative lower bound
        [] { VariantArray(0, 1, 0, kMax); },      // 2^32 in two dimensions
        [] { VariantArray(0, 65535, 0, 65535); }, // 2^32, whose count wraps to 0 in 32 bits
        [] { VariantArray(kMin, kMax, kMin, kMax); },
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(testsupport::errorNumberOf(cases[i]), err::OutOfMemory) << "case " << i;
    try {
        VariantArray(0, kMax);
    } catch (const dispatch::ComError& e) {
        EXPECT_EQ(e.description(), "Out of memory");
    }
}

// A failed redimPreserve leaves bounds and contents as they were, and the array can still be
// resized afterwards.
TEST(VariantArray, RedimPreserveBeyondMemoryRaisesAndKeepsTheArray) {
    VariantArray a(0, 1, 0, 2);
    a.at(1, 2) = Variant("kept");
    EXPECT_EQ(testsupport::errorNumberOf([&] { a.redimPreserve(std::numeric_limits<int32_t>::max()); }),
              err::OutOfMemory);
    EXPECT_EQ(a.ubound(2), 2);
    EXPECT_EQ(a.at(1, 2).toString(), "kept");
    a.redimPreserve(3);  // still usable
    EXPECT_TRUE(a.at(1, 3).isEmpty());
}

TEST(VariantArray, BoundsAtTheEndsOfTheRangeWork) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // Bounds at the ends of the int32_t range must work for both the count and the element lookup:
    // (kMax - 1, kMax) holds exactly two elements.
    VariantArray high(kMax - 1, kMax);
    high.at(kMax) = Variant("last");
    EXPECT_EQ(high.at(kMax).toString(), "last");
    EXPECT_TRUE(high.at(kMax - 1).isEmpty());
    VariantArray low(kMin, kMin + 1, kMax - 1, kMax);
    low.at(kMin + 1, kMax) = Variant(4);
    EXPECT_EQ(low.at(kMin + 1, kMax).toLong(), 4);
    // No elements at all, however wide the other dimension: every subscript is out of range.
    const VariantArray none(0, -1, 0, kMax);
    // Because the first dimension has its upper bound below its lower bound, the array holds
    // nothing; the other dimension's bounds are still reported.
    EXPECT_EQ(none.ubound(2), kMax);
    EXPECT_EQ(testsupport::errorNumberOf([&] { (void)none.at(0, 1); }), err::SubscriptOutOfRange);
}

// A Variant holds its array by value: changing an element of the copy leaves the original Empty,
// and the two then compare unequal.
TEST(VariantArray, CopyingAVariantCopiesItsArray) {
    Variant original = VariantArray(0, 0);
    Variant copy = original;
    copy.array().at(0) = Variant("changed");
    EXPECT_TRUE(original.array().at(0).isEmpty());
    EXPECT_NE(original, copy);
}

// withContext puts its text before the description and withSuffix puts it after. Number, source,
// help file and help context carry over unchanged, and e itself is left as it was.
TEST(ComError, ContextGoesBeforeTheDescription) {
    const ComError e(3021, "SQLite", "No current record.", "help.chm", 12);
    const ComError withContext = e.withContext("cKRDeclarante.CargarDeclarante ");
    EXPECT_EQ(withContext.description(), "cKRDeclarante.CargarDeclarante No current record.");
    EXPECT_EQ(withContext.number(), 3021);
    EXPECT_EQ(withContext.source(), "SQLite");
    EXPECT_EQ(withContext.helpFile(), "help.chm");
    EXPECT_EQ(withContext.helpContext(), 12);
    EXPECT_EQ(e.withSuffix("\r\n").description(), "No current record.\r\n");
}

}  // namespace
