#include <gtest/gtest.h>

#include "dispatch/CreateObject.h"
#include "support/Fixtures.h"

namespace {

struct NifCase {
    const char* number;
    bool valid;
};

class ValidaNifCif : public testing::TestWithParam<NifCase> {};

TEST_P(ValidaNifCif, AnswersTheTaxpayerNumberRules) {
    dispatch::setLibraryFolder(testsupport::libraryDir());
    auto miscelaneos = dispatch::CreateObject("SvrVenkaLib.cMiscelaneos");
    EXPECT_EQ(miscelaneos->call("ValidaNifCif", GetParam().number).toBool(), GetParam().valid)
        << "'" << GetParam().number << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, ValidaNifCif,
    testing::Values(
        // DNI: 8 digits and the letter of the number modulo 23
        NifCase{"12345678Z", true}, NifCase{"00000000T", true}, NifCase{"12345678A", false},
        NifCase{"1234567Z", false}, NifCase{"123456789", false}, NifCase{"12345678z", false},
        // NIE: X, Y, Z stand for 0, 1, 2
        NifCase{"X1234567L", true}, NifCase{"Y1234567X", true}, NifCase{"Z1234567R", true},
        NifCase{"X1234567A", false}, NifCase{"x1234567L", false},
        // K, L, M: the letter of the 7 digits
        NifCase{"K1234567L", true}, NifCase{"M1234567L", true}, NifCase{"L1234567A", false},
        // CIF: control digit 4 (letter D) for the digits 1234567
        NifCase{"B12345674", true}, NifCase{"B1234567D", false},   // B: digit only
        NifCase{"P1234567D", true}, NifCase{"P12345674", false},   // P: letter only
        NifCase{"C12345674", true}, NifCase{"C1234567D", true},    // C: either
        NifCase{"A12345675", false}, NifCase{"I12345674", false},  // wrong control, no such letter
        NifCase{"B1234567", false}, NifCase{"B123456740", false},
        // blanks, empty, rubbish
        NifCase{" 12345678Z", false}, NifCase{"12345678Z ", false}, NifCase{"1234 678Z", false},
        NifCase{"", false}, NifCase{"ABCDEFGHI", false}, NifCase{"12345678Ñ", false}));

}  // namespace
