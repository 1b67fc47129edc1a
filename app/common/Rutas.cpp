/*
 * Resolves the program folder, which is a test's chosen folder or else the executable's folder. It
 * derives the data folder and the two database paths from it and stores them in the shared globals
 * strRutaBD, strMdbMod and strMdbLec.
 */
#include "Rutas.h"

#include <QCoreApplication>

#include "FormHelpers.h"
#include "GeneralKR.h"
#include "dispatch/ComError.h"

namespace GeneralKR {

namespace {

QString& carpetaElegida() {
    static QString carpeta;
    return carpeta;
}

}  // namespace

QString CarpetaPrograma() {
    return carpetaElegida().isEmpty() ? QCoreApplication::applicationDirPath() : carpetaElegida();
}

void setCarpetaPrograma(const QString& carpeta) { carpetaElegida() = carpeta; }

QString RutaDatos(const QString& carpetaPrograma) {
    // Example: in "C:/App/Cliente/bin" the match is at 7, and left(6) drops the slash before it,
    // giving "C:/App/Tablas/".
    const qsizetype p = carpetaPrograma.indexOf(QLatin1String("cliente"), 0, Qt::CaseInsensitive);
    if (p < 0) return carpetaPrograma + QStringLiteral("/Tablas/");
    // The text before the character that precedes the match (normally the "/" before it).
    if (p < 1) throw dispatch::runtimeError(dispatch::err::InvalidProcedureCall);
    return carpetaPrograma.left(p - 1) + QStringLiteral("/Tablas/");
}

QString CarpetaCopias() { return CarpetaPrograma() + QStringLiteral("/backups/"); }

void InicializarTodo() {
    ConContexto("General.InicializarTodo", [] {
        strRutaBD = RutaDatos(CarpetaPrograma());
        strMdbMod = strRutaBD + QStringLiteral("KIRUMOD.mdb");
        strMdbLec = strRutaBD + QStringLiteral("KIRULEC.mdb");
    });
}

}  // namespace GeneralKR
