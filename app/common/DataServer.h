// The program's side of a data server call: a new object of the class by ProgID
// ("svrKIRU." + class), the path property of the file the member works on, then one member
// called by name; the caller drops the object after the call.
//
//     auto server = GeneralKR::Servidor("cKRDatosGeneral", GeneralKR::Archivo::Referencia);
//     dispatch::Variant limits;
//     server->call("CargarDatosGenerales", limits);
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "dataserver/contract/Rechazos.h"
#include "dispatch/ComError.h"
#include "dispatch/Object.h"

namespace GeneralKR {

enum class Archivo {
    Usuario,     // mdbmod = strMdbMod
    Referencia,  // mdblec = strMdbLec
};

dispatch::ObjectPtr Servidor(const char* className, Archivo archivo);

// How Servidor creates the object of a ProgID. Tests replace it to stand in for a data server
// class; an empty function restores dispatch::CreateObject.
using CreadorServidor = std::function<dispatch::ObjectPtr(const std::string& progId)>;
void setCreadorServidor(CreadorServidor creador);

// Raised when the data server refused a save because the record it belongs to is no longer in
// the file (another copy of the program deleted it): the save fails like any other, so the
// window reports it and keeps what the user typed.
inline constexpr int32_t kErrorRegistroBorrado = 3019;
[[noreturn]] void RegistroBorrado();

// Raised when the data server refused a save because another copy of the program changed the
// record since the window loaded it: nothing was saved, and the window keeps what was typed.
inline constexpr int32_t kErrorRegistroCambiado = KRRechazo::CambiadoPorOtraCopia;
[[noreturn]] void RegistroCambiado();

// Raises RegistroBorrado or RegistroCambiado when `error` is the data server's refusal of that
// kind; returns otherwise.
void LanzarRechazo(const dispatch::ComError& error);

// Runs a save on the data server; its refusal because another copy deleted or changed the record
// comes out as RegistroBorrado or RegistroCambiado, in the program's language.
template <class F>
decltype(auto) SinPisarOtraCopia(F&& save) {
    try {
        return save();
    } catch (const dispatch::ComError& error) {
        LanzarRechazo(error);
        throw;
    }
}

// What the user is told, in the program's language, when the record a command works on is no
// longer in the file (another copy of the program deleted it); the command then opens, prints or
// saves nothing.
enum class YaNoExiste { Registro, Declaracion };
QString TextoYaNoExiste(YaNoExiste que);
// Shows TextoYaNoExiste in the program's message box, with OK only, titled `titulo`.
void AvisarYaNoExiste(YaNoExiste que, const QString& titulo);

// What the user is told, in the program's language, when another copy of the program held the
// data file past the wait: nothing was saved, and the same command may be tried again.
QString TextoOtraCopiaOcupada();

// The engine's busy error as the data server raises it (3000 + SQLITE_BUSY): another copy of the
// program held the data file past the wait, and the call stored nothing.
inline constexpr int32_t kErrorOtraCopiaOcupada = 3005;
// Runs `work`; false when a call in it met kErrorOtraCopiaOcupada, which then goes no further.
// Any other error passes on.
template <class F>
bool SinEsperaAgotada(F&& work) {
    try {
        work();
        return true;
    } catch (const dispatch::ComError& error) {
        if (error.number() != kErrorOtraCopiaOcupada) throw;
        return false;
    }
}

}  // namespace GeneralKR
