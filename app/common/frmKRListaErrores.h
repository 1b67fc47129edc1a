// The validation-error list: the coded errors a record's validation collected, ordered by their
// key, numbered and shown in the current language.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "dispatch/Variant.h"

class QTreeWidget;

class frmKRListaErrores : public QDialog {
public:
    explicit frmKRListaErrores(QWidget* parent = nullptr);

    // The errors, set before the window is shown: a two-dimensional array (row, error), row 0
    // the error's order key (errors with a negative key are not shown), row 1 its code (0 to 18).
    dispatch::Variant vErrores;

    // Loads the window (fills the list from vErrores) and shows it modally. An error of the
    // loading reaches the caller before anything is shown.
    int exec() override;

    // Fills the list: by key, within a key in array order, each error numbered from 1 and its
    // message split at the first blanks at or after characters 50 and 100.
    void RellenarListaDeErrores();
    // The message of a validation error code in the current language; "" for an unknown code.
    static QString DescripcionError(int16_t codigo);
    // The list lines of error number `n`: "n- " and the message, split at the first blank at or
    // after character 50 and again at or after character 100; continuation lines carry no number.
    static QStringList LineasDelError(int n, const QString& mensaje);

private:
    void Form_Load();

    QTreeWidget* lsvErrores_ = nullptr;
};
