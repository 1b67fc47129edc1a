/*
 * Builds the error window and writes the log of an unexpected error. Mostrar first writes the log
 * through ErrorADisco, then builds a modal window, fills its three read-only boxes (window name,
 * event, log path) and its description box, and runs it. The window opens at the height of its
 * upper part, with the detail frame below it disabled; "Mas" grows the window to its full height
 * and enables the frame. The log's file name comes from the temporary folder and the moment; its
 * text comes from the error data, the moment, the executable's base name and the computer's name.
 * A failing step of either name becomes empty text.
 */
#include "frmKRGestErrores.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QSysInfo>
#include <QVBoxLayout>

#include "FormHelpers.h"
#include "LogFile.h"
#include "common/FormKit.h"
#include "common/Manejadores.h"
#include "common/MousePointer.h"

namespace {

// Sizes and positions of the design, in twips.
constexpr int kAncho = 8400;
// kAltoInicial is both the height of the upper part and the starting window height. kAltoCompleto
// is the height after "Mas". The detail frame fills the band between them, less one margin.
constexpr int kAltoInicial = 2040;
constexpr int kAltoCompleto = 4965;
// The icon's two vertical positions; each drop on the icon moves it from one to the other.
constexpr int kImagenArriba = 90;
constexpr int kImagenAbajo = 4080;
// kMargen and kTamImagen are pixels, so they are never passed through FormKit::twips.
constexpr int kMargen = 8;  // pixels
constexpr int kTamImagen = 32;

// These three arrays run in step: entry i gives the name of box i, its caption label and the
// caption's text. The constructor indexes them up to txtDatos_.size(), so each must have three
// entries.
const char* const kNombres[] = {"txtError_0", "txtError_1", "txtError_2"};
const char* const kEtiquetas[] = {"lblFormulario", "lblEvento", "lblFichero"};
const char* const kTextos[] = {"Formulario:", "Evento:", "Fichero:"};

// The first character of a date or time format that is neither a letter nor a quote: the
// separator the system puts between its fields.
QChar separador(const QString& formato, QChar predeterminado) {
    // Blanks are skipped as well. For example, "dd.MM.yyyy" gives '.' and "HH:mm" gives ':'. A
    // format made only of letters, quotes and blanks gives the default.
    for (QChar c : formato)
        if (!c.isLetter() && c != u'\'' && !c.isSpace()) return c;
    return predeterminado;
}

// "dd/mm/yy hh:mm:ss" with the system's date and time separators.
QString fechaDelLog(const QDateTime& momento) {
    // Only the separators come from the system; the field order is always day, month, year. For
    // example, a '.' date separator and a ':' time separator give the pattern "dd.MM.yy hh:mm:ss".
    const QLocale sistema = QLocale::system();
    const QString d = separador(sistema.dateFormat(QLocale::ShortFormat), u'/');
    const QString t = separador(sistema.timeFormat(QLocale::ShortFormat), u':');
    // arg(d, t) fills both %1 with the date separator and both %2 with the time separator.
    return momento.toString(QStringLiteral("dd%1MM%1yy hh%2mm%2ss").arg(d, t));
}

QString textoDelLog(const QString& formulario, const QString& Evento, const QString& DescError,
                    const QDateTime& momento, const QString& maquina) {
    // The rule of 58 underscores that closes the header and the block.
    const QString raya(58, u'_');
    const QStringList lineas{
        QStringLiteral("Error generado el ") + fechaDelLog(momento) + QStringLiteral(" por el"),
        QStringLiteral("ejecutable ") +
            QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(),
        QStringLiteral("en la máquina ") + maquina,
        raya,
        QString(),
        QStringLiteral("  Formulario           ") + formulario,
        QStringLiteral("  Evento                  ") + Evento,
        QStringLiteral("  Descripción       \r\n\r\n") + DescError,
        raya,
        QString(),
        QString(),
    };
    // Lines are joined with CR LF. The description's own "\r\n\r\n" starts it two lines below its
    // heading. The two trailing empty entries and the final CR LF end the block with the rule and
    // two empty lines.
    return lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The result of a step of the log, or "" when it fails.
template <class F>
QString sinError(F&& paso) {
    // Only dispatch::ComError is turned into empty text; any other exception reaches the caller.
    try {
        return paso();
    } catch (const dispatch::ComError&) {
        return QString();
    }
}

}  // namespace

frmKRGestErrores::frmKRGestErrores(QWidget* parent) : QDialog(parent) {
    FormKit::setUpWindow(this, "frmKRGestErrores", QStringLiteral("Error..."));
    // The design sizes are twips; FormKit::twips turns them into pixels.
    const int ancho = FormKit::twips(kAncho);
    const int altoSuperior = FormKit::twips(kAltoInicial);

    auto* superior = new QWidget(this);
    superior->setGeometry(0, 0, ancho, altoSuperior);
    auto* fila = new QHBoxLayout(superior);
    // The left margin, 2 × 8 + 32 = 48 pixels, leaves room for the icon, which sits at x = 12 and
    // is 32 pixels wide.
    fila->setContentsMargins(kMargen * 2 + kTamImagen, kMargen, kMargen, kMargen);
    auto* fraError = FormKit::frame(superior, "fraError");
    auto* datos = new QFormLayout(fraError);
    for (size_t i = 0; i < txtDatos_.size(); ++i) {
        txtDatos_[i] = FormKit::textBox(fraError, kNombres[i]);
        txtDatos_[i]->setReadOnly(true);
        datos->addRow(FormKit::label(fraError, kEtiquetas[i], QString::fromUtf8(kTextos[i])),
                      txtDatos_[i]);
    }
    fila->addWidget(fraError, 1);
    auto* botones = new QVBoxLayout;
    auto* cmdAceptar = FormKit::commandButton(superior, "cmdAceptar", QStringLiteral("&Aceptar"));
    cmdAceptar->setDefault(true);
    cmdMas_ = FormKit::commandButton(superior, "cmdMas", QStringLiteral("Mas"));
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdMas_);
    botones->addStretch();
    fila->addLayout(botones);

