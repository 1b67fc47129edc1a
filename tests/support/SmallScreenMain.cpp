// main() of the small-screen tests: the GUI tests' headless QApplication on one screen of
// 800x600 pixels (the offscreen platform's screen, described in a configuration file of its own).
#include <QTemporaryFile>

#include "GuiTests.h"

int main(int argc, char** argv) {
    QTemporaryFile pantalla;
    if (!pantalla.open()) return 1;
    pantalla.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 800, "height": 600,)"
                   R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    pantalla.flush();
    return testsupport::runGuiTests(argc, argv, "offscreen:configfile=" + pantalla.fileName().toUtf8());
}
