/*
 * Creates data server objects by ProgID through a replaceable creator, setting the path property
 * of the chosen file before handing the object back. It also turns the server's refusal numbers
 * into Rechazo exceptions, with texts in the program's two languages chosen by IDI. SinRepetir and
 * LanzarRechazo read the ComError number. The Registro… and OtraCopiaOcupada helpers always throw,
 * so LanzarRechazo returns only when the number matches none of its three cases.
 */
#include "DataServer.h"

#include "Conversions.h"
#include "FormHelpers.h"
#include "GeneralKR.h"
#include "frmKRMsgBox.h"
#include "dispatch/ComError.h"
#include "dispatch/CreateObject.h"

namespace GeneralKR {

namespace {

// This is a function-local static, so the seam starts empty and Servidor uses
// dispatch::CreateObject until setCreadorServidor supplies one.
CreadorServidor& creador() {
    static CreadorServidor seam;
    return seam;
}

}  // namespace

QString RutaDe(Archivo archivo) { return archivo == Archivo::Usuario ? strMdbMod : strMdbLec; }

// For className "cKRDatosGeneral" and Archivo::Referencia, the ProgID is "svrKIRU.cKRDatosGeneral"
// and the property "mdblec" receives strMdbLec. The path is read and set on each new object, so it
// is the path current at the time of the call.
dispatch::ObjectPtr Servidor(const char* className, Archivo archivo) {
    const std::string progId = std::string("svrKIRU.") + className;
    auto object = creador() ? creador()(progId) : dispatch::CreateObject(progId);
    object->put(archivo == Archivo::Usuario ? "mdbmod" : "mdblec", toVariant(RutaDe(archivo)));
    return object;
}

void setCreadorServidor(CreadorServidor seam) { creador() = std::move(seam); }

QString TextoOtraCopiaOcupada() {
    return IDI(QStringLiteral("Otra copia del programa está guardando datos: no se ha guardado nada. Inténtelo de "
                              "nuevo dentro de un momento"),
               QStringLiteral("Programaren beste kopia bat datuak gordetzen ari da: ez da ezer gorde. Saiatu berriro "
                              "une batean"));
}

QString TextoOtraCopiaLeyendo() {
    return IDI(QStringLiteral("Otra copia del programa está usando el archivo de datos y no se ha podido leer. Espere "
                              "a que termine e inténtelo de nuevo"),
               QStringLiteral("Programaren beste kopia bat datu-fitxategia erabiltzen ari da eta ezin izan da "
                              "irakurri. Itxaron amaitu arte eta saiatu berriro"));
}

QString TextoGuardadoSinMostrar() {
    return IDI(QStringLiteral("El cambio se ha guardado, pero otra copia del programa está usando el archivo de datos "
                              "y no se ha podido mostrar: se verá cuando la ventana vuelva a leerlo, una vez que la "
                              "otra copia termine. No es necesario repetirlo"),
               QStringLiteral("Aldaketa gorde da, baina programaren beste kopia bat datu-fitxategia erabiltzen ari "
                              "da eta ezin izan da erakutsi: leihoak berriro irakurtzen duenean ikusiko da, beste "
                              "kopiak amaitu ondoren. Ez da beharrezkoa errepikatzea"));
}

// An empty volverAAbrir gives only the "close this window" sentence. Otherwise the Spanish and
// Basque names fill %1 in their own sentences. Both texts start with ". " so they can follow a
// refusal text directly.
QString ComoSeguir(const QString& volverAAbrir, const QString& volverAAbrirEuskera) {
    if (volverAAbrir.isEmpty()) return IDI(QStringLiteral(". Cierre esta ventana"), QStringLiteral(". Itxi leiho hau"));
    return IDI(QStringLiteral(". Cierre esta ventana y vuelva a abrir %1 para ver lo que ha guardado la otra copia")
                   .arg(volverAAbrir),
               QStringLiteral(". Itxi leiho hau eta ireki berriro %1 beste kopiak gordetakoa ikusteko")
                   .arg(volverAAbrirEuskera));
}

// Only KRRechazo::YaGuardado is swallowed. "throw;" rethrows any other ComError unchanged, and
// exceptions that are not ComError pass through untouched.
bool SinRepetir(const std::function<void()>& guardar) {
    try {
        guardar();
        return true;
    } catch (const dispatch::ComError& error) {
        if (error.number() != KRRechazo::YaGuardado) throw;
        return false;
    }
}

void RegistroBorrado() {
    throw Rechazo(IDI(QStringLiteral("Otra copia del programa ha borrado el registro: no se ha guardado nada"),
                      QStringLiteral("Programaren beste kopia batek erregistroa ezabatu du: ez da ezer gorde")) +
                  ComoSeguir());
}

void RegistroCambiado() {
    throw Rechazo(IDI(QStringLiteral("Otra copia del programa ha cambiado el registro desde que se abrió esta "
                                     "ventana: no se ha guardado nada"),
                      QStringLiteral("Programaren beste kopia batek erregistroa aldatu du leiho hau ireki zenetik: "
                                     "ez da ezer gorde")) +
                  ComoSeguir(QStringLiteral("el registro"), QStringLiteral("erregistroa")));
}

void OtraCopiaOcupada() { throw Rechazo(TextoOtraCopiaOcupada()); }

// The checks run in order, but each match throws, so at most one of them raises. An unmatched
// number returns, and the caller rethrows the original error, as SinPisarOtraCopia does.
void LanzarRechazo(const dispatch::ComError& error) {
    if (error.number() == KRRechazo::YaNoExiste) RegistroBorrado();
    if (error.number() == KRRechazo::CambiadoPorOtraCopia) RegistroCambiado();
    if (error.number() == kErrorOtraCopiaOcupada) OtraCopiaOcupada();
}

// Any value other than Declaracion, including Registro, gives the record text.
QString TextoYaNoExiste(YaNoExiste que) {
    if (que == YaNoExiste::Declaracion)
        return IDI(QStringLiteral("La declaración ya no existe: otra copia del programa la ha borrado"),
                   QStringLiteral("Aitorpena ez dago jada: programaren beste kopia batek ezabatu du"));
    return IDI(QStringLiteral("El registro ya no existe: otra copia del programa lo ha borrado"),
               QStringLiteral("Erregistroa ez dago jada: programaren beste kopia batek ezabatu du"));
}

void AvisarYaNoExiste(YaNoExiste que, const QString& titulo) { Mensaje(TextoYaNoExiste(que), titulo, true); }

}  // namespace GeneralKR
