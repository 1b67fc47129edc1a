// The program's string table: every window, menu and message text by id. Spanish texts have ids
// 1 to 224, Basque texts the same id plus 1000. The table is the resource file strings.tsv
// compiled into the program.
#pragma once

#include <QString>

namespace StringTable {

// The text of `id`; an id the table does not hold raises error 326
// ("Resource with identifier 'id' not found").
QString LoadResString(int id);
// Whether the table holds `id`.
bool contains(int id);

}  // namespace StringTable

namespace GeneralKR {
// The text of `baseId` in the current language (baseId + intIdioma).
QString Texto(int baseId);
}  // namespace GeneralKR
