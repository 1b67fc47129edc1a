/*
 * Shows the help page of the current language in a help window per owner. EjecutarAyuda splits the
 * topic at '#' and gives up when the page is not a file in CarpetaAyuda. Otherwise frmAyuda::de
 * reuses the owner's visible help window or makes one, and the page is loaded and brought forward.
 */
#include "Ayuda.h"

#include <QFileInfo>
#include <QTextDocument>
#include <QUrl>

#include "common/FormHelpers.h"
#include "common/GeneralKR.h"
#include "common/Images.h"
#include "Startup.h"
#include "common/FormKit.h"

namespace GeneralKR {

QString CarpetaAyuda() {
    // An intIdioma of 0 picks the Spanish folder; any other value picks the Basque one.
    return CarpetaPrograma() + (intIdioma == 0 ? QStringLiteral("/Ayuda/Ayuda/")
                                               : QStringLiteral("/Ayuda/Laguntza/"));
}

void EjecutarAyuda(const QString& topic, QWidget* owner) {
    ConContexto("General.EjecutarAyuda", [&] {
        const QString pagina = topic.section('#', 0, 0);
        // section('#', 1) takes everything after the first '#'. "copias.htm#restaurar" gives page
        // "copias.htm" and anchor "restaurar"; a topic without '#' gives an empty anchor, so no
        // fragment is set.
        const QString ancla = topic.section('#', 1);
        if (!QFileInfo(CarpetaAyuda() + pagina).isFile()) return;
        QUrl url = QUrl::fromLocalFile(CarpetaAyuda() + pagina);
        if (!ancla.isEmpty()) url.setFragment(ancla);
        frmAyuda* ventana = frmAyuda::de(owner);
        ventana->setSource(url);
        ventana->show();
        ventana->raise();
        ventana->activateWindow();
    });
}

}  // namespace GeneralKR

frmAyuda::frmAyuda(QWidget* owner) : QTextBrowser(owner) {
    setObjectName(QStringLiteral("frmAyuda"));
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(Imagen(QStringLiteral("toolbar/ayuda")));
    setOpenLinks(true);
    setOpenExternalLinks(false);
    document()->setDocumentMargin(12);
    resize(760, 560);
    if (owner) FormKit::centerOver(this, owner);
    connect(this, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(documentTitle()); });
}

frmAyuda* frmAyuda::de(QWidget* owner) {
    // A window that was closed waits for its deletion: it is not used again.
    if (owner)
        for (auto* ventana : owner->findChildren<frmAyuda*>(QString(), Qt::FindDirectChildrenOnly))
            if (ventana->isVisible()) return ventana;
    return new frmAyuda(owner);
}
