#include "ArchivoParcial.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>

#include "QtPageDevice.h"
#include "dispatch/HeldFile.h"

namespace {

bool& sinNombrePermitido() {
    static bool permitido = true;
    return permitido;
}

QByteArray nativa(const QString& ruta) { return QFile::encodeName(ruta); }

// ".kiru-" and six random letters and digits, ".pdf.part".
QString nombreParte() {
    static const char kSignos[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString nombre = QStringLiteral(".kiru-");
    for (int i = 0; i < 6; ++i)
        nombre += QLatin1Char(kSignos[QRandomGenerator::global()->bounded(int(sizeof kSignos) - 1)]);
    return nombre + QStringLiteral(".pdf.part");
}

const QRegularExpression& patronParte() {
    static const QRegularExpression patron(QStringLiteral("^\\.kiru-[A-Za-z0-9]{6}\\.pdf\\.part$"));
    return patron;
}

// A file without a name in `carpeta`, reachable through /proc for writing and for naming it;
// -1 when the file system or the system has none.
int abrirSinNombre(const QString& carpeta) {
    const int fd = ::open(nativa(carpeta).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    if (::access(nativa(QStringLiteral("/proc/self/fd/%1").arg(fd)).constData(), F_OK) == 0) return fd;
    ::close(fd);
    return -1;
}

// Renames `de` to `a` unless something is at `a` already (then fails with EEXIST).
int renombrarSinReemplazar(const QByteArray& de, const QByteArray& a) {
    if (::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, a.constData(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return -1;
    // A file system that cannot rename without replacing: a second name refuses to replace too.
    if (::link(de.constData(), a.constData()) == 0) {
        ::unlink(de.constData());
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP) return -1;
    // Nor has it second names: look at the name, without following a link, just before.
    struct stat st;
    if (::lstat(a.constData(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return errno == ENOENT ? ::rename(de.constData(), a.constData()) : -1;
}

}  // namespace

ArchivoParcial::ArchivoParcial(const QString& carpeta) : carpeta_(carpeta) {
    if (sinNombrePermitido() && (fd_ = abrirSinNombre(carpeta)) >= 0) {
        ruta_ = QStringLiteral("/proc/self/fd/%1").arg(fd_);
        return;
    }
    for (int intento = 0; intento < 100; ++intento) {
        const QString parte = QDir(carpeta).filePath(nombreParte());
        // Held while the file is written: a later run leaves a part file that is still held.
        fd_ = dispatch::createHeld(nativa(parte).toStdString());
        if (fd_ >= 0) {
            parte_ = ruta_ = parte;
            return;
        }
        if (errno != EEXIST) break;
    }
    RaisePrinterError(FalloImpresora::CrearFichero, carpeta);
}

ArchivoParcial::~ArchivoParcial() {
    if (!nombrado_ && !parte_.isEmpty()) ::unlink(nativa(parte_).constData());
    if (fd_ >= 0) ::close(fd_);
}

QString ArchivoParcial::Nombrar(const std::function<QString(int n)>& nombre) {
    if (::fsync(fd_) != 0) RaisePrinterError(FalloImpresora::EscribirFichero, carpeta_);
    for (int n = 1;; ++n) {
        const QString destino = QDir(carpeta_).filePath(nombre(n));
        const int hecho = parte_.isEmpty() ? ::linkat(AT_FDCWD, nativa(ruta_).constData(), AT_FDCWD,
                                                      nativa(destino).constData(), AT_SYMLINK_FOLLOW)
                                           : renombrarSinReemplazar(nativa(parte_), nativa(destino));
        if (hecho == 0) {
            nombrado_ = true;
            return destino;
        }
        if (errno != EEXIST) RaisePrinterError(FalloImpresora::NombrarFichero, destino);
    }
}

void ArchivoParcial::setSinNombrePermitido(bool permitido) { sinNombrePermitido() = permitido; }

void BorrarPartesAbandonadas(const QString& carpeta) {
    const QDir dir(carpeta);
    const QStringList partes =
        dir.entryList({QStringLiteral(".kiru-*.pdf.part")}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& nombre : partes)
        if (patronParte().match(nombre).hasMatch()) dispatch::removeIfAbandoned(nativa(dir.filePath(nombre)).toStdString());
}
