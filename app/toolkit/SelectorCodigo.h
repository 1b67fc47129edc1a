// A reference code with its pick list: the small code box, the name box beside it, the picture
// button that drops the list down, and the list itself (hidden until opened). Picking a row fills
// code and name; leaving the code box looks the code up in the list and opens the list when the
// code is not in it. A command of the window runs only after that lookup: pressing it (with the
// mouse, its access key or Enter) first looks up the code box being edited, which a command that
// takes no focus would otherwise overtake. The lookup is muted while the user is on the way to
// the window's Cancel button and once the window is closing. Errors of its handlers go to the
// error report with the window's name.
//
// The window says what a change means for its record (the callbacks); the picker does the rest.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAbstractButton;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class SelectorCodigo : public QObject {
public:
    enum class Clave {
        Numerica,  // rows keyed "c" + number; the box shows two digits ("08")
        Texto,     // rows keyed by the code itself (street types)
    };

    struct Controles {
        QLineEdit* codigo;
        QLineEdit* nombre;
        QToolButton* boton;
        const char* lista;  // the name of the pick list, which the picker creates
    };

    SelectorCodigo(QWidget* ventana, const Controles& controles, Clave clave);

    QTreeWidget* lista() const { return lista_; }

    // The code the record holds, as the box would show it; a pick of the same code changes nothing.
    std::function<QString()> codigoActual;
    // After a pick has put another code and its name in the boxes.
    std::function<void()> alCambiar;
    // After a lookup has found the code in the list and put its name in the name box: the record
    // takes what the lookup gives it and nothing else changes (a box showing "01" for the code 1
    // marks nothing modified).
    std::function<void()> alEncontrar;
    // After a lookup that found no name for the code: the name box is empty and the list open.
    std::function<void()> alNoEncontrar;
    // The control that takes the focus after a pick (by Enter or by the mouse).
    std::function<QWidget*(bool conIntro)> siguiente;
    // Enter on the picture button opens the list too.
    bool introAbre = false;

    // Mutes the lookups once the mouse button goes down on `cancelar` or Enter is pressed on it.
    void silenciarCon(QAbstractButton* cancelar);
    // Pressing `orden` first runs the lookup the code box still owes: the box has the focus, or it
    // was left and its lookup has not run yet.
    void buscarAntesDe(QAbstractButton* orden);
    // Drops the list down at the button, kept wholly inside the window, with the code's row
    // selected (else the first row).
    void abrir();
    // The lookup of the code in the box (also run when the box is left).
    void buscar();
    // The button's picture with or without the focus.
    void mostrarBoton(bool conFoco);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void elegir(bool conIntro);
    void cerrar();
    QString claveDelCodigo() const;
    QString codigoDeFila(const QTreeWidgetItem* fila) const;
    void alSalirDelCodigo();
    void terminarBusqueda();
    // Runs `body` as the window's handler named after the code box and `suceso`
    // ("txtProvin" "_LostFocus").
    template <class F>
    void manejador(const char* suceso, F&& body);

    QWidget* ventana_;
    Controles c_;
    Clave clave_;
    QTreeWidget* lista_;
    bool silenciado_ = false;
    bool pendiente_ = false;  // the box was left and its lookup has not run yet
};
