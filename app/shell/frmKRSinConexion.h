// The version check's dialog for a failed download or bad data, in both languages at once; it
// also lets the user switch the check at start off.
#pragma once

#include <QDialog>

class frmKRSinConexion : public QDialog {
public:
    explicit frmKRSinConexion(QWidget* parent = nullptr);
};
