#include "ImportacionKR.h"

#include <QFile>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "common/Ansi.h"
#include "exchange/cKRImportaciones.h"
#include "records/cKRDeclarante.h"
#include "common/Conversions.h"
#include "common/DataServer.h"
#include "common/ErrorReport.h"
#include "common/FormHelpers.h"
#include "common/LogFile.h"
#include "common/Rutas.h"
#include "common/StringTable.h"
#include "common/frmKRMsgBox.h"

using dispatch::Variant;
using dispatch::VariantArray;
using FormatoDeclarantes::Linea;
using FormatoDeclarantes::LectorLineas;

namespace ImportacionKR {

namespace {

namespace S = KRBuffer::Declarante;
constexpr int32_t kFilas = 18;  // rows 0 to 17 of a parsed record
constexpr int32_t kResumen = 9;
// The name its errors are reported with.
const QString kFormulario = QStringLiteral("Importacion");

struct Texto {
    const char* castellano;
    const char* euskera;
};
constexpr std::array<Texto, 15> kTextosError = {{
    {"El NIF es erróneo o carece de dígito de control", "IFZ okerra da edo kontrol-digitua falta zaio"},
    {"Falta el nombre del declarante", "Aitortzailearen izena falta da"},
    {"Debe seleccionarse el tipo de vía pública", "Kale-mota aukeratu behar da"},
    {"Falta el nombre de la provincia", "Probintziaren izena falta da"},
    {"El código postal es incorrecto", "Posta-kodea ez da zuzena"},
    {"El código postal no coincide con el código de provincia", "Posta-kodea ez dator bat probintziaren kodearekin"},
    {"Falta el nombre del municipio", "Udalerriaren izena falta da"},
    {"Falta el nombre de la vía pública", "Kalearen izena falta da"},
    {"El número de la vivienda debe ser numérico", "Zenbakia eremuak zenbakizkoa izan behar du"},
    {"El Código de Provincia debe ser numérico", "Probintziaren Kodea eremuak zenbakizkoa izan behar du"},
    {"El Código Postal debe ser numérico", "Posta-Kodea eremuak zenbakizkoa izan behar du"},
    {"El Prefijo debe ser numérico", "Telefonoaren Aurrezenbakia eremuak zenbakizkoa izan behar du"},
    {"El Número de Teléfono debe ser numérico", "Telefono-Zenbakia eremuak zenbakizkoa izan behar du"},
    {"El registro que se desea importar carece de la longitud requerida.",
     "Inportatu nahi duzun erregistroak ez du behar den luzera."},
    {"El código de municipio debe ser numérico.", "Udalerriaren kodea numerikoa izan behar da."},
}};

QString idi(const Texto& texto) {
    return GeneralKR::IDI(QString::fromUtf8(texto.castellano), QString::fromUtf8(texto.euskera));
}

void guardarResumen(const Contadores& cuenta) {
    VariantArray resumen(0, kResumen - 1);
    const std::array<int32_t, 5> valores = cuenta.enOrden();
    for (int32_t i = 0; i < kResumen; ++i) resumen.at(i) = i < 5 ? valores[static_cast<size_t>(i)] : 0;
    GeneralKR::objImportaciones().vBufferImportados = std::move(resumen);
}

// The import error log of a run. The entries of an incorrect line are written whole or not at
// all, so that the log holds exactly the lines the run counts as incorrect.
class RegistroErrores {
public:
    RegistroErrores() : ruta_(FicheroErrores()), log_(ruta_) {}

    // Creates or empties the log; whatever lies at its name is never written through.
    void abrir() {
        QString motivo;
        if (!GeneralKR::AbrirFicheroPropio(log_, motivo)) FormatoDeclarantes::fallaFichero(ruta_, motivo);
    }

