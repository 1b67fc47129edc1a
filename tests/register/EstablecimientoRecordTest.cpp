/*
 * Tests the shared establishment record: the retailer-code check, the order of the six validation
 * checks, insert and update, loading, the list buffer, the checks before a delete, the editor
 * binder, and how errors are reported. SetUp inserts one declarant and makes it the open
 * declarant. It then reinitialises the record in new mode, so every new establishment belongs to
 * that declarant. The helper accept() copies the editor's rule: it stores only a record whose
 * validation passed. Rows are written with runSql and checked with querySingle against the same
 * file the record uses.
 */
#include <gtest/gtest.h>

#include "records/cKRDeclarante.h"
#include "dataserver/contract/BufferSlots.h"
#include "records/cKREstablecimientos.h"
#include "common/FormBinder.h"
#include "common/GeneralKR.h"
#include "support/Fixtures.h"
#include "support/Records.h"
#include "ValidationKit.h"

using registertest::Errores;
using testsupport::querySingle;
using testsupport::runSql;

namespace {

class EstablecimientoRecordTest : public testing::Test {
protected:
    testsupport::DataFolder data;
    // The same object every test uses, so nuevo() or load() must reset it before it is relied on.
    cKREstablecimientos& est = GeneralKR::objEstablecimientos();
    // The key of the declarant SetUp inserts. Tests use declarante + 1, which has no declarant
    // row, as the owner of another declarant's establishments.
    int32_t declarante = 0;

    void SetUp() override {
        GeneralKR::strMdbMod = QString::fromStdString(data.mdbmod);
        GeneralKR::strMdbLec = QString::fromStdString(data.mdblec);
        GeneralKR::intIdioma = 0;
        runSql(data.mdbmod, "INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE) VALUES ('12345678Z', 'UNO')");
        declarante = std::stoi(querySingle(data.mdbmod, "SELECT MAX(T01_CSDE) FROM T01_DECLARANTES"));
        // New establishments take their owner from here: the insert test expects T02_CSDE to equal
        // this key.
        GeneralKR::objDeclarante().CSDE = declarante;
        nuevo();
    }

