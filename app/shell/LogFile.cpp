#include "LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace GeneralKR {

namespace {

// The alternative names tried before giving up.
constexpr int kMaxNombres = 100;

enum class Resultado { Escrito, Ocupado, Imposible };

// Closes a descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

bool escribirTodo(int fd, const QByteArray& texto) {
    const char* datos = texto.constData();
    qsizetype quedan = texto.size();
    while (quedan > 0) {
        const ssize_t escritos = ::write(fd, datos, static_cast<size_t>(quedan));
        if (escritos < 0 && errno == EINTR) continue;
        if (escritos <= 0) return false;
        datos += escritos;
        quedan -= escritos;
    }
    return true;
}

// Opens `ruta` without following a link (a new file only when `nueva`) and writes `texto` when
// it is a regular file of this user with no other name.
Resultado escribirEn(const QString& ruta, const QByteArray& texto, bool nueva) {
    const QByteArray local = QFile::encodeName(ruta);
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (nueva ? O_EXCL : 0);
    const Descriptor archivo{::open(local.constData(), flags, 0600)};
    if (archivo.fd < 0) {
        switch (errno) {
            case EEXIST:  // a new name that is taken
            case ELOOP:   // a link
            case EACCES:  // someone else's file
            case EPERM:
            case ENXIO:   // a pipe nobody reads
            case ETXTBSY: return Resultado::Ocupado;
            default: return Resultado::Imposible;
        }
    }
    struct stat estado {};
    if (::fstat(archivo.fd, &estado) != 0) return Resultado::Imposible;
    if (!S_ISREG(estado.st_mode) || estado.st_uid != ::geteuid() || estado.st_nlink != 1)
        return Resultado::Ocupado;
    if (::ftruncate(archivo.fd, 0) != 0 || !escribirTodo(archivo.fd, texto)) return Resultado::Imposible;
    return Resultado::Escrito;
}

// "<name> (n).<ext>" beside `nombre`.
QString otroNombre(const QString& nombre, int n) {
    const QFileInfo info(nombre);
    const QString carpeta = nombre.left(nombre.size() - info.fileName().size());
    const QString extension = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    return carpeta + info.completeBaseName() + QStringLiteral(" (%1)").arg(n) + extension;
}

}  // namespace

QString EscribirLog(const QString& nombre, const QByteArray& texto) {
    switch (escribirEn(nombre, texto, false)) {
        case Resultado::Escrito:
        case Resultado::Imposible: return nombre;
        case Resultado::Ocupado: break;
    }
    for (int n = 2; n <= kMaxNombres; ++n) {
        const QString otro = otroNombre(nombre, n);
        switch (escribirEn(otro, texto, true)) {
            case Resultado::Escrito: return otro;
            case Resultado::Imposible: return nombre;
            case Resultado::Ocupado: break;
        }
    }
    return nombre;
}

}  // namespace GeneralKR
