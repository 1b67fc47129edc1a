// Every member of the data server that writes the user-data file, run against a disk that fails
// at each step: the file stays sound and holds the state before or after the call, and a call
// that leaves it as before told its caller so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "FaultLoop.h"
#include "dataserver/contract/BufferSlots.h"
#include "dispatch/CreateObject.h"
#include "support/Fixtures.h"

namespace {

using dispatch::ComError;
using dispatch::Variant;
using dispatch::VariantArray;
using faults::FaultKind;
using faults::Outcome;

namespace Declarante = KRBuffer::Declarante;
namespace Establecimiento = KRBuffer::Establecimiento;
namespace Anexo = KRBuffer::Anexo;

// A user-data file with some rows in every table, spread over several pages.
std::string populatedFile() {
    // The file is built in a temporary folder and only its bytes leave this function, so every
    // scenario can lay its own copy from them.
    testsupport::TempFolder folder;
    const std::string path = folder.file("KIRUMOD.mdb");
    std::string sql = "BEGIN;";
    // Each pass adds one declarant, one establishment, one declaration and three annex lines.
    // Establishment i belongs to declarant (i + 1) / 2, so i = 29 and 30 give declarant 15.
    // Declaration i belongs to declarant (i + 2) / 3, so i = 1 to 3 give 1 and i = 28 to 30 give
    // 10.
    for (int i = 1; i <= 30; ++i) {
        const std::string n = std::to_string(i);
        // The number n goes into the SQL as text. Declaration i gets period i % 4 + 1, so
        // declaration 1 gets period 2.
        sql += "INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE, T01_SIGLAS, T01_VIAPUB, T01_NUMERO, T01_LETRA,"
               " T01_ESCALE, T01_PISO, T01_MANO, T01_CODPRO, T01_CODPOS, T01_CODMUN, T01_NOMMUN, T01_TELEPRE,"
               " T01_TELENUM) VALUES ('" + n + "000000X', 'DECLARANTE NUMERO " + n + " DE LA LISTA DE PRUEBA', 'CL',"
               " 'Kale Nagusia', " + n + ", '', '', '2', 'izq', 20, 20800, 3, 'Urbeltz', 999, 123456);"
               "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSDE, T02_CIM, T02_DOMICI, T02_PROVIN, T02_CODMUN, T02_NOMMUN)"
               " VALUES (" + std::to_string((i + 1) / 2) + ", 'CIM" + n + "', 'Kale Nagusia " + n + "', 20, 3, 'Urbeltz');"
               "INSERT INTO T03_DECLARACIONES (T03_CSDE, T03_EJERCI, T03_PERIOD, T03_TIPIM1, T03_TIPIM2, T03_TIPIM3,"
               " T03_TIPIM4, T03_TIPIM5, T03_TIPIM6) VALUES (" + std::to_string((i + 2) / 3) + ", 2004, " +
               std::to_string(i % 4 + 1) + ", 24040, 24040, 6010, 1000, 24040, 6010);";
        // Annex lines of pass i go to declaration (i + 2) / 3 and establishment i, so declaration
        // 1 gets the nine lines of passes 1 to 3. For product 3 the base is 3000 and the amount is
        // 720.
        for (int product = 1; product <= 3; ++product)
            sql += "INSERT INTO T04_ANEXOS (T04_CSDC, T04_CSES, T04_CODPRO, T04_SUMEXE, T04_BASIMP, T04_TIPIMP,"
                   " T04_CUOTA) VALUES (" + std::to_string((i + 2) / 3) + ", " + n + ", " + std::to_string(product) +
                   ", 0, " + std::to_string(1000 * product) + ", 24040, " + std::to_string(240 * product) + ");";
    }
    // Establishment 31 has no annex line, so it may be deleted; declarants 16 to 30 have neither
    // declarations nor establishments but declarant 16, which has establishment 31.
    sql += "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSDE, T02_CIM, T02_DOMICI, T02_PROVIN, T02_CODMUN, T02_NOMMUN)"
           " VALUES (16, 'CIM31', 'Kale Nagusia 31', 20, 3, 'Urbeltz');";
    // All rows go in through one transaction, after the schema and default scripts have run.
    testsupport::buildDatabase(path, {"user_schema.sql", "user_defaults.sql"}, sql + "COMMIT;");
    // These bytes are what StoreScenario::lay writes back before every run.
    return testsupport::readFile(path);
}

// One call of a member that writes.
struct Operation {
    // Used as the test's name, by PrintTo and in every failure message.
    const char* name;
    // The argument opens a named class on the run's own file; the member's answer is handed back
    // for run() to judge.
    std::function<Variant(const std::function<dispatch::ObjectPtr(const char*)>& store)> call;
    // True when the member answers a failure with False instead of raising.
    bool answersFalseOnFailure = false;
};

// gtest prints the parameter with this, so a failing instance is shown by name instead of by
// bytes.
void PrintTo(const Operation& operation, std::ostream* out) { *out << operation.name; }

// An empty key makes the save an insert, and key 2 updates declarant 2. Value i of the list below
// goes to slot i.
Variant declarant(const Variant& key) {
    const Variant slots[Declarante::Slots] = {key,         "99999999R", "NUEVO, S.L.", "AV",  "Avenida", 7, "A", "1",
                                              "3", "dcha", uint8_t{48}, 48001,         uint8_t{20}, "Villaprueba", int16_t{999}, 654321};
    // The buffer is indexed 0 to Slots - 1, matching the loop below.
    VariantArray buffer(0, Declarante::Slots - 1);
    for (int32_t slot = 0; slot < Declarante::Slots; ++slot) buffer.at(slot) = slots[slot];
    return buffer;
}

// Only the named slots are set; the rest stay empty Variants. CSDE 4 ties the establishment to
// declarant 4.
Variant establishment(const Variant& key) {
    VariantArray buffer(0, Establecimiento::Slots - 1);
    buffer.at(Establecimiento::CSES) = key;
    buffer.at(Establecimiento::CSDE) = 4;
    buffer.at(Establecimiento::CIM) = "CIMNUEVO";
    buffer.at(Establecimiento::Domicilio) = "Avenida 7";
    buffer.at(Establecimiento::Provincia) = uint8_t{48};
    buffer.at(Establecimiento::Municipio) = uint8_t{20};
    buffer.at(Establecimiento::NombreMunicipio) = "Villaprueba";
    return buffer;
}

// One rate per product: 1000.0, 2000.0, and so on.
Variant rates() {
    VariantArray vector(0, KRBuffer::Productos - 1);
    for (int32_t i = 0; i < KRBuffer::Productos; ++i) vector.at(i) = 1000.0 * (i + 1);
    return vector;
}

// Declaration 1 holds lines 1 to 9 (establishments 1 to 3, products 1 to 3): the save changes
// line 1, keeps line 2, leaves out the others (deleting them) and adds a line.
Variant annexTable() {
    struct Line {
        Variant key;
        int32_t establishment, product;
        double base, amount;
    } lines[] = {{1, 1, 1, 5000, 1202}, {2, 1, 2, 2000, 480}, {Variant(), 2, 4, 700, 168}};
    // Only rows 1 to 3 are filled; row 0 is never written.
    VariantArray table(0, Anexo::Columnas, 0, 3);
    for (int32_t row = 1; const Line& line : lines) {
        table.at(Anexo::CSAN, row) = line.key;
        table.at(Anexo::CSDC, row) = 1;
        table.at(Anexo::CSES, row) = line.establishment;
        table.at(Anexo::Producto, row) = line.product;
        table.at(Anexo::Exentas, row) = 0.0;
        table.at(Anexo::Base, row) = line.base;
        table.at(Anexo::Tipo, row) = 24040.0;
        table.at(Anexo::Cuota, row) = line.amount;
        ++row;
    }
    return table;
}

// Each entry becomes one test instance. The third field is set only for members that may answer
// False.
const Operation kOperations[] = {
    {"GuardarDeclarante_insert", [](auto& store) { return store("cKRDeclarante")->call("GuardarDeclarante", declarant(Variant())); }},
    {"GuardarDeclarante_update", [](auto& store) { return store("cKRDeclarante")->call("GuardarDeclarante", declarant(2)); }},
    {"GuardarDeclarante_update_as_loaded",
     [](auto& store) {
         Variant loaded;
         // `loaded` goes to CargarDeclarante, and then, as that call left it, to the save.
         store("cKRDeclarante")->call("CargarDeclarante", 2, loaded);
         return store("cKRDeclarante")->call("GuardarDeclarante", declarant(2), loaded);
     }},
    {"ImportarDte",
     [](auto& store) {
         // Here the key slot holds an empty string, not an empty Variant.
         const Variant source = declarant("");
         // A form with one column (second index 0 to 0), into which the declarant buffer is copied
         // slot by slot.
         VariantArray form(0, Declarante::Slots - 1, 0, 0);
         for (int32_t slot = 0; slot < Declarante::Slots; ++slot) form.at(slot, 0) = source.array().at(slot);
         return store("cKRDeclarante")->call("ImportarDte", Variant(std::move(form)));
     }},
    // The deletes ask for rows of their own inside their transaction, then delete.
    {"EliminarDeclarante", [](auto& store) { return store("cKRDeclarante")->call("EliminarDeclarante", 20); }, true},
    {"GuardaEstablecimiento_insert",
     [](auto& store) { return store("cKREstablecimientos")->call("GuardaEstablecimiento", establishment(Variant())); }},
    {"GuardaEstablecimiento_update",
     [](auto& store) { return store("cKREstablecimientos")->call("GuardaEstablecimiento", establishment("5")); }},
    {"GuardaEstablecimiento_update_as_loaded",
     [](auto& store) {
         Variant loaded;
         // The load takes key 5 as a number, while the buffer carries it as the string "5".
         store("cKREstablecimientos")->call("CargarEstablecimiento", 5, loaded);
         return store("cKREstablecimientos")->call("GuardaEstablecimiento", establishment("5"), loaded);
     }},
    {"EliminarEstablecimiento",
     [](auto& store) { return store("cKREstablecimientos")->call("EliminarEstablecimiento", 31); }, true},
    {"GuardarDeclaraciones",
     [](auto& store) {
         VariantArray buffer(0, KRBuffer::NuevaDeclaracion::Slots - 1);
         // Every populated declaration is of 2004, so a 2005 one for declarant 2 is new.
         buffer.at(KRBuffer::NuevaDeclaracion::CSDE) = 2;
         buffer.at(KRBuffer::NuevaDeclaracion::Ejercicio) = 2005;
         buffer.at(KRBuffer::NuevaDeclaracion::Periodo) = 1;
         // The product rates fill the slots from PrimerTipo onward, one per product.
         for (int32_t p = 0; p < KRBuffer::Productos; ++p) buffer.at(KRBuffer::NuevaDeclaracion::PrimerTipo + p) = 24040.0;
         return store("cKRDeclaraciones")->call("GuardarDeclaraciones", Variant(std::move(buffer)));
     }},
    {"EliminarDeclaraciones", [](auto& store) { return store("cKRDeclaraciones")->call("EliminarDeclaraciones", 2); }},
    {"GuardarAnexos", [](auto& store) { return store("cKRAnexos")->call("GuardarAnexos", annexTable(), rates(), 1); }, true},
    {"GuardarAnexos_as_loaded",
     [](auto& store) {
         // This member returns the loaded state, which is passed back with `cause` as extra
         // arguments.
         Variant loaded = store("cKRAnexos")->call("CargarAnexos", 1);
         Variant cause;
         return store("cKRAnexos")->call("GuardarAnexos", annexTable(), rates(), 1, loaded, cause);
     },
     true},
    // Declaration 1 is declarant 1's of 2004, second quarter; the new line's establishment 2 is
    // declarant 1's.
    {"GuardarAnexos_as_loaded_for_its_declaration",
     [](auto& store) {
         Variant loaded = store("cKRAnexos")->call("CargarAnexos", 1);
         Variant cause;
         VariantArray declaration(0, KRBuffer::AnexoDeLaDeclaracion::Slots - 1);
         declaration.at(KRBuffer::AnexoDeLaDeclaracion::CSDE) = 1;
         declaration.at(KRBuffer::AnexoDeLaDeclaracion::Ejercicio) = 2004;
         declaration.at(KRBuffer::AnexoDeLaDeclaracion::Periodo) = 2;
         return store("cKRAnexos")->call("GuardarAnexos", annexTable(), rates(), 1, loaded, cause,
                                         Variant(std::move(declaration)));
     },
     true},
    {"ActualizarTiposAnexos", [](auto& store) { return store("cKRAnexos")->call("ActualizarTiposAnexos", rates(), 1); }},
    {"ModificarIdioma", [](auto& store) { return store("cKRDatosGeneral")->call("ModificarIdioma", "E"); }},
    {"GuardarActOnline", [](auto& store) { return store("cKRDatosGeneral")->call("GuardarActOnline", int16_t{1}); }},
};

// One member's call on a fresh copy of the populated file.
class StoreScenario : public faults::Scenario {
public:
    // Both are held by reference. kOperations and the suite's static `pristine` live for the whole
    // test run.
    StoreScenario(const Operation& operation, const std::string& pristine)
        : operation_(operation), pristine_(pristine) {}

