// The splash window: the program's title and version, shown for at least a few seconds while
// the program starts, and the online version check when the user opted in.
#pragma once

#include <QWidget>

class QLabel;

class frmKRInicio : public QWidget {
public:
    // How long the splash stays at least, in whole seconds of the clock.
    static constexpr int kSegundosMinimos = 4;

    frmKRInicio();

    // The splash's loading: it shows itself, runs the version check when the user opted in and
    // returns once the minimum time has passed.
    void cargar();

private:
    QLabel* lblActualizacion_;
};
