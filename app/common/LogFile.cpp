#include "LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <utility>

namespace GeneralKR {

namespace {

// The alternative names tried before giving up.
constexpr int kMaxNombres = 100;

enum class Resultado { Escrito, Ocupado, Imposible };

// Closes a descriptor on every way out unless it is handed on.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }
    int soltar() { return std::exchange(fd_, -1); }

private:
    int fd_;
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

// Opens `ruta` for writing without following a link (a new file with `modo` only when `nueva`)
// and empties it. Gives the descriptor when the name holds a regular file of this user with no
// other name; otherwise -1 with `estado` Ocupado when the name holds anything else and Imposible
// when nothing can be opened there, and `error` saying why.
int abrirSinEnlace(const QByteArray& ruta, bool nueva, mode_t modo, Resultado& estado, int& error) {
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (nueva ? O_EXCL : 0);
    Descriptor archivo{::open(ruta.constData(), flags, modo)};
    error = errno;
    if (archivo.fd() < 0) {
        switch (error) {
            case EEXIST:  // a new name that is taken
            case ELOOP:   // a link
            case EACCES:  // someone else's file
            case EPERM:
            case ENXIO:   // a pipe nobody reads
            case ETXTBSY: estado = Resultado::Ocupado; return -1;
            default: estado = Resultado::Imposible; return -1;
        }
    }
    struct stat datos {};
    if (::fstat(archivo.fd(), &datos) != 0) {
        error = errno;
        estado = Resultado::Imposible;
        return -1;
    }
    if (!S_ISREG(datos.st_mode) || datos.st_uid != ::geteuid() || datos.st_nlink != 1) {
        error = EEXIST;
        estado = Resultado::Ocupado;
        return -1;
    }
    if (::ftruncate(archivo.fd(), 0) != 0) {
        error = errno;
        estado = Resultado::Imposible;
        return -1;
    }
    return archivo.soltar();
}

// Writes `texto` to `ruta` (a new file only when `nueva`) when it is a regular file of this user
// with no other name.
Resultado escribirEn(const QString& ruta, const QByteArray& texto, bool nueva) {
    Resultado estado = Resultado::Escrito;
    int error = 0;
    const Descriptor archivo{abrirSinEnlace(QFile::encodeName(ruta), nueva, 0600, estado, error)};
    if (archivo.fd() < 0) return estado;
    return escribirTodo(archivo.fd(), texto) ? Resultado::Escrito : Resultado::Imposible;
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

bool AbrirFicheroPropio(QFile& fichero, QString& causa) {
    const QByteArray ruta = QFile::encodeName(fichero.fileName());
    constexpr mode_t kModo = 0666;  // as any file the user's programs make: the umask decides
    Resultado estado = Resultado::Escrito;
    int error = 0;
    int fd = abrirSinEnlace(ruta, false, kModo, estado, error);
    if (fd < 0 && estado == Resultado::Ocupado) {
        // The entry goes, never what it leads to; a new file of this user takes its place.
        if (::unlink(ruta.constData()) == 0 || errno == ENOENT) fd = abrirSinEnlace(ruta, true, kModo, estado, error);
        else error = errno;
    }
    if (fd >= 0 && fichero.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) return true;
    if (fd >= 0) {
        ::close(fd);
        causa = fichero.errorString();
    } else {
        causa = QString::fromLocal8Bit(std::strerror(error));
    }
    return false;
}

}  // namespace GeneralKR