    // The frame is placed below the upper part. While the fixed height is kAltoInicial it lies
    // outside the window and cannot be seen.
    fraDetalle_ = FormKit::frame(this, "fraDetalle");
    fraDetalle_->setGeometry(kMargen, altoSuperior, ancho - 2 * kMargen,
                             FormKit::twips(kAltoCompleto) - altoSuperior - kMargen);
    auto* detalle = new QVBoxLayout(fraDetalle_);
    detalle->addWidget(
        FormKit::label(fraDetalle_, "lblDescripcion", QStringLiteral("Descripción del Error")));
    // The name continues the numbering of the three boxes as box 3.
    txtDescripcion_ = FormKit::named<QPlainTextEdit>(fraDetalle_, "txtError_3");
    txtDescripcion_->setReadOnly(true);
    detalle->addWidget(txtDescripcion_);

    Image1_ = FormKit::label(this, "Image1");
    Image1_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(kTamImagen));
    Image1_->setGeometry(kMargen + 4, FormKit::twips(kImagenArriba), kTamImagen, kTamImagen);
    // The icon accepts drops, and eventFilter handles them; no other widget takes part.
    Image1_->setAcceptDrops(true);
    Image1_->installEventFilter(this);

    // The handlers are connected through Manejadores under their event names. Form_Load runs
    // inside the constructor, so a new window is already loaded.
    Manejadores::AlPulsar(cmdAceptar, this, "cmdAceptar_Click", [this] { cmdAceptar_Click(); });
    Manejadores::AlPulsar(cmdMas_, this, "cmdMas_Click", [this] { cmdMas_Click(); });
    MousePointer::setDefaultWhenClosed(this);
    Manejadores::Ejecutar(*this, "Form_Load", [this] { Form_Load(); });
}

