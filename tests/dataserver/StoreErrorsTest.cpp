// How errors of the stores reach the program: unchanged, or behind the member's context text (and
// the table class's, where it has one of its own).
#include "StoreFixture.h"

using namespace storetest;

namespace {

// One row of the table: the lambda calls the member with arguments of the shape it takes, and the
// expected description starts with `context`, then `tableContext` when a statement failed, then
// the engine's text, joined with no separator added.
struct Case {
    const char* className;
    const char* member;
    std::function<Variant(dispatch::Object&)> call;
    const char* context;       // the member's, put before the description; "" without a trap
    const char* tableContext = "";  // the table class's, put before the engine's description
};

// Slot 0 stays an empty Variant and slots 1 to slots-1 hold "1". For example, anyBuffer(7) has
// bounds 0..6 with six "1" values.
Variant anyBuffer(int slots) {
    VariantArray array(0, slots - 1);
    for (int32_t i = 1; i < slots; ++i) array.at(i) = "1";
    return array;
}

// Built once, as a function-local static, and shared by every test of the fixture. A case whose
// context is "" expects the engine's text at the very start of the description.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"cKRDeclarante", "CargarDeclarante", [](auto& o) { Variant b; return o.call("CargarDeclarante", 1, b); }, ""},
        {"cKRDeclarante", "GuardarDeclarante", [](auto& o) { Variant b = anyBuffer(16); return o.call("GuardarDeclarante", b); }, ""},
        {"cKRDeclarante", "ImportarDte", [](auto& o) {
             // A two-dimensional array, 0..15 by 0..0. Only the cells (1..15, 0) are filled below;
             // row 0 stays empty.
             Variant b = VariantArray(0, 15, 0, 0);
             for (int32_t k = 1; k <= 15; ++k) b.array().at(k, 0) = "1";
             return o.call("ImportarDte", b);
         }, ""},
        {"cKRDeclarante", "EliminarDeclarante", [](auto& o) { return o.call("EliminarDeclarante", 1); }, "cDeclarante.EliminarDeclarante ",
         "cKRT03.TieneDeclaraciones "},  // the check for declarations comes first
        {"cKRDeclarante", "NifRepetido", [](auto& o) { return o.call("NifRepetido", "X"); }, ""},
        {"cKRDeclarante", "ObtenerDeclarantes", [](auto& o) { return o.call("ObtenerDeclarantes"); },
         "cDeclarante.ObtenerDeclarantes ", "cKRT01.ObtenerDeclarantes "},
        {"cKRDeclarante", "NumeroDeclarantes", [](auto& o) { return o.call("NumeroDeclarantes"); }, "cDeclarante.NumeroDeclarantes "},
        {"cKRGeneral", "ExisteDec", [](auto& o) { return o.call("ExisteDec"); }, ""},
        {"cKREstablecimientos", "CIMRepetido", [](auto& o) { return o.call("CIMRepetido", "A"); },
         "cEstablecimientos.CIMRepetido ", "cT02.CIMRepetido"},
        {"cKREstablecimientos", "GuardaEstablecimiento", [](auto& o) { Variant b = anyBuffer(7); return o.call("GuardaEstablecimiento", b); }, ""},
        {"cKREstablecimientos", "CargarEstablecimiento", [](auto& o) { Variant b; return o.call("CargarEstablecimiento", 1, b); }, ""},
        {"cKREstablecimientos", "EliminarEstablecimiento", [](auto& o) { return o.call("EliminarEstablecimiento", 1); }, ""},
        {"cKREstablecimientos", "ObtenerEstablecimientos", [](auto& o) { return o.call("ObtenerEstablecimientos", 1); },
         "cEstablecimientos.ObtenerEstablecimientos ", "cT02.ObtenerEstablecimientos"},
        {"cKREstablecimientos", "EstablecimientosSinAnexos", [](auto& o) { return o.call("EstablecimientosSinAnexos", 1); },
         "cEstablecimientos.EstablecimientosSinAnexos "},
        {"cKRDeclaraciones", "CargarDeclaracion", [](auto& o) { return o.call("CargarDeclaracion", 1); }, ""},
        {"cKRDeclaraciones", "NumeroDeclaraciones", [](auto& o) { return o.call("NumeroDeclaraciones", 1); },
         "cKRDeclaraciones.NumeroDeclaraciones ", "cT03.NumeroDeclaraciones "},
        {"cKRDeclaraciones", "EliminarDeclaraciones", [](auto& o) { return o.call("EliminarDeclaraciones", 1); },
         "cKRDeclaraciones.EliminarDeclaraciones"},
        {"cKRDeclaraciones", "TieneDeclaraciones", [](auto& o) { return o.call("TieneDeclaraciones", 1); },
         "cKRDeclaraciones.TieneDeclaraciones ", "cKRT03.TieneDeclaraciones "},
        {"cKRDeclaraciones", "TieneEstablecimientos", [](auto& o) { return o.call("TieneEstablecimientos", 1); },
         "cKRDeclaraciones.TieneEstablecimientos ", "cKRT02.TieneEstablecimientos "},
        {"cKRDeclaraciones", "ObtenerDeclaraciones", [](auto& o) { return o.call("ObtenerDeclaraciones", 1); },
         "cKRDeclaraciones.ObtenerDeclaraciones ", "cT03.ObtenerDeclaraciones"},
        {"cKRDeclaraciones", "GuardarDeclaraciones", [](auto& o) { Variant b = anyBuffer(9); return o.call("GuardarDeclaraciones", b); },
         "cKRDeclaraciones.GuardarDeclaraciones"},
        {"cKRDeclaraciones", "DecDuplicadas", [](auto& o) { return o.call("DecDuplicadas", 1, int16_t{2004}, int16_t{1}); },
         "cKRDeclaraciones.DecDuplicadas"},
        {"cKRAnexos", "CargarAnexos", [](auto& o) { return o.call("CargarAnexos", 1); }, "cKRAnexos.CargarAnexos "},
        {"cKRAnexos", "ActualizarTiposAnexos", [](auto& o) { Variant b = anyBuffer(6); b.array().at(0) = 1; return o.call("ActualizarTiposAnexos", b, 1); }, ""},
        {"cKRAnexos", "CargarEstablecimientos", [](auto& o) { return o.call("CargarEstablecimientos", 1); },
         "cKRAnexos.CargarEstablecimientos ", "cKRT02.cargarEstablecimientos "},
    };
    return all;
}

