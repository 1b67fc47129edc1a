/*
 * Holds the program's single current declarant and moves it between the declarant editor, the data
 * server and validation. Its fields are bound to the editor on first use of
 * GeneralKR::objDeclarante(); any edit sets Modificado. InicializaDatos or AbrirExistente fills
 * the fields, ValidarDatos checks them, and GuardarValidado stores them. The Cargado buffer, kept
 * from the last load or save, goes back with each update so the server can refuse to overwrite
 * another copy's change. Every server call's error is raised again with the name of the method
 * that made it.
 */
#include "cKRDeclarante.h"

#include <QWidget>

#include "common/Conversions.h"
#include "common/DataServer.h"
#include "common/FormBinder.h"
#include "common/FormHelpers.h"
#include "common/GeneralKR.h"
#include "common/PickLists.h"
#include "common/ValidationErrors.h"
#include "dataserver/contract/BufferSlots.h"

using dispatch::Variant;
using dispatch::VariantArray;

namespace {

// Runs `body`; an error leaving it is raised again with `context`, a line break and its own
// description.
template <class F>
decltype(auto) conContexto(const char* context, F&& body) {
    // The line break keeps the operation's name on its own line, ahead of the inner error's
    // description.
    return dispatch::withErrorContext(std::string(context) + "\r\n", std::forward<F>(body));
}

dispatch::ObjectPtr servidor(const char* clase) {
    return GeneralKR::Servidor(clase, GeneralKR::Archivo::Usuario);
}

QString texto(const Variant& value) { return toQString(value).toUpper(); }

// Rule 2: a new declarant's NIF is already stored.
constexpr ListaErrores::Entrada kNifRepetido{6, 3};

void enlazarEditor() {
    using C = cKRDeclarante;
    // Each binding receives the accessor function itself, so the editor reaches the shared
    // instance at the moment it reads or writes a field.
    const auto campo = [](auto field) { return GeneralKR::CampoDe(&GeneralKR::objDeclarante, field); };
    const int16_t pantalla = GeneralKR::Pantalla::Declarante;
    GeneralKR::EnlazarCampo(pantalla, "NOMBRE", campo(&C::Nombre));
    GeneralKR::EnlazarCampo(pantalla, "NIF", campo(&C::NIF));
    GeneralKR::EnlazarCampo(pantalla, "SIGLAS", campo(&C::Siglas));
    GeneralKR::EnlazarCampo(pantalla, "DOMICILIO", campo(&C::Domicilio));
    GeneralKR::EnlazarCampo(pantalla, "NUMERO", campo(&C::Numero));
    GeneralKR::EnlazarCampo(pantalla, "LETRA", campo(&C::Letra));
    GeneralKR::EnlazarCampo(pantalla, "MANO", campo(&C::Mano));
    GeneralKR::EnlazarCampo(pantalla, "ESCAL", campo(&C::Escal));
    GeneralKR::EnlazarCampo(pantalla, "PISO", campo(&C::Piso));
    GeneralKR::EnlazarCampo(pantalla, "PROVIN", campo(&C::Provin));
    GeneralKR::EnlazarCampo(pantalla, "CODMUN", campo(&C::CMuni));
    GeneralKR::EnlazarCampo(pantalla, "MUNICI", campo(&C::Munici));
    GeneralKR::EnlazarCampo(pantalla, "CPOST", campo(&C::CPost));
    GeneralKR::EnlazarCampo(pantalla, "TELPRE", campo(&C::Telepre));
    GeneralKR::EnlazarCampo(pantalla, "TELNUM", campo(&C::TelNum));
    // Every edit in the editor marks the record modified and asks the form to run its
    // PresentaBotones routine.
    GeneralKR::EnlazarModificado(pantalla, [](QWidget& frm) {
        GeneralKR::objDeclarante().Modificado = true;
        GeneralKR::LlamarPorNombre(frm, "PresentaBotones");
    });
}

}  // namespace

// The check runs inside GeneralKR::ConMiscelaneos, which hands the miscellaneous object to the
// lambda only while the lambda runs.
bool declarante::NifValido(const QString& nif) {
    return GeneralKR::ConMiscelaneos(
        [&](dispatch::Object& miscelaneos) { return miscelaneos.call("ValidaNifCif", toVariant(nif)).toBool(); });
}

