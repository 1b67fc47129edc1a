// The program's main window: an MDI frame that holds the other windows as children or opens them
// as modal dialogs. On its first activation it asks for the language while the online-check
// switch is not yet chosen.
#pragma once

#include <QMainWindow>

class QMdiArea;

class MDIKR : public QMainWindow {
public:
    MDIKR();
    ~MDIKR() override;

    // Sets the caption (and the menus and tooltips) in the current language.
    void AñadirCaptions();

    // The main window while it is loaded; nullptr otherwise.
    static MDIKR* actual();

protected:
    bool event(QEvent* event) override;

private:
    void primeraActivacion();

    QMdiArea* area_;
    bool sinActivar_ = true;
};

namespace GeneralKR {
// Switch the main window's commands off while a child window works, and on again afterwards.
void Deshabilitar_menu();
void Habilitar_menu();
}  // namespace GeneralKR
