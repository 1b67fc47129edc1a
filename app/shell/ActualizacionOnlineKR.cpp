#include "ActualizacionOnlineKR.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "common/frmKRMsgBox.h"
#include "common/Ansi.h"
#include "common/Clock.h"
#include "common/GeneralKR.h"
#include "common/StringTable.h"
#include "Startup.h"
#include "VersionRecord.h"
#include "cKRActOnline.h"
#include "frmKRSinConexion.h"
#include "frmKRVersionCheck.h"

namespace ActualizacionOnlineKR {

namespace {

const QString kVersionIni = QStringLiteral("version.ini");
// The published version file is a few lines; anything much larger is no such file.
constexpr qint64 kTamanoMaximoDescarga = 64 * 1024;
// An INI value is read into a buffer of 1024 characters, its terminating zero included.
constexpr qsizetype kLargoMaximoValor = 1023;
// The classic "Path/File access error".
constexpr int32_t kErrorAccesoFichero = 75;

int& tiempoMaximoDescarga() {
    static int milisegundos = 15000;
    return milisegundos;
}

QString rutaVersionIni() { return GeneralKR::CarpetaPrograma() + '/' + kVersionIni; }

QString numero(uint32_t valor) { return QString::number(valor); }
uint16_t alta(uint32_t mitad) { return uint16_t(mitad >> 16); }
uint16_t baja(uint32_t mitad) { return uint16_t(mitad & 0xFFFF); }

void mostrarVersionNoDisponible() {
    GeneralKR::Aviso(QMessageBox::NoIcon, GeneralKR::kTituloAplicacion, GeneralKR::Texto(207), nullptr);
}

// The update query: the update address, the program's name and the language.
QString consultaActualizacion() {
    return GeneralKR::objActOnline().URLAct + QStringLiteral("?Programa=RAREVURIDO&idioma=") +
           (GeneralKR::intIdioma == 0 ? QStringLiteral("c") : QStringLiteral("e"));
}

// Whether a top-level preferences dialog is showing (the check then always shows its result).
bool preferenciasVisibles() {
    for (QWidget* ventana : QApplication::topLevelWidgets())
        if (ventana->objectName() == QLatin1String("frmKRPreferencias") && ventana->isVisible())
            return true;
    return false;
}

// Shows one of the check's dialogs modally, with the default pointer while it is open.
template <class Dialogo>
void mostrarDialogo() {
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    Dialogo dialogo;
    dialogo.exec();
    QApplication::restoreOverrideCursor();
}

// What became of the copy of a reply into the file.
enum class Copia {
    Bien,      // all that arrived so far is in the file
    Excedida,  // the reply grew too large to be the file
    Fallida,   // the file could not be written
};

// Copies a reply into the file as it arrives.
Copia copiar(QNetworkReply& respuesta, QSaveFile& destino) {
    const QByteArray llegado = respuesta.readAll();
    if (destino.size() + llegado.size() > kTamanoMaximoDescarga) return Copia::Excedida;
    return destino.write(llegado) == llegado.size() ? Copia::Bien : Copia::Fallida;
}

// Whether the server answered with the file (a local file has no status).
bool estadoCorrecto(QNetworkReply& respuesta) {
    const int estado = respuesta.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return estado == 0 || estado / 100 == 2;
}

// The bytes of a text file: UTF-8 when they are valid UTF-8, otherwise Windows-1252, the code
// page of the Windows tools the published file may be written with.
QString decodificar(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8(bytes);
    if (!utf8.hasError()) return texto;
    return Ansi::desdeAnsi(bytes);
}

// An INI value as the classic readers give it: the blanks around it removed, then one pair of
// double quotes that encloses the whole value.
QString valorSinComillas(const QString& bruto) {
    const QString valor = bruto.trimmed();
    if (valor.size() >= 2 && valor.startsWith(QLatin1Char('"')) && valor.endsWith(QLatin1Char('"')))
        return valor.mid(1, valor.size() - 2);
    return valor;
}

// The value of `clave` in `seccion` of the INI text, or none.
std::optional<QString> valorINI(const QString& texto, const QString& seccion,
                                const QString& clave) {
    bool enSeccion = false;
    for (const QString& bruta : texto.split(QLatin1Char('\n'))) {
        const QString linea = bruta.trimmed();
        if (linea.startsWith(QLatin1Char('[')) && linea.endsWith(QLatin1Char(']'))) {
            enSeccion = linea.mid(1, linea.size() - 2).trimmed().compare(
                            seccion, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (enSeccion && igual > 0 &&
            linea.left(igual).trimmed().compare(clave, Qt::CaseInsensitive) == 0)
            return valorSinComillas(linea.mid(igual + 1)).left(kLargoMaximoValor);
    }
    return std::nullopt;
}

}  // namespace

void setTiempoMaximoDescarga(int milisegundos) { tiempoMaximoDescarga() = milisegundos; }

void ObtenerVersionPrograma() {
    auto& act = GeneralKR::objActOnline();
    act.ActFile = GeneralKR::CarpetaPrograma() + QStringLiteral("/KIRU");
    const std::optional<VersionRecord> registro =
        VersionInfo::size(act.ActFile) == 0
            ? std::nullopt
            : VersionInfo::fixedRecord(VersionInfo::read(act.ActFile));
    if (!registro) return mostrarVersionNoDisponible();
    act.ProgVer1 = numero(alta(registro->fileVersionMS));
    act.ProgVer2 = numero(baja(registro->fileVersionMS));
    act.ProgVer3 = numero(baja(registro->fileVersionLS));
    GeneralKR::strVersion = act.ProgVer1 + '.' + act.ProgVer2 + '.' + act.ProgVer3;
    GeneralKR::strVersionProducto =
        numero(alta(registro->productVersionMS)) + '.' + numero(baja(registro->productVersionMS)) +
        '.' + numero(alta(registro->productVersionLS)) + '.' +
        numero(baja(registro->productVersionLS));
}

int16_t DescargarFichero(const QString& url, const QString& fichero) {
    QSaveFile destino(fichero);
    if (!destino.open(QIODevice::WriteOnly)) return kSinConexion;
    QNetworkAccessManager red;
    std::unique_ptr<QNetworkReply> respuesta(red.get(QNetworkRequest(QUrl(url))));
    QEventLoop espera;
    Copia copia = Copia::Bien;
    bool agotado = false;
    QObject::connect(respuesta.get(), &QNetworkReply::readyRead, &espera, [&] {
        if (copia == Copia::Bien) copia = copiar(*respuesta, destino);
        if (copia != Copia::Bien) respuesta->abort();
    });
    QObject::connect(respuesta.get(), &QNetworkReply::finished, &espera, &QEventLoop::quit);
    QTimer::singleShot(tiempoMaximoDescarga(), &espera, [&] {
        agotado = true;
        respuesta->abort();
    });
    if (!respuesta->isFinished()) espera.exec();
    if (copia == Copia::Bien && !agotado && respuesta->error() == QNetworkReply::NoError)
        copia = copiar(*respuesta, destino);
    const bool llegado = !agotado && estadoCorrecto(*respuesta);
    const bool completo = llegado && copia == Copia::Bien &&
                          respuesta->error() == QNetworkReply::NoError;
    if (!completo) {
        destino.cancelWriting();
        // The server sent a file, but far too large to be the published version's.
        return llegado && copia == Copia::Excedida ? kIlegible : kSinConexion;
    }
    return destino.commit() && QFile::exists(fichero) ? kLeido : kSinConexion;
}

int16_t DescargarVersionIni() {
    // Whatever lies at the name goes first, a link to nothing included: the download never
    // writes where a link leads.
    const QFileInfo anterior(rutaVersionIni());
    if ((anterior.exists() || anterior.isSymLink()) && !QFile::remove(rutaVersionIni()))
        throw dispatch::ComError(kErrorAccesoFichero, "KIRU", "Path/File access error");
    return DescargarFichero(consultaActualizacion(), rutaVersionIni());
}

QString LeerINI(const QString& seccion, const QString& clave, const QString& fichero) {
    QFile ini(fichero);
    if (!ini.open(QIODevice::ReadOnly)) return {};
    return valorINI(decodificar(ini.read(kTamanoMaximoDescarga)), seccion, clave)
        .value_or(QStringLiteral(" "))
        .trimmed();
}

bool EsDireccionWeb(const QString& direccion) {
    const QUrl url(direccion, QUrl::StrictMode);
    const QString esquema = url.scheme();
    return url.isValid() && !url.host().isEmpty() &&
           (esquema == QLatin1String("http") || esquema == QLatin1String("https"));
}

int16_t LeerVersionIni() {
    auto& act = GeneralKR::objActOnline();
    const QString seccion = QStringLiteral("informacion");
    const QStringList partes = LeerINI(seccion, QStringLiteral("currentversion"), rutaVersionIni())
                                   .split(QLatin1Char('.'));
    if (partes.size() < 3) return kIlegible;
    act.ActVer1 = partes[0];
    act.ActVer2 = partes[1];
    act.ActVer3 = partes[2];
    act.ActDownloadURL = LeerINI(seccion, QStringLiteral("downloadurl"), rutaVersionIni());
    act.ActDescripcion = LeerINI(seccion, QStringLiteral("descripcion"), rutaVersionIni());
    if (act.ActVer1.trimmed() != act.ProgVer1.trimmed() ||
        act.ActVer2.trimmed() != act.ProgVer2.trimmed() ||
        act.ActVer3.trimmed() != act.ProgVer3.trimmed())
        act.ComVer = 1;
    return kLeido;
}

void ComprobarActualizacion() {
    auto& act = GeneralKR::objActOnline();
    Clock::waitUntil(Clock::seconds() + 1);
    int16_t descarga = 0;
    try {
        descarga = DescargarVersionIni();
    } catch (const dispatch::ComError&) {
        return;  // a failure while preparing the download ends the check silently
    }
    // No connection, or a file that arrived but cannot be read.
    const int16_t resultado = descarga == kLeido ? LeerVersionIni() : descarga;
    if (resultado != kLeido) {
        act.SitAct = resultado;
        return mostrarDialogo<frmKRSinConexion>();
    }
    if (act.ComVer == 1 || preferenciasVisibles()) mostrarDialogo<frmKRVersionCheck>();
    act.SitAct = kLeido;
}

}  // namespace ActualizacionOnlineKR