void frmKRGestErrores::Form_Load() {
    MousePointer::setDefault();
    fraDetalle_->setEnabled(false);
    // Fixing the size at the upper height keeps the detail frame out of view until "Mas".
    setFixedSize(FormKit::twips(kAncho), FormKit::twips(kAltoInicial));
}

void frmKRGestErrores::cmdMas_Click() {
    MousePointer::setBusy();
    // The width is kept. Disabling "Mas" makes the growth happen once.
    setFixedSize(width(), FormKit::twips(kAltoCompleto));
    cmdMas_->setEnabled(false);
    fraDetalle_->setEnabled(true);
    MousePointer::setDefault();
}

void frmKRGestErrores::cmdAceptar_Click() {
    MousePointer::setBusy();
    accept();  // closing restores the default pointer
}

void frmKRGestErrores::Image1_DragDrop() {
    const int arriba = FormKit::twips(kImagenArriba);
    // From the top position the icon goes to kImagenAbajo; from any other position it goes back to
    // the top.
    Image1_->move(Image1_->x(), Image1_->y() == arriba ? FormKit::twips(kImagenAbajo) : arriba);
}

bool frmKRGestErrores::eventFilter(QObject* watched, QEvent* event) {
    // Accepting DragEnter is what allows the later Drop. Returning true keeps the label itself
    // from handling either event.
    if (watched == Image1_ && event->type() == QEvent::DragEnter) {
        static_cast<QDragEnterEvent*>(event)->acceptProposedAction();
        return true;
    }
    if (watched == Image1_ && event->type() == QEvent::Drop) {
        Manejadores::Ejecutar(*this, "Image1_DragDrop", [this] { Image1_DragDrop(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmKRGestErrores::Mostrar(const QString& formulario, const QString& Evento,
                               const QString& DescError) {
    // The log is written before the window is built, so its path can fill box 2. The window is a
    // local parented to the active window and is destroyed once exec returns.
    GeneralKR::ConContexto("frmKRGestErrores.Mostrar", [&] {
        frmKRGestErrores ventana(QApplication::activeWindow());
        ventana.txtDatos_[0]->setText(formulario);
        ventana.txtDatos_[1]->setText(Evento);
        ventana.txtDatos_[2]->setText(ErrorADisco(formulario, Evento, DescError));
        ventana.txtDescripcion_->setPlainText(DescError);
        ventana.exec();
    });
}

QString frmKRGestErrores::ErrorADisco(const QString& formulario, const QString& Evento,
                                      const QString& DescError) {
    // Uses the current moment.
    return ErrorADisco(formulario, Evento, DescError, QDateTime::currentDateTime());
}

QString frmKRGestErrores::ErrorADisco(const QString& formulario, const QString& Evento,
                                      const QString& DescError, const QDateTime& momento) {
    // The same moment gives both the file name and the time inside the text, so the two agree.
    // When pathTemporal fails, the name has no folder.
    const QString nombre = sinError(pathTemporal) + QStringLiteral("Error") +
                           momento.toString(QStringLiteral("yy-MM-dd hh-mm-ss")) +
                           QStringLiteral(".log");
    // The path returned by EscribirLog is the one Mostrar shows.
    return GeneralKR::EscribirLog(
        nombre, textoDelLog(formulario, Evento, DescError, momento, sinError(NombrePC)).toUtf8());
}

QString frmKRGestErrores::NombrePC() {
    return GeneralKR::ConContexto("frmKRGestErrores.NombrePC",
                                  [] { return QSysInfo::machineHostName(); });
}

QString frmKRGestErrores::pathTemporal() {
    return GeneralKR::ConContexto("frmKRGestErrores.pathTemporal", [] {
        const QString carpeta = QDir::tempPath();
        // "/tmp" becomes "/tmp/", and "/" stays as it is. An empty result stays empty, so the log
        // name then has no folder.
        if (carpeta.isEmpty() || carpeta.endsWith(u'/')) return carpeta;
        return carpeta + u'/';
    });
}
