/*
 * Builds the About dialog: a logo beside a bold title, a wrapped description and the version, with
 * an Aceptar button below that closes it. Each text is picked between a Castellano and a Euskara
 * string by the current language setting; only the window title comes from the string table. The
 * dialog's size is fixed once the layouts are set.
 */
#include "frmKRAbout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/FormKit.h"
#include "common/GeneralKR.h"
#include "common/Images.h"
#include "common/MousePointer.h"
#include "common/StringTable.h"

namespace {

// Number passed to GeneralKR::Texto for the window title.
constexpr int kCaption = 22;  // "Acerca del programa"

QLabel* titulo(QWidget* parent, const QString& text) {
    auto* label = FormKit::label(parent, "lblTitulo", text);
    QFont negrita = label->font();
    negrita.setPointSize(14);
    negrita.setBold(true);
    label->setFont(negrita);
    return label;
}

}  // namespace

frmKRAbout::frmKRAbout(QWidget* parent) : QDialog(parent) {
    FormKit::setUpWindow(this, "frmKRAbout", GeneralKR::Texto(kCaption));
    // Any language code but 1000 shows the Castellano texts; 1000 selects the Euskara ones.
    const bool castellano = GeneralKR::intIdioma != 1000;
    auto* imagen = FormKit::label(this, "imgLogo");
    imagen->setPixmap(Imagen(QStringLiteral("splash")));
    const auto texto = [castellano](const QString& es, const QString& eu) {
        return castellano ? es : eu;
    };
    auto* lblTitulo = titulo(this, texto(QStringLiteral("Declaraciones modelo 913"),
                                         QStringLiteral("913 ereduko aitorpenak")));
    auto* lblDescripcion = FormKit::label(
        this, "lblDescripcion",
        texto(QStringLiteral("El programa de ayuda del modelo 913 permite confeccionar las "
                             "declaraciones desde un ordenador personal."),
              QStringLiteral("913 ereduko laguntza-programak aitorpenak ordenagailu pertsonal "
                             "batetik egiteko aukera ematen du.")));
    lblDescripcion->setWordWrap(true);
    // The Euskara form puts the version before the word: strVersion "2.1" gives "2.1 bertsioa"
    // against "Versión 2.1".
    auto* lblVersion = FormKit::label(
        this, "lblVersion",
        texto(QStringLiteral("Versión ") + GeneralKR::strVersion,
              GeneralKR::strVersion + QStringLiteral(" bertsioa")));
    auto* cmdAceptar = FormKit::commandButton(
        this, "cmdAceptar", texto(QStringLiteral("Aceptar"), QStringLiteral("&Ados")));
    FormKit::pictureOnButton(cmdAceptar, "picAceptar", Imagen(QStringLiteral("buttons/aceptar")));
    cmdAceptar->setDefault(true);

    auto* textos = new QVBoxLayout;
    textos->addWidget(lblTitulo);
    textos->addWidget(lblDescripcion);
    textos->addStretch();
    textos->addWidget(lblVersion);
    auto* arriba = new QHBoxLayout;
    arriba->setSpacing(20);
    arriba->addWidget(imagen, 0, Qt::AlignTop);
    arriba->addLayout(textos, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdAceptar);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba, 1);
    todo->addLayout(botones);
    setFixedSize(480, 230);

    connect(cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
}

// accept() closes the dialog with its Accepted result; the pointer is set busy just around it and
// set back to the default afterwards.
void frmKRAbout::cmdAceptar_Click() {
    MousePointer::setBusy();
    accept();
    MousePointer::setDefault();
}
