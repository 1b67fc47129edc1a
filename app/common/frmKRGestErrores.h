// The error window: window name, event, log file and description of an unexpected error. It
// first shows only its upper part; "Mas" opens the description below.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmKRGestErrores : public QDialog {
public:
    explicit frmKRGestErrores(QWidget* parent = nullptr);

    // Writes the log, then shows the window modally with the window name, the event, the log's
    // path and the description; returns when it is closed.
    static void Mostrar(const QString& formulario, const QString& Evento, const QString& DescError);
    // Writes the log file "Error" + "yy-mm-dd hh-mm-ss" + ".log" in the temporary folder (Spanish,
    // CR LF lines) and returns its path. A step that fails is skipped, so the path is returned
    // even when nothing could be written. An error in the same second replaces the earlier log;
    // a link or anything but this user's own log at that name is left alone and the log goes to
    // the next free name (GeneralKR::EscribirLog).
    static QString ErrorADisco(const QString& formulario, const QString& Evento,
                               const QString& DescError);
    // The same at a given moment.
    static QString ErrorADisco(const QString& formulario, const QString& Evento,
                               const QString& DescError, const QDateTime& momento);
    // The computer's name ("" when unknown).
    static QString NombrePC();
    // The temporary folder ending in "/" ("" when there is none).
    static QString pathTemporal();

private:
    void Form_Load();
    void cmdAceptar_Click();
    void cmdMas_Click();
    void Image1_DragDrop();
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::array<QLineEdit*, 3> txtDatos_{};  // boxes 0 to 2: window, event, log file
    QPlainTextEdit* txtDescripcion_ = nullptr;  // box 3: the description
    QGroupBox* fraDetalle_ = nullptr;
    QLabel* Image1_ = nullptr;
    QPushButton* cmdMas_ = nullptr;
};
