// The program's records written straight into a user-data file, for arranging fixtures, the
// stored annex lines read back, and lines of the exchange file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A declaration of `csde` for `ejercicio` and `periodo` with the rates `tasas` (millionths, one
// per product) and the total `total` (hundredths), without lines; its key.
int32_t storeDeclaration(const std::string& mdbmod, int32_t csde, int ejercicio, int periodo,
                         const std::array<int, 6>& tasas, int64_t total = 0);
// An annex line of declaration `csdc` and establishment `cses` (amounts in hundredths, the rate
// in millionths); its key.
int32_t storeAnnexLine(const std::string& mdbmod, int32_t csdc, int32_t cses, int producto, int64_t exentas,
                       int64_t base, int64_t tipo, int64_t cuota);
// A declaration of `csde` for the first quarter of `ejercicio` with one line of establishment
// `cses` (product 1, base 1.00).
void storeAnnexOf(const std::string& mdbmod, int32_t csde, int32_t cses, int ejercicio);
// The stored annex lines of declaration `csdc` (of every declaration when 0): "CIM product exempt
// base rate amount" each, in CIM and product order, joined by " | ".
std::string storedLines(const std::string& mdbmod, int32_t csdc = 0);

// The declarants and establishments of the user-data file `mdbmod` in the home province (20)
// whose municipality is not a row of the delivered list in the reference-data file `mdblec`: the
// stored code and name (compared in upper case, without outer blanks) must be one of its rows.
// Each as "table|code|name"; rows without a name are not towns and pass.
std::vector<std::string> homeTownsOutsideList(const std::string& mdbmod, const std::string& mdblec);

// The fields after the NIF of a valid line of the exchange file, as the export writes them
// (131 bytes): name "GASOLINERA URBELTZ", street "CL" "NAGUSIA", number 12, letter "B",
// floor "2", side "IZQ", province 20, postal code 20800, municipality 3 "URBELTZ", telephone
// 999 1234567.
std::string exchangeFields();
// A valid line of the exchange file (140 bytes) for `nif`, with those fields.
std::string exchangeLine(const std::string& nif);

}  // namespace testsupport