class StoreErrorsTest : public StoreTest {
protected:
    // Every member of the table fails with the engine's error behind the member's context and,
    // when a statement failed, the table class's.
    void expectContexts(const std::string& engineText, bool statementFailed) {
        // Each case gets a fresh object, so one member's failure leaves no state behind for the
        // next.
        for (const Case& c : cases()) {
            auto object = store(c.className);
            const auto error = errorOf([&] { c.call(*object); });
            // ASSERT_TRUE returns from expectContexts, so a member that raises nothing also skips
            // every case after it.
            ASSERT_TRUE(error) << c.member;
            // Both tests expect "SQLite" as the source, whether the file is missing or a statement
            // failed.
            EXPECT_EQ(error->source(), "SQLite") << c.member;
            // With statementFailed false, the table context is dropped. For example,
            // EliminarDeclarante with no file expects "cDeclarante.EliminarDeclarante unable to
            // open database file".
            const std::string prefix =
                std::string(c.context) + (statementFailed ? c.tableContext : "") + engineText;
            // rfind from position 0 only matches at the start, so this is a starts-with test. Text
            // after the prefix, such as the rest of a table name, is allowed.
            EXPECT_EQ(error->description().rfind(prefix, 0), 0u)
                << c.member << ": " << error->description();
        }
    }
};

TEST_F(StoreErrorsTest, AFailedStatementReachesTheProgramBehindTheMembersContext) {
    // All four tables are renamed, so each member's first statement fails whichever table it
    // reads.
    sql("ALTER TABLE T01_DECLARANTES RENAME TO X01; ALTER TABLE T02_ESTABLECIMIENTOS RENAME TO X02;"
        "ALTER TABLE T03_DECLARACIONES RENAME TO X03; ALTER TABLE T04_ANEXOS RENAME TO X04;");
    // "T0" matches the start of any of the four table names in the engine's "no such table"
    // message.
    expectContexts("no such table: T0", true);
}

TEST_F(StoreErrorsTest, AMissingFileFailsEveryMemberWhenItIsOpened) {
    // With the file gone, the failure is expected when the object opens it, before any statement
    // runs, so no table context comes into play.
    std::filesystem::remove(data.mdbmod);
    expectContexts("unable to open database file", false);
    // None of the calls may create the data file while trying to open it.
    EXPECT_FALSE(std::filesystem::exists(data.mdbmod));
}

// The annex save reports a failed merge as False rather than as an error.
TEST_F(StoreErrorsTest, AnAnnexSaveThatCannotMergeGivesFalse) {
    // Only the annexes table is renamed, so the merge fails while the other tables stay usable.
    sql("ALTER TABLE T04_ANEXOS RENAME TO X04");
    // A two-dimensional lines buffer, 0..8 by 0..0, with every cell left empty.
    Variant lines = VariantArray(0, 8, 0, 0);
    Variant rates = anyBuffer(6);
    // The call must return False rather than raise a ComError, which would fail the test with an
    // exception.
    EXPECT_EQ(store("cKRAnexos")->call("GuardarAnexos", lines, rates, 1), Variant(false));
}

}  // namespace
