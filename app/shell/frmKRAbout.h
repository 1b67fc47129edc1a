// The About box: the program's title, description and version in the current language.
#pragma once

#include <QDialog>

class frmKRAbout : public QDialog {
public:
    explicit frmKRAbout(QWidget* parent = nullptr);

private:
    void cmdAceptar_Click();
};