    // Writes the entries of the incorrect line `linea`. When they cannot all be written the log
    // is cut back to the lines before it, and the error raised says what the log then holds.
    void EscribirErrores(const std::vector<int>& errores, int32_t linea, const QString& nif) {
        QByteArray entradas;
        for (const int codigo : errores)
            entradas += Ansi::aAnsi(LineaError(linea, nif, codigo)) + FormatoDeclarantes::kFinLinea;
        const qint64 antes = log_.pos();
        try {
            FormatoDeclarantes::escribir(log_, ruta_, entradas);
        } catch (const dispatch::ComError& error) {
            throw error.withSuffix((QStringLiteral("\n") + estado(log_.resize(antes), linea)).toStdString());
        }
        ++lineas_;
    }

private:
    // What the log holds after the entries of `linea` failed (`recortado`: they were taken out).
    QString estado(bool recortado, int32_t linea) const {
        QString texto =
            lineas_ == 0 && recortado
                ? GeneralKR::IDI(QStringLiteral("El fichero de errores ha quedado vacío."),
                                 QStringLiteral("Errore-fitxategia hutsik geratu da."))
                : GeneralKR::IDI(QStringLiteral("El fichero de errores recoge las %1 primeras líneas incorrectas."),
                                 QStringLiteral("Errore-fitxategiak lehenengo %1 lerro okerrak jasotzen ditu."))
                      .arg(lineas_);
        if (!recortado)
            texto += GeneralKR::IDI(QStringLiteral(" Su última línea está incompleta."),
                                    QStringLiteral(" Azken lerroa osatu gabe dago."));
        return texto + GeneralKR::IDI(QStringLiteral(" La importación se ha detenido en la línea %1."),
                                      QStringLiteral(" Inportazioa %1. lerroan gelditu da."))
                           .arg(linea);
    }

