/*
 * Tests the declarant record that GeneralKR::objDeclarante() shares: rule checks, saving, loading,
 * the checks made before a delete, and the editor binder. Each test points the shared database
 * paths at its own data folder. It then puts the record in new mode and reinitialises it before
 * driving one operation. The outcome is checked through the record's fields, the validation-error
 * pairs caught by registertest::erroresMostrados, or rows read back with querySingle. The record
 * outlives each test, so SetUp must reset Modo and call InicializaDatos every time.
 */
#include <gtest/gtest.h>

#include "records/cKRDeclarante.h"
#include "common/FormBinder.h"
#include "common/GeneralKR.h"
#include "support/Fixtures.h"
#include "ValidationKit.h"

using testsupport::querySingle;
using testsupport::runSql;

namespace {

using registertest::Errores;

class DeclaranteRecordTest : public testing::Test {
protected:
    testsupport::DataFolder data;
    // A reference to the single shared record, so any field one test leaves set is still there in
    // the next unless SetUp overwrites it.
    cKRDeclarante& dec = GeneralKR::objDeclarante();

    void SetUp() override {
        // The paths are set before InicializaDatos runs, so the record starts from this test's
        // data folder rather than the previous test's.
        GeneralKR::strMdbMod = QString::fromStdString(data.mdbmod);
        GeneralKR::strMdbLec = QString::fromStdString(data.mdblec);
        GeneralKR::intIdioma = 0;
        dec.Modo = declarante::Nuevo;
        dec.InicializaDatos();
    }

    // A record that passes every rule.
    void fillValid() {
        // CPost 20001 starts with "20", which matches the province 20 a blank record starts with,
        // so the postal-code rule passes without touching Provin.
        dec.NIF = "12345678Z";
        dec.Nombre = "GASOLINERA URBELTZ";
        dec.Domicilio = "NAGUSIA";
        dec.CPost = 20001;
        dec.Munici = "URBELTZ";
    }

