// A file written into a folder that takes its name only once it is complete, so that a program
// ended half-way leaves nothing the user has to clean. Where the file system allows it the file
// has no name at all while it is written (the system frees it when the program ends); elsewhere
// it is a hidden part file ".kiru-XXXXXX.pdf.part" that its writer keeps locked and that the next
// print run in that folder removes (BorrarPartesAbandonadas). Like any new file of the user, it
// has the permissions the umask leaves.
#pragma once

#include <QString>
#include <functional>

class ArchivoParcial {
public:
    // Creates the file in `carpeta`; raises the printer error CrearFichero when the folder takes
    // no file.
    explicit ArchivoParcial(const QString& carpeta);
    // A file that was never named is removed.
    ~ArchivoParcial();
    ArchivoParcial(const ArchivoParcial&) = delete;
    ArchivoParcial& operator=(const ArchivoParcial&) = delete;

    // A path that opens the file (for writing its contents and reading them back).
    const QString& Ruta() const { return ruta_; }
    // Whether the file has no name while it is written.
    bool SinNombre() const { return parte_.isEmpty(); }

    // Puts the contents on the disk and gives the file the first free name of nombre(1),
    // nombre(2), ... in the folder. Any entry at a name, a link too (links are never followed),
    // makes it taken. Answers the path given; raises the printer error NombrarFichero when the
    // file cannot take a name.
    QString Nombrar(const std::function<QString(int n)>& nombre);

    // Tests: whether files without a name may be used (they may unless set otherwise), to try
    // the part files that file systems without them get.
    static void setSinNombrePermitido(bool permitido);

private:
    QString carpeta_;
    QString ruta_;
    QString parte_;  // the part file's path; empty for a file without a name
    int fd_ = -1;
    bool nombrado_ = false;
};

// Removes from `carpeta` the part files that print runs ended half-way left: this user's regular
// files named ".kiru-XXXXXX.pdf.part" that no writer holds any more. Raises nothing.
void BorrarPartesAbandonadas(const QString& carpeta);