    std::string name() const override { return operation_.name; }

    void lay() override {
        // The journal is removed first, so that a journal left by an earlier faulted run cannot be
        // rolled back over the fresh copy.
        std::filesystem::remove(path_ + "-journal");
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << pristine_;
        // Every lay writes the same bytes, so the state before is dumped only on the first lay.
        if (before_.empty()) before_ = faults::dump(path_);
    }

    Outcome run() override {
        const auto store = [this](const char* className) { return testsupport::store(className, path_); };
        try {
            const Variant answer = operation_.call(store);
            // A False answer counts as a failure only for members flagged to answer that way. For
            // the others, any answer counts as success and only a ComError counts as failure.
            return operation_.answersFalseOnFailure && !answer.toBool() ? Outcome::Failed : Outcome::Succeeded;
        } catch (const ComError&) {
            return Outcome::Failed;
        }
    }

    void noteStateAfter() override {
        after_ = faults::dump(path_);
        // If the call changed nothing, before and after would be equal and every check below would
        // pass trivially.
        ASSERT_NE(after_, before_) << name() << " changes nothing";
    }

    void check(const faults::Run& run) override {
        const std::string now = faults::dump(path_);
        const std::string where = name() + ", " + run.fault;
        // A result of 0 from rfind means the dump begins with a passing integrity check. Otherwise
        // the start of the dump is shown.
        ASSERT_EQ(now.rfind("integrity: 3:ok|\n", 0), 0u) << where << "\n" << now.substr(0, 400);
        EXPECT_TRUE(now == before_ || now == after_) << where << ": the file holds neither the state before nor after";
        // After a power cut during the call, the operation never answered, so its outcome says
        // nothing about the file.
        if (run.kind != FaultKind::PowerCutDuring && run.outcome == Outcome::Succeeded) {
            EXPECT_EQ(now, after_) << where << ": reported success but the change is not in the file";
        }
        // This also covers the last run of each error loop, where n lies beyond the operation's
        // steps.
        if (run.kind == FaultKind::None) {
            EXPECT_EQ(run.outcome, Outcome::Succeeded) << where;
        }
        // Only a power cut may leave a hot journal; when the program runs on, the journal must be
        // gone.
        if (run.kind == FaultKind::Error || run.kind == FaultKind::None) {
            EXPECT_FALSE(std::filesystem::exists(path_ + "-journal")) << where << ": a journal is left behind";
        }
    }

private:
    const Operation& operation_;
    const std::string& pristine_;
    // folder_ is declared before path_, so it exists when path_'s initializer calls it.
    testsupport::TempFolder folder_;
    std::string path_ = folder_.file("KIRUMOD.mdb");
    std::string before_, after_;
};

class DataServerFaults : public testing::TestWithParam<Operation> {
protected:
    // The populated file is built once and shared by every operation of the suite.
    static void SetUpTestSuite() { pristine = populatedFile(); }
    // Set before each test, so that the stores it opens can find their classes.
    void SetUp() override { dispatch::setLibraryFolder(testsupport::libraryDir()); }
    static inline std::string pristine;
};

TEST_P(DataServerFaults, TheFileHoldsTheStateBeforeOrAfterAndAFailureIsReported) {
    StoreScenario scenario(GetParam(), pristine);
    faults::runFaultLoops(scenario);
}

// Test names come from the operation names, which use only letters and underscores.
INSTANTIATE_TEST_SUITE_P(Members, DataServerFaults, testing::ValuesIn(kOperations),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
