// Help: the user's guide is a set of HTML pages beside the program, Ayuda/Ayuda in Spanish and
// Ayuda/Laguntza in Basque, shown in the program's own help window.
#pragma once

#include <QString>
#include <QTextBrowser>

class QWidget;

namespace GeneralKR {

// The folder of the help pages of the current language (ending in "/").
QString CarpetaAyuda();
// Shows the help page `topic` ("cap.htm", or with an anchor "copias.htm#restaurar") of the
// current language in the help window of `owner`. A page that is not there shows nothing.
void EjecutarAyuda(const QString& topic, QWidget* owner);

}  // namespace GeneralKR

// The help window: one per owner, which closes with it, opened over the middle of the owner's
// window. Links between the pages work; the caption is the title of the page shown.
class frmAyuda : public QTextBrowser {
public:
    explicit frmAyuda(QWidget* owner);

    // The help window of `owner`, made when it has none.
    static frmAyuda* de(QWidget* owner);
};
