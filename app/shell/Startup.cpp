#include "Startup.h"

#include <fcntl.h>
#include <semaphore.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <exception>

#include "ActualizacionOnlineKR.h"
#include "common/Conversions.h"
#include "common/DataServer.h"
#include "common/Desktop.h"
#include "common/FormHelpers.h"
#include "common/GeneralKR.h"
#include "MDIKR.h"
#include "TemporalesCopia.h"
#include "cKRActOnline.h"
#include "common/cKRFecha.h"
#include "dispatch/Host.h"
#include "frmKRInicio.h"

namespace GeneralKR {

namespace {

// The named lock other programs (an installer) may look for. It is never waited on and its
// result is not examined: a second copy of the program starts and runs normally.
void CrearMutex() {
    static sem_t* const mutex = sem_open("/PRAK_KIRU", O_CREAT, 0600, 1);
    (void)mutex;
}

// The line break the transfer call puts after the description it passes on.
const std::string kLinea = "\r\n";
// The classic "Internal error", for a failure that is no automation error.
constexpr int32_t kErrorInterno = 51;

// The engine's error as the data server raises it (3000 + the engine's result code) when the
// user-data file is read-only and cannot be written (beside kErrorOtraCopiaOcupada).
constexpr int32_t kErrorSoloLectura = 3008;

// A text in the language stored in the user-data file. The start-up stops before or while it
// reads that language, so it is read again here, reading only and at once: that passes where
// writing failed (a read-only file, another copy's save in progress). When another copy keeps the
// file from being read as well, the text is given in both languages, without a second wait.
QString EnElIdiomaGuardado(const QString& castellano, const QString& euskera) {
    try {
        return cKRFecha::IdiomaGuardadoSinEspera() == QLatin1String("E") ? euskera : castellano;
    } catch (const dispatch::ComError&) {
        return castellano + QStringLiteral("\r\n\r\n") + euskera;
    }
}

// The cause of a start-up error in the user's language, naming the data file `archivo` and what
// to do; empty for an error that has no such cause.
QString CausaArranque(int32_t numero, Archivo archivo) {
    QString causa;
    if (numero == kErrorSoloLectura)
        causa = EnElIdiomaGuardado(QStringLiteral("No se puede escribir en el archivo de datos %1. Compruebe sus "
                                                  "permisos y vuelva a iniciar el programa."),
                                   QStringLiteral("Ezin da %1 datu-fitxategian idatzi. Egiaztatu haren baimenak "
                                                  "eta abiarazi berriro programa."));
    else if (numero == kErrorOtraCopiaOcupada)
        causa = EnElIdiomaGuardado(QStringLiteral("Otra copia del programa está usando el archivo de datos %1. "
                                                  "Espere a que termine y vuelva a intentarlo."),
                                   QStringLiteral("Programaren beste kopia bat %1 datu-fitxategia erabiltzen ari "
                                                  "da. Itxaron amaitu arte eta saiatu berriro."));
    return causa.isEmpty() ? causa : causa.arg(QDir::toNativeSeparators(RutaDe(archivo)));
}

// Runs a step of the start-up that works on the data file `archivo`. An error it raises keeps its
// number; when that file cannot be written or another copy holds it, the description becomes the
// cause in the program's language.
template <class Paso>
void SobreArchivo(Archivo archivo, Paso&& paso) {
    try {
        paso();
    } catch (const dispatch::ComError& error) {
        const QString causa = CausaArranque(error.number(), archivo);
        if (causa.isEmpty()) throw;
        throw dispatch::ComError(error.number(), error.source(), causa.toStdString(), error.helpFile(),
                                 error.helpContext());
    }
}

// Loads the year and quarter limits and the update address (reference-data file).
void CargarDatosReferencia() {
    InicializarDatosGenerales();
    objActOnline().ObtenerURLAct();
}

// Loads the language and the online-check switch (user-data file).
void CargarAjustesUsuario() {
    objFecha().LeerIdioma();
    objActOnline().LeerActOnline();
    intIdioma = objFecha().IDI() == QLatin1String("E") ? 1000 : 0;
}

}  // namespace

void Traspaso() {
    bool terminar = false;
    try {
        dispatch::BusyPointer reloj;
        auto traspaso = Servidor("cKRTraspaso", Archivo::Usuario);
        traspaso->put("mdbPath", toVariant(strRutaBD));
        terminar = traspaso->call("Traspaso").toBool();
    } catch (const dispatch::ComError& e) {
        throw e.withContext("MDIKR.Traspaso").withSuffix(kLinea);
    }
    if (terminar) Desktop::quitNow();
}

void InicializarDatosGenerales() {
    ConContexto("General.InicializarDatosGenerales", [] {
        dispatch::Variant vBufferDatosGenerales;
        Servidor("cKRDatosGeneral", Archivo::Referencia)
            ->call("CargarDatosGenerales", vBufferDatosGenerales);
        const auto& limites = vBufferDatosGenerales.array();
        intEjeMax = limites.at(2).toInteger();
        intPerMin = limites.at(1).toInteger();
        intEjeMin = limites.at(0).toInteger();
        intPerMax = limites.at(3).toInteger();
    });
}

void CargarConfiguracion() {
    CargarDatosReferencia();
    CargarAjustesUsuario();
}

void Main() {
    CrearMutex();
    ActualizacionOnlineKR::ObtenerVersionPrograma();
    InicializarTodo();
    BorrarTemporalesCopia();
    SobreArchivo(Archivo::Usuario, Traspaso);
    SobreArchivo(Archivo::Referencia, CargarDatosReferencia);
    SobreArchivo(Archivo::Usuario, CargarAjustesUsuario);
    {
        frmKRInicio inicio;
        inicio.cargar();
    }
    SobreArchivo(Archivo::Usuario, [] { (new MDIKR)->show(); });
}

void MostrarErrorEjecucion(const dispatch::ComError& error) {
    QMessageBox::critical(nullptr, kTituloAplicacion,
                          QStringLiteral("Run-time error '%1':\r\n\r\n%2")
                              .arg(error.number())
                              .arg(QString::fromStdString(error.description())));
}

int Arranque() {
    try {
        Main();
    } catch (const dispatch::ComError& error) {
        MostrarErrorEjecucion(error);
        return 1;
    } catch (const std::exception& error) {
        MostrarErrorEjecucion(dispatch::ComError(kErrorInterno, "KIRU", error.what()));
        return 1;
    }
    return QApplication::exec();
}

}  // namespace GeneralKR
