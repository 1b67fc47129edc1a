/*
 * Builds the dialog that shows the version check's result and opens the download address in the
 * browser. Its fields are read-only copies of the shared cKRActOnline values taken at
 * construction. The browser is never given the address itself. LanzarExplorador writes a small
 * page that posts an empty form to it, at a fixed name in the program folder, and opens that local
 * file. Descargar opens the page and closes the dialog; a click on the address opens it and quits
 * the program.
 */
#include "frmKRVersionCheck.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QFile>
#include <QVBoxLayout>

#include "ActualizacionOnlineKR.h"
#include "common/frmKRMsgBox.h"
#include "common/Desktop.h"
#include "common/LogFile.h"
#include "common/FormKit.h"
#include "Startup.h"
#include "cKRActOnline.h"

namespace {

QLineEdit* campo(QWidget* parent, const char* name, const QString& texto) {
    auto* box = FormKit::textBox(parent, name);
    box->setReadOnly(true);
    box->setText(texto);
    // Shows each box from its first character, so a long address shows its start.
    box->setCursorPosition(0);
    return box;
}

// A row of the form: a label named `labelName` and its box.
void fila(QFormLayout* form, const char* labelName, const QString& texto, QWidget* box) {
    form->addRow(FormKit::label(box->parentWidget(), labelName, texto), box);
}

QString escaparAtributo(const QString& texto) {
    // toHtmlEscaped leaves the single quote as it is, and the page quotes its attributes with it,
    // so the quote is escaped here as well: a URL a'b becomes a&#39;b.
    return texto.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

// The hand-off page at its fixed name in the program folder, never written through a link.
bool escribirPagina(const QString& ruta, const QString& URL) {
    QFile pagina(ruta);
    QString motivo;
    const QByteArray contenido = frmKRVersionCheck::PaginaDescarga(URL).toUtf8();
    // True only when AbrirFicheroPropio opens the file and every byte of the page is written.
    return GeneralKR::AbrirFicheroPropio(pagina, motivo) && pagina.write(contenido) == contenido.size();
}

}  // namespace

frmKRVersionCheck::frmKRVersionCheck(QWidget* parent) : QDialog(parent) {
    const auto& act = GeneralKR::objActOnline();
    FormKit::setUpWindow(this, "frmKRVersionCheck", QStringLiteral("Actualizar versión"));

    auto* marco = FormKit::frame(this, "fraVersion", QStringLiteral("Bertsioa / Versión"));
    auto* versiones = new QFormLayout(marco);
    fila(versiones, "lblActual", QStringLiteral("Oraingoa / Actual"),
         campo(marco, "txtActual", act.ProgVer1 + '.' + act.ProgVer2 + '.' + act.ProgVer3));
    fila(versiones, "lblDisponible", QStringLiteral("Erabilgarria / Disponible"),
         campo(marco, "txtDisponible", act.ActVer1 + '.' + act.ActVer2 + '.' + act.ActVer3));

    auto* datos = new QFormLayout;
    auto* txtDireccion = campo(this, "txtDireccion", act.ActDownloadURL);
    QFont enlace = txtDireccion->font();
    enlace.setUnderline(true);
    txtDireccion->setFont(enlace);
    fila(datos, "lblDireccion", QStringLiteral("Deskarga helbidea / Dirección de descarga"),
         txtDireccion);
    auto* txtInformacion = FormKit::named<QPlainTextEdit>(this, "txtInformacion");
    txtInformacion->setReadOnly(true);
    txtInformacion->setPlainText(act.ActDescripcion);
    txtInformacion->setFixedHeight(90);
    fila(datos, "lblInformacion", QStringLiteral("Argibideak / Información"), txtInformacion);
    fila(datos, "lblFichero", QStringLiteral("Fitxategia / Fichero"),
         campo(this, "txtFichero", act.ActFile));

    auto* cmdDescargar =
        FormKit::commandButton(this, "cmdDescargar", QStringLiteral("Deskargatu Descargar"));
    // Descargar is enabled only once a published version has differed from the running one (ComVer
    // 1).
    cmdDescargar->setEnabled(act.ComVer != 0);
    auto* cmdContinuar = FormKit::commandButton(this, "cmdContinuar",
                                                QStringLiteral("Aurrera jarraitu... Continuar..."));

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(marco);
    todo->addLayout(datos);
    todo->addLayout(FormKit::buttonRow({cmdDescargar, cmdContinuar}));
    setMinimumWidth(560);

    cmdContinuar->setDefault(true);
    cmdContinuar->setFocus();

    connect(cmdDescargar, &QPushButton::clicked, this, [this] {
        LanzarExplorador(this, GeneralKR::objActOnline().ActDownloadURL);
        accept();
    });
    FormKit::onClick(txtDireccion, [this] {
        LanzarExplorador(this, GeneralKR::objActOnline().ActDownloadURL);
        // Unlike Descargar, the address box quits the program right after LanzarExplorador
        // returns, whether or not the browser opened.
        Desktop::quitNow();
    });
    connect(cmdContinuar, &QPushButton::clicked, this, &QDialog::accept);
}

QString frmKRVersionCheck::PaginaDescarga(const QString& URL) {
    return QStringLiteral("<HTML> ") +
           QStringLiteral(" <BODY ONLOAD='document.formulario.submit();'> ") +
           QStringLiteral(" <FORM NAME='formulario' action='") + escaparAtributo(URL) +
           QStringLiteral("' method=post> ") + QStringLiteral(" </FORM></BODY> </HTML>");
}

void frmKRVersionCheck::LanzarExplorador(QWidget* Padre, const QString& URL) {
    const QString ruta = GeneralKR::CarpetaPrograma() + QStringLiteral("/temphtm.HTM");
    // The address must pass EsDireccionWeb before anything is written. Each step runs only when
    // the one before it succeeded, and any failure falls through to the warning.
    if (ActualizacionOnlineKR::EsDireccionWeb(URL) && escribirPagina(ruta, URL) &&
        Desktop::openUrl(QUrl::fromLocalFile(ruta)))
        return;
    GeneralKR::Aviso(QMessageBox::Warning, QStringLiteral("Nabigatzailea / Navegador"),
                     QStringLiteral("Ezin izan da nabigatzailea ireki / No se ha podido abrir el navegador"), Padre);
}