    void nuevo() {
        est.Modo = establecimiento::Nuevo;
        est.InicializarDatos();
    }
    // Everything but the code passes the checks.
    void rellenar(const QString& cim) {
        est.CIM = cim;
        est.Domicilio = "NAGUSIA 1";
        est.Provin = 20;
        est.CMuni = 3;
        est.Munici = "URBELTZ";
        // Setting the mark imitates an edit; a successful save clears it, and a failed one must
        // leave it set.
        est.Modificado = true;
    }
    Errores validate(bool& result) {
        return registertest::erroresMostrados([&] { return est.ValidarDatos(); }, result);
    }
    Errores validate() {
        bool ignored = false;
        return validate(ignored);
    }
    // What accepting the editor does: store only a record that passed.
    Errores accept() {
        bool ok = false;
        Errores shown = validate(ok);
        if (ok) est.GuardaEstablecimiento();
        return shown;
    }
    // A stored establishment of declarant `csde` with code `cim`; gives its key.
    int32_t store(int32_t csde, const std::string& cim) {
        // Texts are stored in lower case so loading can show that only the code is upper-cased.
        runSql(data.mdbmod, "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSDE, T02_CIM, T02_DOMICI, T02_PROVIN,"
                            " T02_CODMUN, T02_NOMMUN) VALUES (" +
                                std::to_string(csde) + ", '" + cim + "', 'kale nagusia', 20, 3, 'urbeltz')");
        return std::stoi(querySingle(data.mdbmod, "SELECT MAX(T02_CSES) FROM T02_ESTABLECIMIENTOS"));
    }
    void load(int32_t cses) {
        est.Modo = establecimiento::Existente;
        est.CSES = cses;
        est.InicializarDatos();
    }
    // The condition goes in verbatim, so count("1") counts every row.
    std::string count(const std::string& where) {
        return querySingle(data.mdbmod, "SELECT COUNT(*) FROM T02_ESTABLECIMIENTOS WHERE " + where);
    }
    // Annex lines are stored under the fixture's declarant, with whatever establishment key and
    // year are given.
    void annexLine(int32_t cses, int ejercicio) { testsupport::storeAnnexOf(data.mdbmod, declarante, cses, ejercicio); }
};

// Check letters worked out from the rule: each character's alphabet position as two digits, the
// number modulo 23, that position in TRWAGMYFPDXBNJZSQVHLCKE. For example 20ES123 gives
// 02 00 14 28 01 02 03 = 2001428010203 = 23 x 87018609139 + 6, letter 6 = Y.
TEST_F(EstablecimientoRecordTest, RetailerCodeCheck) {
    const Errores ok{};
    const Errores formato{{1, 16}};
    const Errores longitud{{0, 15}};
    // When both errors occur the length error comes first, in rule order.
    const Errores ambos{{0, 15}, {1, 16}};
    const struct Case {
        const char* cim;
        Errores expected;
    } cases[] = {
        {"20ES123Y", ok},            // 2001428010203 mod 23 = 6
        {"01CS000R", ok},            // 11228000000 mod 23 = 1
        {"48VM999L", ok},            // 4083122090909 mod 23 = 19
        {"99SUZZZQ", ok},            // 9092830353535 (above 2^32) mod 23 = 16
        {"20ES12AJ", ok},            // a letter at position 7: 2001428010210 mod 23 = 13
        {"01VP0A0D", ok},            // 13125001000 mod 23 = 9
        {"20ES123T", formato},       // wrong check letter
        {"00ES123A", formato},       // right letter (1428010203 mod 23 = 3), but "00" province digits
        {"2AES123Y", formato},       // second character not a digit
        {"20AS123K", formato},       // right letter (2001028010203 mod 23 = 21), A in third place
        {"20EA123J", formato},       // right letter (2001410010203 mod 23 = 13), A in fourth place
        {"20ES 23Y", formato},       // a blank inside
        {"20ES-23Y", formato},
        {"20ESÑ23Y", formato},       // eight characters (nine bytes): a non-ASCII letter, no length error
        {"20ES1\U0001F600" "3Y", formato},  // eight characters, nine UTF-16 units
        {"20es123Y", formato},       // lower case is outside the alphabet
        {"20ES123y", formato},       // and is no check letter
        {"20ES123", ambos},          // seven characters: the last is a digit, never the letter
        {"20ES123YY", longitud},     // nine characters: the last one is still the check letter
        {"20ES123Y1", ambos},
        {"", ambos},
    };
    for (const Case& c : cases) {
        // nuevo() before each case makes every passing code a fresh insert in new mode rather than
        // an update of the previous one.
        nuevo();
        rellenar(QString::fromUtf8(c.cim));
        bool passed = false;
        bool stored = false;
        const Errores shown = validate(passed);
        if (passed) {
            est.GuardaEstablecimiento();
            stored = true;
        }
        EXPECT_EQ(shown, c.expected) << c.cim;
        EXPECT_EQ(passed, c.expected.empty()) << c.cim;
        // A code is present exactly once when it passed and was stored, and absent when it failed.
        EXPECT_EQ(count("T02_CIM = '" + std::string(c.cim) + "'"), stored ? "1" : "0") << c.cim;
        EXPECT_EQ(est.CIM, QString::fromUtf8(c.cim)) << "a failed validation changes no field";
    }
    // Six rows, one per passing code: 20ES123Y, 01CS000R, 48VM999L, 99SUZZZQ, 20ES12AJ and
    // 01VP0A0D.
    EXPECT_EQ(count("1"), "6");
}

TEST_F(EstablecimientoRecordTest, TheSixChecksRunInOrderWhateverTheEarlierOnesFound) {
    // 20ES123Y is stored under another declarant, yet 20ES123T is a different string, so only the
    // format error appears, not a repeat.
    store(declarante + 1, "20ES123Y");
    rellenar("20ES123T");
    est.Domicilio.clear();
    est.Provin = 0;
    est.Munici.clear();
    bool passed = true;
    // Four checks fail and each is reported, in order, even though the code had already failed.
    EXPECT_EQ(validate(passed), (Errores{{1, 16}, {3, 17}, {4, 5}, {5, 8}}));
    EXPECT_FALSE(passed);

    rellenar("20ES123Y");  // another declarant's code
    est.Domicilio = "   ";  // an all-blank text is not empty
    EXPECT_EQ(validate(), (Errores{{2, 14}}));
    // Validation alone writes nothing: the only row is still the one stored at the start.
    EXPECT_EQ(count("1"), "1");
}

TEST_F(EstablecimientoRecordTest, AStoredEstablishmentCannotTakeAnotherOnesCode) {
    store(declarante + 1, "20ES123Y");
    const int32_t propio = store(declarante, "01CS000R");
    load(propio);
    est.Domicilio = "OTRA CALLE";  // its own code is no repeat
    // The loaded record's own code does not count as a repeat.
    EXPECT_TRUE(validate().empty());
    est.GuardaEstablecimiento();

    est.CIM = "20ES123Y";
    EXPECT_EQ(accept(), (Errores{{2, 14}}));
    // The refused accept left the stored row untouched.
    EXPECT_EQ(querySingle(data.mdbmod, "SELECT T02_CIM FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = " +
                                           std::to_string(propio)),
              "01CS000R");

    est.CIM = "48VM999L";  // a code nobody has
    EXPECT_TRUE(accept().empty());
    est.CIM = "48VM999L";  // stored now: no repeat of itself
    // After the update the code belongs to this row, which the repeat check does not count against
    // itself.
    EXPECT_TRUE(validate().empty());
}

TEST_F(EstablecimientoRecordTest, ANewRecordIsInsertedOnceAndKeepsItsMode) {
    const int32_t antes = store(declarante, "01CS000R");
    rellenar("20ES123Y");
    EXPECT_TRUE(accept().empty());
    EXPECT_GT(est.CSES, antes);
    // Saving a new record fills CSES but keeps Modo at Nuevo, so the same object saved again would
    // insert once more.
    EXPECT_EQ(est.Modo, establecimiento::Nuevo);
    EXPECT_FALSE(est.Modificado);
    EXPECT_EQ(querySingle(data.mdbmod, "SELECT T02_CSDE || '/' || T02_DOMICI || '/' || T02_PROVIN || '/' ||"
                                       " T02_CODMUN || '/' || T02_NOMMUN FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = " +
                                           std::to_string(est.CSES)),
              std::to_string(declarante) + "/NAGUSIA 1/20/3/URBELTZ");
}

TEST_F(EstablecimientoRecordTest, LoadingUpperCasesTheCodeAndClearsTheModifiedMark) {
    const int32_t key = store(declarante, "20es123y");
    est.CIM = "CAMBIADO";
    est.Modificado = true;  // an edit that was cancelled
    est.SelCSES = 7;
    est.Procedencia = establecimiento::DesdeLista;
    load(key);
    // Only the code is upper-cased; the address and municipality keep the stored lower case.
    EXPECT_EQ(est.CIM, "20ES123Y");
    EXPECT_EQ(est.Domicilio, "kale nagusia");
    EXPECT_EQ(est.Provin, 20);
    EXPECT_EQ(est.CMuni, 3);
    EXPECT_EQ(est.Munici, "urbeltz");
    EXPECT_EQ(est.CSDE, declarante);
    EXPECT_FALSE(est.Modificado);
    EXPECT_EQ(est.CSES, key);
    // Loading does not touch SelCSES or Procedencia.
    EXPECT_EQ(est.SelCSES, 7);
    EXPECT_EQ(est.Procedencia, establecimiento::DesdeLista);

    est.Modo = establecimiento::Nuevo;  // a new record keeps the key it was given
    est.InicializarDatos();
    EXPECT_EQ(est.CIM, "");
    EXPECT_EQ(est.Provin, 0);
    // Reinitialising in new mode clears the fields but leaves CSES as it was.
    EXPECT_EQ(est.CSES, key);
}

TEST_F(EstablecimientoRecordTest, TheListHoldsTheDeclarantsEstablishmentsByCode) {
    est.RellenarEstablecimientos();
    // With no establishments the buffer stays null rather than becoming an empty table.
    EXPECT_TRUE(est.BufferEstablecimientos.isNull());
    const int32_t segundo = store(declarante, "48VM999L");
    const int32_t primero = store(declarante, "01CS000R");
    store(declarante + 1, "20ES123Y");
    est.RellenarEstablecimientos();
    const auto& table = est.BufferEstablecimientos.array();
    namespace Col = KRBuffer::Establecimientos;
    // Rows are numbered from 1, and the other declarant's row is left out. 01CS000R comes first
    // because rows go by code, although it was inserted after 48VM999L.
    ASSERT_EQ(table.ubound(2), 2);  // two data rows from 1
    EXPECT_EQ(table.at(Col::CSES, 1).toLong(), primero);
    EXPECT_EQ(table.at(Col::CIM, 1).toString(), "01CS000R");
    EXPECT_EQ(table.at(Col::CSES, 2).toLong(), segundo);
    EXPECT_EQ(table.at(Col::NombreMunicipio, 2).toString(), "urbeltz");
}

TEST_F(EstablecimientoRecordTest, AnEstablishmentWithAnnexLinesInAnyYearIsNotFreeToDelete) {
    const int32_t usado = store(declarante, "01CS000R");
    const int32_t libre = store(declarante, "20ES123Y");
    EXPECT_TRUE(est.EstablecimientosSinAnexos(usado));
    annexLine(usado, 2001);
    // libre + 100 matches no establishment, so this line counts against neither stored row.
    annexLine(libre + 100, 2004);
    EXPECT_FALSE(est.EstablecimientosSinAnexos(usado));
    EXPECT_TRUE(est.EstablecimientosSinAnexos(libre));

    EXPECT_FALSE(est.EliminarEstablecimiento(usado));  // the delete asks again itself
    EXPECT_TRUE(est.EliminarEstablecimiento(libre));
    // A successful delete leaves the deleted key in CSES.
    EXPECT_EQ(est.CSES, libre);
    EXPECT_EQ(count("1"), "1");
    EXPECT_EQ(count("T02_CSES = " + std::to_string(usado)), "1");
    // Deleting an establishment removes no annex lines.
    EXPECT_EQ(querySingle(data.mdbmod, "SELECT COUNT(*) FROM T04_ANEXOS"), "2");
}

TEST_F(EstablecimientoRecordTest, TheEditorsBoxesReachTheFieldsThroughTheBinder) {
    const int16_t pantalla = GeneralKR::Pantalla::Establecimiento;
    GeneralKR::ActualizarCampo(pantalla, "Cim", "20ES123Y");
    GeneralKR::ActualizarCampo(pantalla, "Domicilio", "NAGUSIA");
    GeneralKR::ActualizarCampo(pantalla, "Munici", "IÑARRAGA");
    EXPECT_EQ(GeneralKR::ActualizarCampo(pantalla, "PROVIN", "48"), dispatch::Variant(std::string()));  // 0 reads as blank
    // The previous CMuni, 0, comes back blank. The next call returns the 5 stored here and sets
    // CMuni back to 0.
    EXPECT_EQ(GeneralKR::ActualizarCampo(pantalla, "CODMUN", "05"), dispatch::Variant(std::string()));
    EXPECT_EQ(GeneralKR::ActualizarCampo(pantalla, "CODMUN", ""), dispatch::Variant(int16_t{5}));
    EXPECT_EQ(est.CIM, "20ES123Y");
    EXPECT_EQ(est.Domicilio, "NAGUSIA");
    EXPECT_EQ(est.Munici, "IÑARRAGA");
    EXPECT_EQ(est.Provin, 48);
    EXPECT_EQ(est.CMuni, 0);
}

TEST_F(EstablecimientoRecordTest, ErrorsCarryTheOperationsContextAndALineBreak) {
    GeneralKR::strMdbMod = QString::fromStdString(data.folder.file("NOEXISTE/KIRUMOD.mdb"));
    const auto contextOf = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const dispatch::ComError& e) {
            // This takes everything up to and including the first '\n'. If there is none, npos + 1
            // wraps to 0 and the result is empty.
            return e.description().substr(0, e.description().find('\n') + 1);
        }
        return std::string("no error");
    };
    EXPECT_EQ(contextOf([&] { load(1); }), "cKREstablecimientos.CargarEstablecimiento\r\n");
    EXPECT_EQ(contextOf([&] { est.RellenarEstablecimientos(); }), "cKREstablecimientos.RellenarEstablecimientos\r\n");
    EXPECT_EQ(contextOf([&] { est.EstablecimientosSinAnexos(1); }),
              "cKREstablecimientos.EstablecimientosSinAnexos\r\n");
    EXPECT_EQ(contextOf([&] { est.EliminarEstablecimiento(1); }), "cKREstablecimientos.EliminarEstablecimiento\r\n");
    rellenar("20ES123Y");
    // Validation also opens the database, so it fails with its own context.
    EXPECT_EQ(contextOf([&] { validate(); }), "cKREstablecimientos.ValidarDatos\r\n");
    EXPECT_EQ(contextOf([&] { est.GuardaEstablecimiento(); }), "cKREstablecimientos.GuardaEstablecimiento\r\n");
    EXPECT_TRUE(est.Modificado);  // a failed save leaves the mark as it was
}

}  // namespace
