// main() of the GUI tests: a headless QApplication, then every GoogleTest case.
#include "GuiTests.h"

int main(int argc, char** argv) { return testsupport::runGuiTests(argc, argv, "offscreen"); }
