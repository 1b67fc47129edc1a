// The frame the three exchange windows share: a child window of the main window, centred in it
// when first shown, that runs its
// Form_Activate each time it becomes the active window, its Form_Unload once however it is
// closed, and every handler inside the trap that sends errors to the error report with the
// window's name and "<window>.<handler>".
#pragma once

#include <QWidget>
#include <functional>

class QAbstractButton;

class VentanaIntercambio : public QWidget {
protected:
    explicit VentanaIntercambio(const char* nombre);

    virtual void Form_Activate() {}
    virtual void Form_Unload() {}

    // Runs `cuerpo` as the handler `handler` ("cmdAceptar_Click") of this window.
    void manejador(const char* handler, const std::function<void()>& cuerpo);
    // A click of `boton` runs `cuerpo` as the handler `handler`.
    void alPulsar(QAbstractButton* boton, const char* handler, std::function<void()> cuerpo);

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void activar();
    bool colocada_ = false;
    bool descargada_ = false;
};
