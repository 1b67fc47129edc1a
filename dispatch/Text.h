// Text helpers shared by the program and its libraries (UTF-8 strings).
#pragma once

#include <string>
#include <string_view>

namespace dispatch {

// Upper-cases every letter, accented ones included ("á" -> "Á", "ñ" -> "Ñ", "ç" -> "Ç").
std::string upperCase(std::string_view utf8);
// Compares two texts in the alphabetical order of Spanish and Basque names: letter case and
// accents are ignored ("Álava" sorts among the A's), "ñ" comes after every "n"; texts equal in
// that order are ordered by their bytes, so the order is total. Negative, 0 or positive.
int compareAlphabetically(std::string_view a, std::string_view b);
// A text's place in that order, worked out once: a list of many texts sorted by their keys
// compares each pair without reading the texts again. Keys compare as compareAlphabetically
// compares their texts.
class AlphabeticalKey {
public:
    explicit AlphabeticalKey(std::string_view utf8);
    int compare(const AlphabeticalKey& other) const;
    bool operator<(const AlphabeticalKey& other) const { return compare(other) < 0; }

private:
    // The letters the text sorts by (lower case, accents removed, "ñ" after every "n"), then the
    // text itself, which orders texts of the same letters.
    std::string key_;
    size_t letters_ = 0;  // the length of the letters
};
// The name under which the data files know that order as a collation ("ES").
inline constexpr const char* kAlphabeticalCollation = "ES";

// Removes the blanks (spaces) at both ends, as the classic Trim does.
std::string trim(std::string_view text);

}  // namespace dispatch
