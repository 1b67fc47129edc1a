// Text helpers shared by the program and its libraries (UTF-8 strings).
#pragma once

#include <string>
#include <string_view>

namespace dispatch {

// Upper-cases every letter, accented ones included ("á" -> "Á", "ñ" -> "Ñ", "ç" -> "Ç").
std::string upperCase(std::string_view utf8);
// Removes the blanks (spaces) at both ends, as the classic Trim does.
std::string trim(std::string_view text);

}  // namespace dispatch