bool declarante::CpDeLaProvincia(int32_t cp, int32_t provincia) {
    // Both numbers are formatted with ConCeros, the postal code to five places and the province to
    // two, and the first two characters are compared. For example, postal code 48001 gives "48",
    // which matches province 48.
    return GeneralKR::ConCeros(cp, 5).left(2) == GeneralKR::ConCeros(provincia, 2);
}

namespace GeneralKR {
cKRDeclarante& objDeclarante() {
    static cKRDeclarante declarante;
    // Binding runs once, on the first call, after the instance exists. A static bool is used so
    // that the language's one-time initialisation guards it.
    static const bool enlazado = (enlazarEditor(), true);
    (void)enlazado;
    return declarante;
}
}  // namespace GeneralKR

bool cKRDeclarante::InicializaDatos() {
    return conContexto("cDeclarante.InicializaDatos", [&] {
        Modificado = false;
        // An existing record keeps its CSDE and reports whether the load found it. A Modo other
        // than 0 or 2 leaves the fields as they are and returns true.
        if (Modo == declarante::Existente) return CargarDeclarante(CSDE);
        if (Modo == declarante::Nuevo) {
            CSDE = 0;
            Cargado = Variant();
            NIF = Nombre = Domicilio = Letra = Mano = Escal = Piso = Munici = QString();
            Siglas = QStringLiteral("CL");
            Numero = CPost = TelNum = 0;
            CMuni = Telepre = 0;
            // A new record starts with the home province, so the postal-code check expects that
            // province's prefix until the user changes it.
            Provin = GeneralKR::ProvinciaPropia;
        }
        return true;
    });
}

bool cKRDeclarante::CargarDeclarante(int32_t csde) {
    return conContexto("cDeclarante.CargarDeclarante", [&] {
        Variant buffer;
        // The fields are read from the buffer even when almacenado is false.
        const bool almacenado = servidor("cKRDeclarante")->call("CargarDeclarante", csde, buffer).toBool();
        namespace D = KRBuffer::Declarante;
        const VariantArray& slot = buffer.array();
        NIF = texto(slot.at(D::NIF));
        Nombre = texto(slot.at(D::Nombre));
        Siglas = texto(slot.at(D::Siglas));
        Domicilio = texto(slot.at(D::ViaPublica));
        Numero = slot.at(D::Numero).toLong();
        Letra = texto(slot.at(D::Letra));
        Escal = texto(slot.at(D::Escalera));
        Piso = texto(slot.at(D::Piso));
        Mano = texto(slot.at(D::Mano));
        Provin = slot.at(D::Provincia).toInteger();
        CPost = slot.at(D::CodigoPostal).toLong();
        CMuni = slot.at(D::Municipio).toInteger();
        Munici = texto(slot.at(D::NombreMunicipio));
        Telepre = slot.at(D::TelefonoPrefijo).toInteger();
        TelNum = slot.at(D::TelefonoNumero).toLong();
        // Cargado keeps the whole buffer, including its CSDE slot. CargadoDe later compares that
        // slot to decide whether the buffer can be sent with an update.
        Cargado = std::move(buffer);
        return almacenado;
    });
}

int32_t cKRDeclarante::GuardarDeclarante() {
    return conContexto("cDeclarante.GuardarDeclarante", [&] {
        namespace D = KRBuffer::Declarante;
        // For an insert the CSDE slot is left unset. An update also sends CargadoDe(CSDE), which
        // is empty when Cargado belongs to another record.
        VariantArray slot(0, D::Slots - 1);
        if (Modo != declarante::Nuevo) slot.at(D::CSDE) = CSDE;
        slot.at(D::NIF) = toVariant(NIF);
        slot.at(D::Nombre) = toVariant(Nombre);
        slot.at(D::Siglas) = toVariant(Siglas);
        slot.at(D::ViaPublica) = toVariant(Domicilio);
        slot.at(D::Numero) = Numero;
        slot.at(D::Letra) = toVariant(Letra);
        slot.at(D::Escalera) = toVariant(Escal);
        slot.at(D::Piso) = toVariant(Piso);
        slot.at(D::Mano) = toVariant(Mano);
        slot.at(D::Provincia) = Provin;
        slot.at(D::CodigoPostal) = CPost;
        slot.at(D::Municipio) = CMuni;
        slot.at(D::NombreMunicipio) = toVariant(Munici);
        slot.at(D::TelefonoPrefijo) = Telepre;
        slot.at(D::TelefonoNumero) = TelNum;
        Variant buffer(std::move(slot));
        const int32_t key = GeneralKR::SinPisarOtraCopia([&] {
            if (Modo == declarante::Nuevo) return servidor("cKRDeclarante")->call("GuardarDeclarante", buffer).toLong();
            return servidor("cKRDeclarante")->call("GuardarDeclarante", buffer, CargadoDe(CSDE)).toLong();
        });
        // The returned key is written into the saved buffer, so a following update of the same
        // record passes CargadoDe and sends it as the last-known state.
        buffer.array().at(D::CSDE) = key;
        Cargado = std::move(buffer);
        Modificado = false;
        return key;
    });
}

