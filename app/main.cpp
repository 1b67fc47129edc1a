// The program KIRU.
#include <QApplication>
#include <QFont>

#include "shell/QtHost.h"
#include "shell/Startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The printed forms and windows name Windows fonts; Liberation Sans has the same metrics.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    static QtHost host;
    dispatch::setHost(&host);
    return GeneralKR::Arranque();
}
