/*
 * Checks a 9-character Spanish taxpayer number by its first character. A leading digit sends it to
 * the DNI rule alone. Anything else is tried as an NIE, then a K/L/M form, then a CIF, and the
 * first rule that holds answers true. The length check in validaNifCif guarantees that positions 0
 * to 8, which every helper reads, exist.
 */
#include "NifCif.h"

#include <algorithm>
#include <string>

namespace venka {

namespace {

constexpr std::string_view kDniLetters = "TRWAGMYFPDXBNJZSQVHLCKE";
constexpr std::string_view kCifLetters = "JABCDEFGHI";
constexpr std::string_view kOrganisationLetters = "ABCDEFGHJNPQRSUVW";
constexpr std::string_view kLetterControlOnly = "NPQRSW";  // their control is always a letter
constexpr std::string_view kDigitControlOnly = "ABEH";    // their control is always a digit

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The remainder modulo 23 indexes the 23 letters: 12345678 leaves 14, so its letter is 'Z'. At
// most 8 digits arrive here, so stoul cannot overflow.
char dniLetter(std::string_view digits) { return kDniLetters[std::stoul(std::string(digits)) % 23]; }

bool validDni(std::string_view n) { return allDigits(n.substr(0, 8)) && n[8] == dniLetter(n.substr(0, 8)); }

bool validNie(std::string_view n) {
    const size_t prefix = std::string_view("XYZ").find(n[0]);
    if (prefix == std::string_view::npos || !allDigits(n.substr(1, 7))) return false;
    // The prefix's position becomes a leading digit: "X1234567" is checked as 01234567 and
    // "Y1234567" as 11234567.
    const std::string number = std::to_string(prefix) + std::string(n.substr(1, 7));
    return n[8] == dniLetter(number);
}

bool validKlm(std::string_view n) {
    return std::string_view("KLM").find(n[0]) != std::string_view::npos &&
           allDigits(n.substr(1, 7)) && n[8] == dniLetter(n.substr(1, 7));
}

// The control digit of the 7 digits of a CIF.
int cifControlDigit(std::string_view digits) {
    int sum = 0;
    for (size_t i = 0; i < digits.size(); ++i) {
        const int digit = digits[i] - '0';
        if (i % 2 == 1) {
            sum += digit;
        } else {
            const int doubled = digit * 2;
            sum += doubled / 10 + doubled % 10;
        }
    }
    // The outer modulo turns a sum ending in 0 into control 0 rather than 10, which keeps the
    // index into the ten CIF letters in range.
    return (10 - sum % 10) % 10;
}

bool validCif(std::string_view n) {
    if (kOrganisationLetters.find(n[0]) == std::string_view::npos || !allDigits(n.substr(1, 7)))
        return false;
    const int control = cifControlDigit(n.substr(1, 7));
    const bool digitMatches = n[8] == static_cast<char>('0' + control);
    const bool letterMatches = n[8] == kCifLetters[static_cast<size_t>(control)];
    if (kLetterControlOnly.find(n[0]) != std::string_view::npos) return letterMatches;
    if (kDigitControlOnly.find(n[0]) != std::string_view::npos) return digitMatches;
    return digitMatches || letterMatches;
}

}  // namespace

bool validaNifCif(std::string_view number) {
    if (number.size() != 9) return false;
    if (allDigits(number.substr(0, 1))) return validDni(number);
    return validNie(number) || validKlm(number) || validCif(number);
}

}  // namespace venka