bool cKRDeclarante::GuardarValidado() {
    // GuardarDeclarante leaves CSDE alone, so the new key is taken here.
    return ListaErrores::GuardarSinRepetir(kNifRepetido, [&] { CSDE = GuardarDeclarante(); });
}

bool cKRDeclarante::AbrirExistente(int32_t csde, const QString& titulo) {
    CSDE = csde;
    Modo = declarante::Existente;
    if (InicializaDatos()) return true;
    GeneralKR::AvisarYaNoExiste(GeneralKR::YaNoExiste::Registro, titulo);
    // Falling back to a blank new record means the editor never shows the fields of a declarant
    // that is gone. Mode Nuevo always succeeds, so the second result is not checked.
    Modo = declarante::Nuevo;
    InicializaDatos();
    return false;
}

Variant cKRDeclarante::CargadoDe(int32_t csde) const {
    const bool delRegistro = Cargado.isArray() && Cargado.array().at(KRBuffer::Declarante::CSDE) == Variant(csde);
    return delRegistro ? Cargado : Variant();
}

int32_t cKRDeclarante::NifRepetido(const QString& strNif) {
    return servidor("cKRDeclarante")->call("NifRepetido", toVariant(strNif)).toLong();
}

bool cKRDeclarante::ValidarDatos() {
    return conContexto("cDeclarante.ValidarDatos", [&] {
        ListaErrores errores;
        if (!declarante::NifValido(NIF)) errores.Anadir(1, 0);
        // The repeated-NIF rule applies only to inserts. A stored record would otherwise meet its
        // own NIF.
        if (Modo == declarante::Nuevo && NifRepetido(NIF) > 0) errores.Anadir(kNifRepetido);
        if (Nombre.isEmpty()) errores.Anadir(7, 1);
        if (Domicilio.isEmpty()) errores.Anadir(8, 2);
        if (Siglas.isEmpty()) errores.Anadir(9, 4);
        if (Provin == 0) errores.Anadir(10, 5);
        if (CPost == 0) errores.Anadir(11, 6);
        // This check runs even when Provin or CPost is 0, so an empty field can add this error
        // alongside its own.
        if (!declarante::CpDeLaProvincia(CPost, Provin)) errores.Anadir(12, 7);
        if (Munici.isEmpty()) errores.Anadir(13, 8);
        if (QString::number(TelNum).size() > 6 && QString::number(Telepre).size() > 2) errores.Anadir(9, 18);
        if (errores.Vacia()) return true;
        errores.Mostrar();
        return false;
    });
}

bool cKRDeclarante::EliminarDeclarante() {
    return conContexto("cDeclarante.EliminarDeclarante",
                       [&] { return servidor("cKRDeclarante")->call("EliminarDeclarante", CSDE).toBool(); });
}

bool cKRDeclarante::TieneDeclaraciones() {
    return conContexto("cDeclarante.TieneDeclaraciones", [&] {
        return servidor("cKRDeclaraciones")->call("TieneDeclaraciones", CSDE).toBool();
    });
}

bool cKRDeclarante::TieneEstablecimientos() {
    return conContexto("cDeclarante.TieneEstablecimientos", [&] {
        return servidor("cKRDeclaraciones")->call("TieneEstablecimientos", CSDE).toBool();
    });
}
