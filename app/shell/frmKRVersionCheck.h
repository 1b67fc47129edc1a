// The version check's result: the running and the published version, the download address, the
// program file and the published version's description; "Descargar" opens the download page in
// the browser.
#pragma once

#include <QDialog>

class frmKRVersionCheck : public QDialog {
public:
    explicit frmKRVersionCheck(QWidget* parent = nullptr);

    // Writes the download hand-off page for `URL` into the program folder and opens it in the
    // browser; tells the user when that is not possible.
    static void LanzarExplorador(QWidget* Padre, const QString& URL);
    // The hand-off page: it posts an empty form to `URL` as soon as it loads. The address is
    // written as an attribute value, so no text of it can become markup.
    static QString PaginaDescarga(const QString& URL);
};