    const QString ruta_;
    QFile log_;  // opened by descriptor: it no longer knows its name
    int32_t lineas_ = 0;  // incorrect lines whose entries are in the log
};

// The number fields of a valid record as the numbers they hold, so that the data server stores
// exactly the value that was checked.
void convertirNumeros(VariantArray& registro) {
    for (const FormatoDeclarantes::Campo& campo : FormatoDeclarantes::kCampos)
        if (campo.numerico())
            registro.at(campo.slot, 0) = NumeroCampo(toQString(registro.at(campo.slot, 0)), campo.maximo);
}

// Stores a valid record: a new declarant, or in place of the one with its NIF when the user
// agrees (or the run is automatic). A declarant with the NIF that another copy of the program
// stores between the question and the insert is not stored twice: the record goes the way of a
// NIF stored before. Each counter is raised once its store has succeeded.
void Almacenar(Variant registro, const QString& nif, bool automatico, Contadores& cuenta) {
    convertirNumeros(registro.array());
    int32_t clave = GeneralKR::objDeclarante().NifRepetido(nif);
    cKRImportaciones& importaciones = GeneralKR::objImportaciones();
    if (clave <= 0) {
        importaciones.vBufferImportados = registro;
        if (GeneralKR::SinRepetir([&] { importaciones.ImportarDeclarante(0); })) {
            ++cuenta.importados;
            return;
        }
        clave = GeneralKR::objDeclarante().NifRepetido(nif);
    }
    if (!automatico &&
        GeneralKR::Mensaje(GeneralKR::Texto(122) + nif + GeneralKR::Texto(123), GeneralKR::Texto(16), false) != 1) {
        ++cuenta.ignorados;
        return;
    }
    importaciones.vBufferImportados = std::move(registro);
    importaciones.ImportarDeclarante(clave);
    ++cuenta.sustituidos;
}

// Tells the user that another copy of the program held the data file past the wait at line
// `linea`: nothing was stored, or the run stopped there and what was stored before stays.
void AvisarOtraCopiaOcupada(int32_t linea, const Contadores& cuenta) {
    const int32_t guardados = cuenta.importados + cuenta.sustituidos;
    const QString texto =
        guardados == 0
            ? GeneralKR::TextoOtraCopiaOcupada()
            : GeneralKR::IDI(QStringLiteral("Otra copia del programa está guardando datos: la importación se ha detenido "
                                            "en la línea %1. Declarantes guardados de las líneas anteriores: %2. "
                                            "Inténtelo de nuevo dentro de un momento"),
                             QStringLiteral("Programaren beste kopia bat datuak gordetzen ari da: inportazioa %1. "
                                            "lerroan gelditu da. Aurreko lerroetatik gordetako aitortzaileak: %2. "
                                            "Saiatu berriro une batean"))
                  .arg(linea)
                  .arg(guardados);
    GeneralKR::Mensaje(texto, GeneralKR::Texto(16), true);
}

// The loop over the lines; false when an error stopped it (it is reported) or another copy of the
// program held the data file past the wait (the user is told, and the result says so).
bool ImportarDeclarantes(LectorLineas& lector, RegistroErrores& log, int32_t total, const Opciones& opciones,
                         Resultado& resultado) {
    Contadores& cuenta = resultado.cuenta;
    int32_t numero = 1;
    bool sinEspera = true;
    const bool sinErrores = GeneralKR::AtraparErrores(kFormulario, "Importacion.ImportarDeclarantes", [&] {
        sinEspera = GeneralKR::SinEsperaAgotada([&] {
            for (Linea linea; lector.siguiente(linea); ++numero) {
                Variant registro = DesglosarRegistro(Ansi::desdeAnsi(linea.inicio));
                const QString nif = toQString(registro.array().at(S::NIF, 0));
                const std::vector<int> errores = Validar(registro, linea.longitudCorrecta, declarante::NifValido);
                if (errores.empty()) {
                    Almacenar(std::move(registro), nif, opciones.automatico, cuenta);
                } else {
                    log.EscribirErrores(errores, numero, nif);
                    ++cuenta.incorrectos;
                }
                if (opciones.avance) opciones.avance(numero, total);
            }
        });
    });
    resultado.otraCopiaOcupada = !sinEspera;
    if (!sinEspera) AvisarOtraCopiaOcupada(numero, cuenta);
    return sinErrores && sinEspera;
}

int32_t contarLineas(std::istream& entrada) {
    LectorLineas lector(entrada);
    Linea linea;
    int64_t lineas = 0;
    while (lector.siguiente(linea)) ++lineas;
    if (lineas > std::numeric_limits<int32_t>::max()) throw dispatch::runtimeError(dispatch::err::Overflow);
    return static_cast<int32_t>(lineas);
}

std::filesystem::path ruta(const QString& fichero) { return std::filesystem::path(QFile::encodeName(fichero).toStdString()); }

// Whether `fichero` is the error log itself (the same file, whatever its name). A link at the
// log's name is no log: the run puts a file of its own in its place.
bool esElFicheroDeErrores(const std::filesystem::path& fichero) {
    const std::filesystem::path log = ruta(FicheroErrores());
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(log, ec)) &&
           std::filesystem::equivalent(fichero, log, ec);
}

void avisar(const QString& texto) { GeneralKR::Mensaje(texto, GeneralKR::Texto(16), true); }

}  // namespace

Variant DesglosarRegistro(const QString& linea) {
    VariantArray registro(0, kFilas - 1, 0, 1);
    for (const FormatoDeclarantes::Campo& campo : FormatoDeclarantes::kCampos) {
        registro.at(campo.slot, 0) = toVariant(linea.mid(campo.posicion - 1, campo.ancho));
        registro.at(campo.slot, 1) = campo.etiqueta;
    }
    return registro;
}

int32_t NumeroCampo(const QString& texto, int32_t maximo) {
    const QString digitos = GeneralKR::Recortar(texto);
    if (digitos.isEmpty()) return -1;
    int64_t valor = 0;
    for (const QChar c : digitos) {
        if (c < u'0' || c > u'9') return -1;
        valor = valor * 10 + (c.unicode() - u'0');
        if (valor > maximo) return -1;
    }
    return static_cast<int32_t>(valor);
}

