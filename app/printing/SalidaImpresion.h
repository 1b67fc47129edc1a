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

// The program's current printer: the system's default printer, as the printer dialog left it.
QPrinter& ImpresoraActual();
// Whether the jobs go to PDF files: no printer on the machine, or printing to a file chosen.
bool ImprimeEnArchivos();

// The output of one run; an empty function when the user cancels the choice of the folder.
AbrirTrabajo Abrir();
// Jobs that each write a PDF file `documento`.pdf in `carpeta`: the pages are written to a
// temporary file there, which takes its name only when the job ends; an existing file is never
// replaced (the name gets " (2)", " (3)", ... instead).
std::unique_ptr<PageDevice> TrabajoPdf(const QString& carpeta, const QString& documento);

// Tests replace the output of a run; an empty function restores the printer and the files.
void setAbrir(std::function<AbrirTrabajo()> replacement);

}  // namespace SalidaImpresion
