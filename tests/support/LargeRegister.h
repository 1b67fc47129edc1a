// A user-data file at the size of a tax office's register, made on the spot for the benchmarks
// (and any test that needs the size): declarants with well-formed taxpayer numbers, names and
// addresses in the municipalities of the delivered reference file, and one large declarant with
// many establishments and quarterly declarations whose annex covers every product of every
// establishment (and, when asked, a second one with a single such declaration). Amounts are whole hundredths, rates whole millionths, as the program stores them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct LargeRegisterSize {
    int32_t declarants = 30000;
    int32_t establishments = 200;  // of the large declarant
    int32_t declarations = 40;     // of the large declarant, one per quarter from 2002
    // Of a second large declarant (another of the declarants), whose one declaration, the first
    // quarter of 2002, covers them all; none when 0.
    int32_t secondEstablishments = 0;
};

// What was stored, for the caller to open it.
struct LargeRegister {
    int32_t declarantKey = 0;  // T01_CSDE of the large declarant
    std::string declarantNif;
    std::vector<int32_t> declarationKeys;    // T03_CSDC, oldest quarter first
    std::vector<int32_t> establishmentKeys;  // T02_CSES, in CIM order
    int32_t secondDeclarantKey = 0;          // of the second large declarant, when there is one
    int32_t secondDeclarationKey = 0;
};

// A taxpayer number of 8 digits and its check letter for `number` (below 100,000,000).
std::string nifFor(int32_t number);
// A retailer code of the home province ("20" + kind + 3 characters + check letter) for `serial`.
std::string cimFor(int32_t serial);

// Fills the user-data file `mdbmod` (a fresh file of the delivered schema) in one transaction;
// names of municipalities and street types and the products' rates come from the reference-data
// file `mdblec`. Every 6th declarant lives outside the home province with a typed municipality.
LargeRegister buildLargeRegister(const std::string& mdbmod, const std::string& mdblec,
                                 const LargeRegisterSize& size = {});

}  // namespace testsupport