std::vector<int> Validar(const Variant& registro, bool longitudCorrecta,
                         const std::function<bool(const QString&)>& nifValido) {
    std::vector<int> errores;
    if (!longitudCorrecta) errores.push_back(Codigo::Longitud);
    const VariantArray& filas = registro.array();
    int32_t provincia = -1;
    // The fields in slot order, which is the order of their checks.
    for (const FormatoDeclarantes::Campo& campo : FormatoDeclarantes::kCampos) {
        const QString texto = toQString(filas.at(campo.slot, 0));
        const auto vacio = [&](int codigo) {
            if (GeneralKR::Recortar(texto).isEmpty()) errores.push_back(codigo);
        };
        const auto numero = [&](int codigo) {
            const int32_t valor = NumeroCampo(texto, campo.maximo);
            if (valor < 0) errores.push_back(codigo);
            return valor;
        };
        switch (campo.slot) {
        case S::NIF:
            if (!nifValido(texto)) errores.push_back(Codigo::NIF);
            break;
        case S::Nombre:
            vacio(Codigo::Nombre);
            break;
        case S::Siglas:
        case S::ViaPublica:
            vacio(Codigo::ViaPublica);
            break;
        case S::Numero:
            numero(Codigo::Numero);
            break;
        case S::Provincia:
            provincia = numero(Codigo::ProvinciaNumerica);
            vacio(Codigo::Provincia);
            break;
        case S::CodigoPostal: {
            const int32_t cp = numero(Codigo::CPNumerico);
            if (cp >= 0 && provincia >= 0 && !declarante::CpDeLaProvincia(cp, provincia))
                errores.push_back(Codigo::ProvinciaCP);
            break;
        }
        case S::Municipio:
            numero(Codigo::CMNumerico);
            break;
        case S::NombreMunicipio:
            vacio(Codigo::Municipio);
            break;
        case S::TelefonoPrefijo:
            numero(Codigo::Prefijo);
            break;
        case S::TelefonoNumero:
            numero(Codigo::Telefono);
            break;
        default:
            break;
        }
    }
    return errores;
}

QString TextoError(int codigo) {
    if (codigo < 1 || codigo > static_cast<int>(kTextosError.size())) return {};
    return idi(kTextosError[static_cast<size_t>(codigo - 1)]);
}

QString LineaError(int64_t linea, const QString& nif, int codigo) {
    return GeneralKR::IDI(QStringLiteral("Linea "), QStringLiteral("Lerroa ")) + QString::number(linea) +
           GeneralKR::IDI(QStringLiteral(" - NIF "), QStringLiteral(" - IFK ")) + nif + QStringLiteral(": ") +
           TextoError(codigo);
}

QString FicheroErrores() { return GeneralKR::CarpetaPrograma() + QStringLiteral("/Errores.log"); }

Resultado Import(const QString& fichero, const Opciones& opciones) {
    Resultado resultado;
    guardarResumen(resultado.cuenta);
    GeneralKR::AtraparErrores(kFormulario, "Importacion.Import", [&] {
        const std::filesystem::path entrada = ruta(fichero);
        if (!std::filesystem::exists(entrada)) return avisar(GeneralKR::Texto(139));
        if (esElFicheroDeErrores(entrada))
            return avisar(idi({"El fichero indicado es el fichero de errores de la importación.",
                               "Aipatutako fitxategia inportazioaren errore-fitxategia da."}));
        if (!std::filesystem::is_regular_file(entrada)) FormatoDeclarantes::fallaFichero(fichero, QStringLiteral("no es un fichero"));
        std::ifstream lectura(entrada, std::ios::binary);
        if (!lectura) FormatoDeclarantes::fallaFichero(fichero, QString::fromLocal8Bit(std::strerror(errno)));
        const int32_t lineas = contarLineas(lectura);
        lectura.clear();
        lectura.seekg(0);
        RegistroErrores log;
        log.abrir();
        if (lineas > 0 && opciones.empezar) opciones.empezar();
        LectorLineas lector(lectura);
        const bool completa = ImportarDeclarantes(lector, log, lineas, opciones, resultado);
        guardarResumen(resultado.cuenta);
        if (completa) GeneralKR::objDeclarante().Modificado = false;
    });
    return resultado;
}

}  // namespace ImportacionKR
