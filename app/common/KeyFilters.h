// The keystroke filters of the text boxes. A filter receives the code of a typed character and
// gives the code to type instead, 0 to discard the key.
#pragma once

#include <cstdint>
#include <functional>

class QKeyEvent;
class QWidget;

namespace GeneralKR {

// True when the key is Enter, of the main keyboard (Return) or of the keypad.
bool EsIntro(const QKeyEvent* tecla);

// Keeps the digits (48 to 57) and Backspace (8); any other key becomes 0.
void Keypress_Naturales(int16_t& KeyAscii);
// The code of the upper-cased character when it is one of the accepted characters (digits,
// the letters A to Z and Ñ, the blank and !$%&()*+,-./:;<=>?\_ºª¿¡çÇ), 8 for Backspace, else 0:
// "ñ" is typed as "Ñ", while accented vowels, "#" and "@" are refused.
int16_t CaracterAceptable(int16_t KeyAscii);

using FiltroTeclas = std::function<int16_t(int16_t KeyAscii)>;
// Runs every key that types one character in `box` (Backspace included) through `filtro`: the
// character is typed as the code the filter returns, or not at all when it returns 0. Keys that
// type nothing (arrows, Delete) and the other control keys (Enter, Tab, Esc, shortcuts) pass
// unfiltered. Text put into a text box otherwise (pasted by Ctrl+V or the context menu, dropped)
// passes the same filter, character by character.
void FiltrarTeclas(QWidget* box, FiltroTeclas filtro);
// The two filters of the editors' boxes.
void FiltrarNaturales(QWidget* box);
void FiltrarAceptables(QWidget* box);

}  // namespace GeneralKR
