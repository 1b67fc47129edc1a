// The Spanish taxpayer-number check, from the public rules:
//  - DNI: 8 digits and the check letter of the number modulo 23;
//  - NIE: X, Y or Z (standing for 0, 1, 2), 7 digits and the check letter of the whole number;
//  - K, L and M forms: the letter, 7 digits and the check letter of the 7 digits;
//  - CIF: an organisation letter, 7 digits and a control character, a digit or a letter as the
//    organisation letter requires.
// Numbers are checked as the editors store them: 9 characters, upper case, no blanks.
#pragma once

#include <string_view>

namespace venka {

bool validaNifCif(std::string_view number);

}  // namespace venka
