// Where the jobs of one print run go: the program's current printer, or, when the machine has no
// printer or the user chose printing to a file in the printer dialog, one PDF file per job in a
// folder the user chooses once per run (through the Desktop seam).
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "PageDevice.h"

class QPrinter;

namespace SalidaImpresion {

// Starts one job named `documento` (a PDF file takes the name, with ".pdf"); raises error 482
// when it cannot start.
using AbrirTrabajo = std::function<std::unique_ptr<PageDevice>(const QString& documento)>;

// The output of one run: starts its jobs and, once every job was delivered, tells the user where
// they went (the PDF files written and their folder). Empty when the user cancels the choice of
// the folder.
struct Salida {
    AbrirTrabajo abrir;
    std::function<void()> terminar;

    Salida() = default;
    Salida(AbrirTrabajo trabajo, std::function<void()> alTerminar = {})
        : abrir(std::move(trabajo)), terminar(std::move(alTerminar)) {}
    explicit operator bool() const { return static_cast<bool>(abrir); }
    // Run after the last job was delivered.
    void Terminar() const {
        if (terminar) terminar();
    }
};

// The program's current printer: the system's default printer, as the printer dialog left it.
// On a machine without a printer it prints to PDF (Qt's own choice then).
QPrinter& ImpresoraActual();
// Whether the jobs go to PDF files: no printer on the machine, or printing to a file chosen.
bool ImprimeEnArchivos();

// The output of one run. The question for the folder starts in the folder chosen last in this
// run of the program (at first, in the folder of the file chosen in the printer dialog, else in
// the home folder); the part files that earlier runs ended half-way left in the chosen folder are
// removed.
Salida Abrir();
// A job on a system printer: positions from the corner of the area it prints on.
std::unique_ptr<PageDevice> TrabajoImpresora(QPrinter& printer, const QString& documento);
// Jobs that each write a PDF file `documento`.pdf in `carpeta` (positions from the paper's
// corner): the pages are written to a file that takes its name only when the job ends
// (ArchivoParcial); an existing entry at the name, a link too, is never replaced (the name gets
// " (2)", " (3)", ... instead). `alNombrar` receives the name the file took.
std::unique_ptr<PageDevice> TrabajoPdf(const QString& carpeta, const QString& documento,
                                       std::function<void(const QString& nombre)> alNombrar = {});

// Tests replace the output of a run; an empty function restores the printer and the files.
void setAbrir(std::function<Salida()> replacement);
// Tests: the next question for a folder starts as in a new run of the program.
void OlvidarCarpeta();
// Tests: the machine has no printer (true) or its own printers (false); the current printer is
// made again, as at the program's start, at its next use.
void setSinImpresora(bool sinImpresora);

}  // namespace SalidaImpresion
