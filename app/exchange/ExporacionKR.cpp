#include "ExporacionKR.h"

#include <sys/stat.h>

#include <QFile>
#include <QSaveFile>

#include "common/Ansi.h"
#include "exchange/FormatoDeclarantes.h"
#include "exchange/cKRExportaciones.h"
#include "common/Conversions.h"
#include "common/DataServer.h"
#include "common/ErrorReport.h"
#include "common/FormHelpers.h"
#include "common/frmKRGestErrores.h"
#include "common/FormHelpers.h"
#include "common/frmKRMsgBox.h"

using dispatch::Variant;
using dispatch::VariantArray;

namespace ExporacionKR {

namespace {

// Runs `paso`; an error leaving it is reported with `formulario` and `evento` while the busy
// pointer is still shown. False when one was.
template <class F>
bool informando(const QString& formulario, const char* evento, F&& paso) {
    return GeneralKR::Atrapar(std::forward<F>(paso), [&](const QString& descripcion) {
        frmKRGestErrores::Mostrar(formulario, QString::fromUtf8(evento), descripcion);
    });
}

// The chosen keys; an export without keys writes an empty file.
std::vector<int32_t> clavesElegidas() {
    const Variant& claves = GeneralKR::objExportaciones().vBufferDtes;
    std::vector<int32_t> resultado;
    if (!claves.isArray()) return resultado;
    const VariantArray& lista = claves.array();
    for (int32_t i = lista.lbound(); i <= lista.ubound(); ++i) resultado.push_back(lista.at(i).toLong());
    return resultado;
}

// Writes one line per chosen declarant still stored. Fallido when one failed, which is then
// reported; Ocupado when another copy of the program held the data file past the wait.
// `omitidos` counts the chosen declarants that another copy of the program deleted, which are
// left out.
Resultado ExportarDeclarantesSolo(QSaveFile& salida, const Ventana& ventana, int32_t& omitidos) {
    const std::vector<int32_t> claves = clavesElegidas();
    const auto total = static_cast<int32_t>(claves.size());
    bool leidos = false;
    const bool sinErrores = informando(QStringLiteral("Módulo de exportación"), "exportacion.ExportarDeclarantesSolo", [&] {
        leidos = GeneralKR::SinEsperaAgotada([&] {
            for (int32_t i = 0; i < total; ++i) {
                cKRExportaciones& exportaciones = GeneralKR::objExportaciones();
                if (exportaciones.DeclaranteAExportar(claves[static_cast<size_t>(i)]))
                    FormatoDeclarantes::escribir(salida, salida.fileName(),
                                                 LineaDeclarante(exportaciones.vBufferDeclarante.array()));
                else
                    ++omitidos;
                if (ventana.avance) ventana.avance(i + 1, total);
            }
        });
    });
    if (!sinErrores) return Resultado::Fallido;
    return leidos ? Resultado::Exportado : Resultado::Ocupado;
}

// Whether `fichero` may take the export: a regular file (the user is asked before it is replaced)
// or a name that is free. A folder, a pipe or a device would be replaced by a regular file, or
// could not be, and is not even opened.
bool DestinoAdmitido(const QString& fichero) {
    struct stat datos {};
    return ::stat(QFile::encodeName(fichero).constData(), &datos) != 0 || S_ISREG(datos.st_mode);
}

// Tells the user how many chosen declarants were left out because they are no longer stored.
void AvisarOmitidos(int32_t omitidos, const QString& titulo) {
    const QString cuantos = QString::number(omitidos);
    GeneralKR::Mensaje(
        GeneralKR::IDI(QStringLiteral("Declarantes elegidos que no se han exportado porque otra copia del programa "
                                      "los ha borrado: ") + cuantos,
                       QStringLiteral("Esportatu ez diren aitortzaile hautatuak, programaren beste kopia batek "
                                      "ezabatu dituelako: ") + cuantos),
        titulo, true);
}

}  // namespace

QString FormatearTexto(const QString& valor, int16_t ancho, const QString& relleno) {
    const qsizetype width = std::max<int16_t>(ancho, 0);
    if (valor.size() >= width) return valor.left(width);
    return valor + relleno.left(1).repeated(width - valor.size());
}

QString FormatearNumero(int32_t valor, int16_t ancho, const QString& relleno) {
    const QString digitos = QString::number(valor);
    if (valor < 0 || digitos.size() > ancho) throw dispatch::runtimeError(dispatch::err::Overflow);
    return relleno.left(1).repeated(ancho - digitos.size()) + digitos;
}

QByteArray LineaDeclarante(const VariantArray& buffer) {
    QString linea;
    for (const FormatoDeclarantes::Campo& campo : FormatoDeclarantes::kCampos) {
        const Variant& valor = buffer.at(campo.slot);
        const auto ancho = static_cast<int16_t>(campo.ancho);
        linea += campo.numerico() ? FormatearNumero(valor.toLong(), ancho, QStringLiteral("0"))
                                  : FormatearTexto(Ansi::soloAnsi(toQString(valor)), ancho, QStringLiteral(" "));
    }
    return Ansi::aAnsi(linea) + FormatoDeclarantes::kFinLinea;
}

Resultado ExportarDeclarantes(const QString& fichero, const Ventana& ventana) {
    if (!DestinoAdmitido(fichero)) {
        GeneralKR::Mensaje(GeneralKR::IDI(QStringLiteral("El fichero seleccionado no es un fichero normal: es una carpeta, "
                                                         "una tubería o un dispositivo. Elija otro fichero."),
                                          QStringLiteral("Hautatutako fitxategia ez da fitxategi arrunta: karpeta, "
                                                         "kanalizazioa edo gailua da. Aukeratu beste fitxategi bat.")),
                           ventana.titulo, true);
        return Resultado::Rehusado;
    }
    if (!GeneralKR::PuedeSobrescribir(fichero, ventana.titulo)) return Resultado::Rehusado;
    Resultado resultado = Resultado::Fallido;
    int32_t omitidos = 0;
    informando(ventana.nombre, "exportacion.ExportarDeclarantes", [&] {
        QSaveFile salida(fichero);
        if (!salida.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            FormatoDeclarantes::fallaFichero(fichero, FormatoDeclarantes::causa(salida));
        if (ventana.empezar) ventana.empezar();
        const Resultado escrito = ExportarDeclarantesSolo(salida, ventana, omitidos);
        if (escrito != Resultado::Exportado) {
            resultado = escrito;
            return;
        }
        if (!salida.commit()) FormatoDeclarantes::fallaFichero(fichero, FormatoDeclarantes::causa(salida));
        resultado = Resultado::Exportado;
    });
    if (resultado == Resultado::Ocupado) GeneralKR::Mensaje(GeneralKR::TextoOtraCopiaOcupada(), ventana.titulo, true);
    if (resultado == Resultado::Exportado && omitidos > 0) AvisarOmitidos(omitidos, ventana.titulo);
    return resultado;
}

}  // namespace ExporacionKR
