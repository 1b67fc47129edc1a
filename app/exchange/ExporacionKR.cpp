#include "ExporacionKR.h"

#include <QFileInfo>
#include <QSaveFile>

#include "exchange/Ansi.h"
#include "exchange/FormatoDeclarantes.h"
#include "exchange/cKRExportaciones.h"
#include "shell/Conversions.h"
#include "shell/StringTable.h"
#include "shell/frmKRGestErrores.h"
#include "shell/frmKRMsgBox.h"

using dispatch::Variant;
using dispatch::VariantArray;

namespace ExporacionKR {

namespace {

void informar(const QString& formulario, const char* evento, const dispatch::ComError& error) {
    frmKRGestErrores::Mostrar(formulario, QString::fromUtf8(evento), QString::fromStdString(error.description()));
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

void escribir(QSaveFile& salida, const QByteArray& bytes) {
    if (salida.write(bytes) != bytes.size()) FormatoDeclarantes::fallaFichero(salida.fileName(), salida.errorString());
}

// Writes one line per chosen declarant; false when one failed, which is then reported.
bool ExportarDeclarantesSolo(QSaveFile& salida, const Ventana& ventana) {
    const std::vector<int32_t> claves = clavesElegidas();
    const auto total = static_cast<int32_t>(claves.size());
    try {
        for (int32_t i = 0; i < total; ++i) {
            cKRExportaciones& exportaciones = GeneralKR::objExportaciones();
            exportaciones.DeclaranteAExportar(claves[static_cast<size_t>(i)]);
            escribir(salida, LineaDeclarante(exportaciones.vBufferDeclarante.array()));
            if (ventana.avance) ventana.avance(i + 1, total);
        }
    } catch (const dispatch::ComError& error) {
        informar(QStringLiteral("Módulo de exportación"), "exportacion.ExportarDeclarantesSolo", error);
        return false;
    }
    return true;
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
    if (QFileInfo::exists(fichero) && GeneralKR::Mensaje(GeneralKR::Texto(108), ventana.titulo, false) != 1)
        return Resultado::Rehusado;
    try {
        QSaveFile salida(fichero);
        if (!salida.open(QIODevice::WriteOnly)) FormatoDeclarantes::fallaFichero(fichero, salida.errorString());
        if (ventana.empezar) ventana.empezar();
        if (!ExportarDeclarantesSolo(salida, ventana)) return Resultado::Fallido;
        if (!salida.commit()) FormatoDeclarantes::fallaFichero(fichero, salida.errorString());
        return Resultado::Exportado;
    } catch (const dispatch::ComError& error) {
        informar(ventana.nombre, "exportacion.ExportarDeclarantes", error);
        return Resultado::Fallido;
    }
}

}  // namespace ExporacionKR
