// The preferences dialog: the language and the online-check switch, and a link that runs the
// version check at once.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

class frmKRPreferencias : public QDialog {
public:
    explicit frmKRPreferencias(QWidget* parent = nullptr);

private:
    void ponerTextos();
    void leerAjustes();
    void actualizarAhora();
    void aceptar();

    // The language chosen while the dialog is open.
    QString idioma_;
    QLabel* lblActualizaciones_;
    QCheckBox* chkActualizaciones_;
    QLabel* lblActualizarAhora_;
    QLabel* lblIdioma_;
    QRadioButton* optCastellano_;
    QRadioButton* optEuskera_;
    QPushButton* cmdAceptar_;
    QPushButton* cmdCancelar_;
};
