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
// The same order for texts in UTF-16, as the windows' lists hold them; texts equal in it are
// ordered by their code units.
int compareAlphabetically(std::u16string_view a, std::u16string_view b);
// Appends the key of a text in that order: two texts' keys, compared byte by byte, compare as
// the texts do, so that many texts are sorted without reading each again for every pair.
void appendAlphabeticalKey(std::string& key, std::u16string_view text);
// The name under which the data files know that order as a collation ("ES").
inline constexpr const char* kAlphabeticalCollation = "ES";

// Removes the blanks (spaces) at both ends, as the classic Trim does.
std::string trim(std::string_view text);

}  // namespace dispatch
