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

#include "ErrorReport.h"
#include "dataserver/contract/Rechazos.h"
#include "dispatch/ComError.h"
#include "dispatch/Object.h"

namespace GeneralKR {

enum class Archivo {
    Usuario,     // mdbmod = strMdbMod
    Referencia,  // mdblec = strMdbLec
};

// The path of a data file: strMdbMod or strMdbLec.
QString RutaDe(Archivo archivo);

dispatch::ObjectPtr Servidor(const char* className, Archivo archivo);

// How Servidor creates the object of a ProgID. Tests replace it to stand in for a data server
// class; an empty function restores dispatch::CreateObject.
using CreadorServidor = std::function<dispatch::ObjectPtr(const std::string& progId)>;
void setCreadorServidor(CreadorServidor creador);

// Runs `guardar`, the data server call that stores a new record (or an establishment whose CIM
// changed), and answers true. False when the data server refused it because a record with the
// same key values (KRRechazo::YaGuardado) is already stored: another copy of the program stored it
// after the program asked, and nothing was written. Any other error goes on.
bool SinRepetir(const std::function<void()>& guardar);

// What the user is told, in the program's language, when another copy of the program held the
// file past the wait (a long save, an import, a backup or a restore of its own) at a command's own
// write: nothing was written, and the same command may be tried again in a moment. Only a write
// that was refused says this text (OtraCopiaOcupada); a read says TextoOtraCopiaLeyendo.
QString TextoOtraCopiaOcupada();

// What the user is told, in the program's language, when a read met another copy of the program
// holding the file past the wait (the error trap's text for it): the other copy is using the file,
// nothing could be read, and the same command may be tried again once it is done.
QString TextoOtraCopiaLeyendo();

// What the user is told, in the program's language, when a command's own write was stored but a
// read after it met another copy holding the file past the wait: the change is stored, the window
// does not show it yet, and it need not be made again.
QString TextoGuardadoSinMostrar();

// The engine's "database is locked" as the data server raises it: another copy held the file
// past the wait (3000 + SQLITE_BUSY).
inline constexpr int32_t kErrorOtraCopiaOcupada = 3005;

// The refusals of a save or a delete, raised as Rechazo (shown as a notice, no error report).
// The window keeps what was typed. A window refused because another copy deleted or changed its
// record can never save it again (what it loaded is refreshed only by its own save), so those
// texts say how to go on.
//   RegistroBorrado: the record, or the one it belongs to, is no longer in the file.
//   RegistroCambiado: another copy changed the record since the window loaded it.
//   OtraCopiaOcupada: another copy held the file past the wait (TextoOtraCopiaOcupada).
[[noreturn]] void RegistroBorrado();
[[noreturn]] void RegistroCambiado();
[[noreturn]] void OtraCopiaOcupada();

// "Cierre esta ventana", and with `volverAAbrir` what to open again ("el registro") to see what the
// other copy stored, in the program's language: the way on after a refusal a window can never get
// past.
QString ComoSeguir(const QString& volverAAbrir = {}, const QString& volverAAbrirEuskera = {});

// Raises RegistroBorrado, RegistroCambiado or OtraCopiaOcupada when `error` is the data server's
// refusal of that kind or its "database is locked"; returns otherwise.
void LanzarRechazo(const dispatch::ComError& error);

// Runs a command that saves or deletes (with the reads that check it first): the data server's
// refusal because another copy deleted or changed the record, and another copy holding the file
// past the wait, come out as the refusals above, in the program's language.
template <class F>
decltype(auto) SinPisarOtraCopia(F&& save) {
    try {
        return save();
    } catch (const dispatch::ComError& error) {
        LanzarRechazo(error);
        throw;
    }
}

// Runs `lecturas`, the reads a command makes after its own write committed (the list it reads
// again, the window it goes back to): another copy holding the file past the wait there is told
// as TextoGuardadoSinMostrar, by the trap of a window those reads open (InformarDeError) as well,
// and the command goes no further.
template <class F>
void TrasGuardar(F&& lecturas) {
    const GuardadoHecho hecho;
    try {
        lecturas();
    } catch (const dispatch::ComError& error) {
        if (error.number() != kErrorOtraCopiaOcupada) throw;
        throw Rechazo(TextoGuardadoSinMostrar());
    }
}

// What the user is told, in the program's language, when the record a command works on is no
// longer in the file (another copy of the program deleted it); the command then opens, prints or
// saves nothing.
enum class YaNoExiste { Registro, Declaracion };
QString TextoYaNoExiste(YaNoExiste que);
// Shows TextoYaNoExiste in the program's message box, with OK only, titled `titulo`.
void AvisarYaNoExiste(YaNoExiste que, const QString& titulo);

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
