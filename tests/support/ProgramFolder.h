// A program folder of its own for tests and benchmarks: Tablas/KIRUMOD.mdb (a fresh user-data
// file) and Tablas/KIRULEC.mdb (the delivered reference data), and the program's paths and
// globals pointed at it as start-up sets them.
#pragma once

#include <QString>
#include <string>

#include "support/Fixtures.h"

namespace testsupport {

class ProgramFolder {
public:
    // Creates the folder and builds both data files.
    ProgramFolder();

    // Points the program's folder and data-file paths here and clears the language and the
    // version texts.
    void install() const;

    TempFolder program;
    QString folder;
    std::string mdbmod, mdblec;
};

}  // namespace testsupport
