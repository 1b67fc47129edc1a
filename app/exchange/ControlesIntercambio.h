// What the export's file window and the import window share: the progress bar (the shape
// shpBarra growing over the shape shpFondo) and the choice of another file through the desktop's
// file dialog.
#pragma once

#include <QString>
#include <cstdint>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

class BarraProgreso {
public:
    // Creates shpFondo and shpBarra in `ventana`, hidden.
    explicit BarraProgreso(QWidget* ventana);
    void colocar(int x, int y, int ancho, int alto);
    // Shows the background and an empty bar.
    void mostrar();
    void ocultar();
    // The bar at `hechos` of `total` of the background's width, painted at once (the window's
    // pending events are handled, the user's input apart).
    void avanzar(int64_t hechos, int64_t total);

private:
    QFrame* shpFondo_;
    QFrame* shpBarra_;
};

// The buttons at the foot of the file window and the import window, each with its picture on it:
// cmdAceptar and cmdCancelar while the window is ready, CmdContinuar once its work is done.
struct BotonesIntercambio {
    explicit BotonesIntercambio(QWidget* ventana);
    // Aceptar, Cancelar and Continuar in the current language.
    void AnadirCaptions();
    // Aceptar and Cancelar with their right edge at `derecha`, Continuar in Cancelar's place.
    void colocar(int derecha, int y);
    // Ready (Aceptar and Cancelar) or done (Continuar).
    void terminado(bool hecho);

    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;
    QPushButton* CmdContinuar;
};

namespace Intercambio {
// Aceptar and Cancelar side by side at the foot of a window, Cancelar's right edge at `derecha`.
void ColocarAceptarCancelar(QPushButton* aceptar, QPushButton* cancelar, int derecha, int y);
// The command button cmdModificar, showing the folder picture, that opens the file dialog.
QPushButton* BotonFichero(QWidget* padre);
// The file a window asks for: one to read, which must exist, or one to write, which may be new.
enum class Uso { Lectura, Escritura };
// Asks for another file with the dialog titled `titulo`, starting at the file `lblFichero` shows;
// a chosen name with a folder part replaces it (without an extension it gets ".txt" unless a file
// of that name exists), a cancelled dialog leaves it. For writing, the dialog does not ask before
// an existing file: the export asks when it writes.
void CambiarFichero(QLabel* lblFichero, const QString& titulo, Uso uso);
// The proposed exchange file: Declaran.txt in the program folder.
QString FicheroPropuesto();
}  // namespace Intercambio