    // Validates; the validation-error list, when it opens, is read and closed.
    Errores validate(bool& result) {
        // The lambda's return value lands in result; the returned pairs are whatever the error
        // list showed, and are empty when it never opened.
        return registertest::erroresMostrados([&] { return dec.ValidarDatos(); }, result);
    }
    Errores validate() {
        bool ignored = false;
        return validate(ignored);
    }
    int32_t store(const char* nif, const char* nombre) {
        // Texts are stored in lower case so the loading test can check that InicializaDatos
        // upper-cases them.
        runSql(data.mdbmod, std::string("INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE, T01_SIGLAS,"
                                        " T01_VIAPUB, T01_NUMERO, T01_LETRA, T01_ESCALE, T01_PISO, T01_MANO,"
                                        " T01_CODPRO, T01_CODPOS, T01_CODMUN, T01_NOMMUN, T01_TELEPRE,"
                                        " T01_TELENUM) VALUES ('") +
                                nif + "', '" + nombre +
                                "', 'cl', 'kale nagusia', 7, 'b', '', '2', 'izq', 20, 20001, 3, 'iñarraga', 999, 123456)");
        // The new row's key is taken as the largest T01_CSDE, which holds only while keys grow
        // with each insert.
        return std::stoi(querySingle(data.mdbmod, "SELECT MAX(T01_CSDE) FROM T01_DECLARANTES"));
    }
};

TEST_F(DeclaranteRecordTest, ANewBlankRecordFailsTheRulesOfItsEmptyFields) {
    EXPECT_EQ(dec.Siglas, "CL");
    EXPECT_EQ(dec.Provin, 20);
    bool ok = true;
    const Errores shown = validate(ok);
    EXPECT_FALSE(ok);
    // The six pairs come in the order the rules run, each appended after the earlier ones.
    EXPECT_EQ(shown, (Errores{{1, 0}, {7, 1}, {8, 2}, {11, 6}, {12, 7}, {13, 8}}));
}

TEST_F(DeclaranteRecordTest, AValidRecordPassesWithoutShowingTheList) {
    fillValid();
    bool ok = false;
    EXPECT_TRUE(validate(ok).empty());
    EXPECT_TRUE(ok);
}

TEST_F(DeclaranteRecordTest, PostalCodeAndTelephoneRules) {
    struct Case {
        int16_t provin;
        int32_t cpost;
        int16_t telepre;
        int32_t telnum;
        Errores expected;
    } cases[] = {
        {1, 1234, 0, 0, {}},                     // "01234" against "01"
        {48, 20001, 0, 0, {{12, 7}}},            // "20" against "48"
        {20, 20001, 999, 1234567, {{9, 18}}},    // seven digits with a three-digit prefix
        {20, 20001, 99, 1234567, {}},
        {20, 20001, 999, 123456, {}},
        {20, 20001, 0, 12345678, {}},            // a prefix of 0 never fails
        {0, 0, 999, 1234567, {{10, 5}, {11, 6}, {9, 18}}},  // later failures are appended in rule order
    };
    // fillValid runs again on every pass, so each case changes only its four fields on top of a
    // passing record.
    for (const Case& c : cases) {
        fillValid();
        dec.Provin = c.provin;
        dec.CPost = c.cpost;
        dec.Telepre = c.telepre;
        dec.TelNum = c.telnum;
        // The streamed values name the failing case in the test output.
        EXPECT_EQ(validate(), c.expected) << c.provin << " " << c.cpost << " " << c.telepre << " " << c.telnum;
    }
}

TEST_F(DeclaranteRecordTest, ARepeatedNifCountsOnlyForANewDeclarant) {
    const int32_t stored = store("12345678Z", "PRIMERO");
    fillValid();
    EXPECT_EQ(validate(), (Errores{{6, 3}}));
    dec.Modo = declarante::Existente;
    // The key is set to stored + 1, not the stored row's key, so this pass shows that existing
    // mode skips the repeat check entirely instead of excluding its own row.
    dec.CSDE = stored + 1;
    EXPECT_TRUE(validate().empty());
}

TEST_F(DeclaranteRecordTest, AnAllBlankTextIsNotEmpty) {
    fillValid();
    dec.Nombre = "   ";
    EXPECT_TRUE(validate().empty());
}

TEST_F(DeclaranteRecordTest, SavingInsertsThenUpdatesAndLeavesTheKeyToTheCaller) {
    fillValid();
    dec.Modificado = true;
    // In new mode the save returns the inserted key but leaves CSDE at 0. The caller must copy the
    // key into CSDE and switch to Existente, or a second save inserts again.
    const int32_t key = dec.GuardarDeclarante();
    EXPECT_GT(key, 0);
    EXPECT_EQ(dec.CSDE, 0);
    EXPECT_FALSE(dec.Modificado);

    dec.CSDE = key;
    dec.Modo = declarante::Existente;
    dec.Nombre = "OTRO NOMBRE";
    dec.Modificado = true;
    EXPECT_EQ(dec.GuardarDeclarante(), key);
    EXPECT_FALSE(dec.Modificado);
    // COUNT(*) || T01_NOMBRE gives "1OTRO NOMBRE" only when there is still one row and its name
    // was updated.
    EXPECT_EQ(querySingle(data.mdbmod, "SELECT COUNT(*) || T01_NOMBRE FROM T01_DECLARANTES"), "1OTRO NOMBRE");
}

TEST_F(DeclaranteRecordTest, LoadingUpperCasesTextsAndReloadingDiscardsEdits) {
    const int32_t key = store("12345678z", "gasolinera ñandú");
    dec.Modo = declarante::Existente;
    dec.CSDE = key;
    dec.InicializaDatos();
    EXPECT_EQ(dec.NIF, "12345678Z");
    // "ñandú" becomes "ÑANDÚ", so the upper-casing covers non-ASCII letters too.
    EXPECT_EQ(dec.Nombre, "GASOLINERA ÑANDÚ");
    EXPECT_EQ(dec.Siglas, "CL");
    EXPECT_EQ(dec.Munici, "IÑARRAGA");
    EXPECT_EQ(dec.Mano, "IZQ");
    EXPECT_EQ(dec.Numero, 7);
    EXPECT_EQ(dec.CMuni, 3);
    EXPECT_EQ(dec.Telepre, 999);

    dec.Nombre = "CAMBIADO";
    dec.Modificado = true;
    // In existing mode InicializaDatos reads the row again, which throws away the unsaved name and
    // clears the mark.
    dec.InicializaDatos();
    EXPECT_EQ(dec.Nombre, "GASOLINERA ÑANDÚ");
    EXPECT_FALSE(dec.Modificado);

    dec.Modo = 5;  // any other mode only clears the modified mark
    dec.Nombre = "CAMBIADO";
    dec.Modificado = true;
    dec.InicializaDatos();
    EXPECT_EQ(dec.Nombre, "CAMBIADO");
    EXPECT_FALSE(dec.Modificado);
}

TEST_F(DeclaranteRecordTest, QuestionsBeforeADelete) {
    const int32_t key = store("12345678Z", "UNO");
    dec.CSDE = key;
    EXPECT_FALSE(dec.TieneDeclaraciones());
    EXPECT_FALSE(dec.TieneEstablecimientos());
    runSql(data.mdbmod, "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSDE, T02_CIM) VALUES (" + std::to_string(key) + ", 'X')");
    runSql(data.mdbmod, "INSERT INTO T03_DECLARACIONES (T03_CSDE, T03_EJERCI, T03_PERIOD) VALUES (" +
                            std::to_string(key) + ", 2004, 1)");
    EXPECT_TRUE(dec.TieneDeclaraciones());
    EXPECT_TRUE(dec.TieneEstablecimientos());
    // The delete asks again itself: with them stored it deletes nothing.
    EXPECT_FALSE(dec.EliminarDeclarante());
    EXPECT_EQ(querySingle(data.mdbmod, "SELECT COUNT(*) FROM T01_DECLARANTES"), "1");
    runSql(data.mdbmod, "DELETE FROM T02_ESTABLECIMIENTOS; DELETE FROM T03_DECLARACIONES");
    EXPECT_TRUE(dec.EliminarDeclarante());
    EXPECT_EQ(querySingle(data.mdbmod, "SELECT COUNT(*) FROM T01_DECLARANTES"), "0");
}

TEST_F(DeclaranteRecordTest, ErrorsCarryTheOperationsContextAndALineBreak) {
    GeneralKR::strMdbMod = QString::fromStdString(data.folder.file("NOEXISTE/KIRUMOD.mdb"));
    try {
        dec.CargarDeclarante(1);
        FAIL() << "no error";
    } catch (const dispatch::ComError& e) {
        // rfind with position 0 succeeds only at the start, so this checks that the description
        // begins with the context and "\r\n".
        EXPECT_EQ(e.description().rfind("cDeclarante.CargarDeclarante\r\n", 0), 0u) << e.description();
    }
    dec.Modificado = true;
    EXPECT_THROW(dec.GuardarDeclarante(), dispatch::ComError);
    EXPECT_TRUE(dec.Modificado);  // a failed save leaves the mark as it was
}

TEST_F(DeclaranteRecordTest, TheEditorsBoxesReachTheFieldsThroughTheBinder) {
    // Fields are reached by screen and box tag; "12" is parsed into the numeric Numero, and an
    // empty CPost becomes 0.
    GeneralKR::ActualizarCampo(GeneralKR::Pantalla::Declarante, "NUMERO", "12");
    GeneralKR::ActualizarCampo(GeneralKR::Pantalla::Declarante, "CPOST", "");
    GeneralKR::ActualizarCampo(GeneralKR::Pantalla::Declarante, "NOMBRE", "IÑAKI");
    EXPECT_EQ(dec.Numero, 12);
    EXPECT_EQ(dec.CPost, 0);
    EXPECT_EQ(dec.Nombre, "IÑAKI");
    // ActualizarCampo returns the field's previous value, here the 20 of a blank record, before
    // storing the new one.
    EXPECT_EQ(GeneralKR::ActualizarCampo(GeneralKR::Pantalla::Declarante, "PROVIN", "1"), dispatch::Variant(int16_t{20}));
    EXPECT_EQ(dec.Provin, 1);
}

}  // namespace
