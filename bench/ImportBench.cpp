// The import of an exchange file of 30,000 new declarants (ImportacionKR::Import: reading,
// cutting, the taxpayer-number check and validation of every line, the NIF lookup and the store)
// against its floor, the data server's own calls for the same lines: NifRepetido then ImportarDte
// per line, made the program's way (create by ProgID, set the path, call one member).
//
// The files live in TMPDIR, by default /dev/shm when there is one, so that the disk's sync time
// does not hide the program's own cost.

#include <QFile>
#include <string>

#include "dispatch/CreateObject.h"
#include "exchange/ImportacionKR.h"
#include "common/GeneralKR.h"
#include "shell/Startup.h"
#include "support/Fixtures.h"
#include "support/LargeRegister.h"
#include "support/ProgramFolder.h"
#include "support/Records.h"
#include "support/RatioMain.h"

namespace {

using dispatch::Variant;
using dispatch::VariantArray;

constexpr int kLineas = 30000;

using testsupport::nifFor;

struct Carpeta {
    testsupport::ProgramFolder data;
    QString fichero = QString::fromStdString(data.program.file("Declaran.txt"));
    Carpeta() { data.install(); }
};

void Import_Floor(benchmark::State& state) {
    dispatch::setLibraryFolder(testsupport::libraryDir());
    Variant form = VariantArray(0, 17, 0, 1);
    const std::string campos = testsupport::exchangeFields();
    const Variant valores[] = {Variant(), "", campos.substr(0, 40), campos.substr(40, 2), campos.substr(42, 30),
                               int32_t{12}, "B ", "  ", "2 ", "IZQ", int32_t{20}, int32_t{20800}, int32_t{3},
                               campos.substr(103, 25), int32_t{999}, int32_t{1234567}};
    for (int32_t k = 0; k <= 15; ++k) form.array().at(k, 0) = valores[k];
    for (auto _ : state) {
        state.PauseTiming();
        Carpeta carpeta;
        state.ResumeTiming();
        for (int i = 0; i < kLineas; ++i) {
            const std::string nif = nifFor(i);
            auto buscar = testsupport::store("cKRDeclarante", carpeta.data.mdbmod);
            benchmark::DoNotOptimize(buscar->call("NifRepetido", nif));
            form.array().at(0, 0) = Variant();
            form.array().at(1, 0) = nif;
            auto guardar = testsupport::store("cKRDeclarante", carpeta.data.mdbmod);
            benchmark::DoNotOptimize(guardar->call("ImportarDte", form));
        }
    }
}

void Import_Program(benchmark::State& state) {
    dispatch::setLibraryFolder(testsupport::libraryDir());
    for (auto _ : state) {
        state.PauseTiming();
        Carpeta carpeta;
        {
            QFile salida(carpeta.fichero);
            salida.open(QIODevice::WriteOnly);
            for (int i = 0; i < kLineas; ++i) salida.write((testsupport::exchangeLine(nifFor(i)) + "\r\n").c_str());
        }
        state.ResumeTiming();
        const ImportacionKR::Contadores cuenta = ImportacionKR::Import(carpeta.fichero, {}).cuenta;
        if (cuenta.importados != kLineas) state.SkipWithError("not every line was imported");
    }
}

}  // namespace

BENCHMARK(Import_Floor)->Name("Import/Floor")->Unit(benchmark::kSecond);
BENCHMARK(Import_Program)->Name("Import/Program")->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    benchsupport::filesInMemory();
    return benchsupport::runWithRatios(argc, argv, {{"Import", 1.5}});
}
