// The frame the three exchange windows share: a child window of the main window, centred in it
// when first shown, that runs its Form_Activate each time it becomes the active window and its
// Form_Unload once however it is closed, each as a handler of the window (common/Manejadores.h).
// Escape from any of its controls presses its visible way out: Cancelar while it is ready,
// Continuar once its work is done.
#pragma once

#include <QWidget>

class VentanaIntercambio : public QWidget {
protected:
    explicit VentanaIntercambio(const char* nombre);

    virtual void Form_Activate() {}
    virtual void Form_Unload() {}

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void activar();
    bool colocada_ = false;
    bool descargada_ = false;
};
