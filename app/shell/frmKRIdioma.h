// The first-run language dialog: Castellano or Euskara, and whether to look for a new version at
// every start. All its texts are fixed, in both languages at once.
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

class frmKRIdioma : public QDialog {
public:
    explicit frmKRIdioma(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void elegir(const QString& codigo);
    void guardarActOnline(bool marcada);

    QPushButton* cmdCastellano_;
    QPushButton* cmdEuskara_;
    QCheckBox* chkActualizaciones_;
};
