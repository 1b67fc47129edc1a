// What the export's file window and the import window share: the progress bar (the shape
// shpBarra growing over the shape shpFondo) and the choice of another file through the desktop's
// file dialog.
#pragma once

#include <QString>
#include <cstdint>

class QFrame;
class QLabel;
class QWidget;

class BarraProgreso {
public:
    // Creates shpFondo and shpBarra in `ventana`, hidden.
    explicit BarraProgreso(QWidget* ventana);
    void colocar(int x, int y, int ancho, int alto);
    // Shows the background and an empty bar.
    void mostrar();
    void ocultar();
    // The bar at `hechos` of `total` of the background's width.
    void avanzar(int64_t hechos, int64_t total);

    QFrame* fondo() const { return shpFondo_; }
    QFrame* barra() const { return shpBarra_; }

private:
    QFrame* shpFondo_;
    QFrame* shpBarra_;
};

namespace Intercambio {
// Asks for another file with the dialog titled `titulo`, starting at the file `lblFichero` shows;
// a chosen name with a folder part replaces it (without an extension it gets ".txt" unless a file
// of that name exists), a cancelled dialog leaves it.
void CambiarFichero(QLabel* lblFichero, const QString& titulo);
// The proposed exchange file: Declaran.txt in the program folder.
QString FicheroPropuesto();
}  // namespace Intercambio
