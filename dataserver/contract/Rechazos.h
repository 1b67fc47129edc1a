// What the data server answers when it refuses a save that would undo another copy's work.
// Both sides include this header (it needs nothing but the standard library).
//
// A window keeps the record or the lines as it loaded them and sends them with its save; the
// server compares them with what the file holds inside the save's own write transaction, so no
// other copy can change the file between the comparison and the save. When they differ, another
// copy of the program changed (or restored) the record since the window loaded it: nothing is
// written and the program tells the user, keeping what was typed.
#pragma once

#include <cstdint>

namespace KRRechazo {

// Errors raised by the declarant, establishment and declaration saves (numbers outside the
// engine's 3000 + result code range).
inline constexpr int32_t CambiadoPorOtraCopia = 3600;  // the stored record is not the one loaded
inline constexpr int32_t YaNoExiste = 3601;             // the record is no longer in the file
// A new record whose key values (a declarant's NIF, an establishment's CIM, a declaration's
// declarant, year and quarter) a stored record already has, or a stored establishment given a CIM
// another establishment has: another copy of the program stored it after the program asked.
// Nothing is written.
inline constexpr int32_t YaGuardado = 3602;

// Why the annex save answered False, in its by-reference cause argument.
namespace Anexos {
inline constexpr int32_t Guardado = 0;                // saved: the answer is True
inline constexpr int32_t ErrorAlGuardar = 1;          // an error of the engine or of a value
inline constexpr int32_t CambiadoPorOtraCopia = 2;    // the stored lines are not the ones loaded
inline constexpr int32_t DeclaracionBorrada = 3;      // the declaration is no longer in the file
inline constexpr int32_t EstablecimientoBorrado = 4;  // a new line's establishment is no longer there
inline constexpr int32_t OtraCopiaOcupada = 5;        // another copy kept the file past the wait
}  // namespace Anexos

}  // namespace KRRechazo
