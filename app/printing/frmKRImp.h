// The print options dialog: which copies to print (administration, taxpayer, draft, bank) and the
// presentation date printed on them; the Printer button opens the system's printer dialog.
// Accepting stores the choices in objImprimir, closes the dialog and prints the declaration.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmKRImp : public QDialog {
public:
    // The dialog for printing the open declaration (objDeclaraciones.CSDC).
    explicit frmKRImp(QWidget* parent = nullptr);

private:
    void crearControles();
    void Form_Load();
    void AnadirCaptions();
    void HabilitarOpciones();
    // True when the date is refused (its message has been shown).
    bool ValidarFecha();
    void GuardarOpciones();
    void cmdAceptar_Click();
    void cmdOpcImp_Click();
    void aviso(const QString& texto);

    QCheckBox* chkBor_;
    QCheckBox* chkint_;
    QCheckBox* chkadm_;
    QCheckBox* chkEntBan_;
    QLineEdit* txtFechaPresentacion_;
    QLabel* lblFechaPresentacion_;
    QPushButton* cmdAceptar_;
    QPushButton* cmdOpcImp_;
    QPushButton* cmdCancelar_;
    QToolButton* picAceptar_;
};

// The print options as a modal dialog over `desde`, for the declaration of GeneralKR::objImprimir.
void MostrarOpcionesImpresion(QWidget* desde);
