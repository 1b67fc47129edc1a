// Qt's own texts (file dialogs, stock buttons, the printer dialog) in the program's language:
// Qt's Spanish translation, which also serves the Basque program, since Qt has none of its own.
#pragma once

namespace GeneralKR {

// Loads the translation of Qt's texts for the current language (intIdioma) in place of the one
// loaded before; without a translation file Qt keeps its built-in texts.
void CargarTraduccionesQt();

}  // namespace GeneralKR
