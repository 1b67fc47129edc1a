/*
 * Builds a temporary program folder whose two data files are made from their SQL scripts.
 * install() then points the program's global paths and settings at that folder.
 */
#include "ProgramFolder.h"

#include "common/GeneralKR.h"
#include "shell/Startup.h"

namespace testsupport {

ProgramFolder::ProgramFolder()
    : folder(QString::fromStdString(program.path().string())),
      mdbmod(program.file("Tablas/KIRUMOD.mdb")),
      mdblec(program.file("Tablas/KIRULEC.mdb")) {
    // Tablas must exist before either data file is built inside it.
    std::filesystem::create_directory(program.path() / "Tablas");
    buildDatabase(mdbmod, {"user_schema.sql", "user_defaults.sql"});
    buildDatabase(mdblec, {"reference_schema.sql", "reference_data.sql"});
}

void ProgramFolder::install() const {
    GeneralKR::setCarpetaPrograma(folder);
    GeneralKR::intIdioma = 0;
    GeneralKR::strRutaBD = folder + QStringLiteral("/Tablas/");
    GeneralKR::strMdbMod = QString::fromStdString(mdbmod);
    GeneralKR::strMdbLec = QString::fromStdString(mdblec);
    GeneralKR::strVersion.clear();
    GeneralKR::strVersionProducto.clear();
}

}  // namespace testsupport
