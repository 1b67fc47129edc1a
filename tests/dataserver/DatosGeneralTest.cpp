/*
 * Tests the reference-data and settings class through the dispatch layer, the way the program
 * calls it. Helpers create a new object for each call, write one path property (mdblec for the
 * reference file, mdbmod for the user-data file) and call a single member. Results are checked as
 * returned Variants or as arguments filled by reference, and stored effects are read back from the
 * fixture's files with querySingle after runSql has arranged them. Names by language, pick lists,
 * period limits, rate vectors and the two settings are covered, along with how a path written
 * through one object carries over to later objects of other classes while the transfer class keeps
 * its paths to itself.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "dispatch/CreateObject.h"
#include "dispatch/Text.h"
#include "support/Fixtures.h"
#include "support/Records.h"

using dispatch::ComError;
using dispatch::Variant;
using testsupport::querySingle;
using testsupport::runSql;

namespace {

// The program's way of calling: a new object per call, the path property, one member.
class DatosGeneralTest : public testing::Test {
protected:
    // The reference file and the user-data file the tests arrange with runSql and read back with
    // querySingle.
    testsupport::DataFolder data;

    // Points the dispatch layer at the library folder before the test's first CreateObject.
    void SetUp() override { dispatch::setLibraryFolder(testsupport::libraryDir()); }

    // An object whose only path is the reference file; later tests show that this path also holds
    // for objects created afterwards without one.
    dispatch::ObjectPtr reference() {
        auto object = dispatch::CreateObject("svrKIRU.cKRDatosGeneral");
        object->put("mdblec", data.mdblec);
        return object;
    }
    // As with reference(), writing mdbmod here also sets the user-data path that later objects of
    // any class read and write.
    dispatch::ObjectPtr userData() {
        auto object = dispatch::CreateObject("svrKIRU.cKRDatosGeneral");
        object->put("mdbmod", data.mdbmod);
        return object;
    }
    // CargarResultado returns nothing useful: it fills its second argument, which starts Empty and
    // ends as a two-column array.
    Variant pickList(const std::string& query) {
        Variant buffer;
        reference()->call("CargarResultado", query, buffer);
        return buffer;
    }
};

// Language 0 picks one name column, while both 1000 and 7 pick the other, so the check is not for
// one exact code. An unknown province gives an empty text, not an error.
TEST_F(DatosGeneralTest, ProvinceNamesByLanguageInUpperCase) {
    EXPECT_EQ(reference()->call("ObtenerNombreProvincia", int16_t{1}, int16_t{0}), Variant("ÁLAVA"));
    EXPECT_EQ(reference()->call("ObtenerNombreProvincia", int16_t{1}, int16_t{1000}), Variant("ARABA"));
    EXPECT_EQ(reference()->call("ObtenerNombreProvincia", int16_t{1}, int16_t{7}), Variant("ARABA"));
    EXPECT_EQ(reference()->call("ObtenerNombreProvincia", int16_t{20}, int16_t{0}), Variant("ARDEKA"));
    EXPECT_EQ(reference()->call("ObtenerNombreProvincia", int16_t{99}, int16_t{0}), Variant(""));
}

// The language code changes nothing here, and an unknown municipality code gives an empty text.
TEST_F(DatosGeneralTest, MunicipalityNameIsTheSameInEitherLanguage) {
    EXPECT_EQ(reference()->call("ObtenerNombreMunicipio", int16_t{6}, int16_t{0}), Variant("IÑARRAGA"));
    EXPECT_EQ(reference()->call("ObtenerNombreMunicipio", int16_t{6}, int16_t{1000}), Variant("IÑARRAGA"));
    EXPECT_EQ(reference()->call("ObtenerNombreMunicipio", int16_t{250}, int16_t{0}), Variant(""));
}

// The window tests' fixtures are checked with this after every test: a town of the home province
// is a row of the delivered list, by code and name.
TEST_F(DatosGeneralTest, HomeProvinceTownsOutsideTheDeliveredListAreFound) {
    // Code and name must match together. Code 3 matches, and code 6 matches despite the blanks and
    // case, while code 2 carries a name that is not its own. Province 48 and the rows with code 0
    // or NULL are not checked.
    runSql(data.mdbmod, "INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE, T01_CODPRO, T01_CODMUN, T01_NOMMUN) VALUES"
                        " ('1', 'A', 20, 3, 'URBELTZ'), ('2', 'B', 20, 6, ' Iñarraga '), ('3', 'C', 20, 69, 'OTRO'),"
                        " ('4', 'D', 20, 2, 'URBELTZ'), ('5', 'E', 48, 0, 'VILLAPRUEBA'), ('6', 'F', 20, 0, ''),"
                        " ('7', 'G', 20, NULL, NULL)");
    runSql(data.mdbmod, "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSDE, T02_CIM, T02_PROVIN, T02_CODMUN, T02_NOMMUN)"
                        " VALUES (1, 'A', 20, 1, 'ARDEKA'), (1, 'B', 20, 1, 'ZUBIALDE'), (1, 'C', 1, 4, 'ALDEAPRUEBA')");
    // Each finding is reported as table|code|name, in the order the rows were inserted, declarants
    // first.
    EXPECT_EQ(testsupport::homeTownsOutsideList(data.mdbmod, data.mdblec),
              (std::vector<std::string>{"T01_DECLARANTES|69|OTRO", "T01_DECLARANTES|2|URBELTZ",
                                        "T02_ESTABLECIMIENTOS|1|ZUBIALDE"}));
}

// The language argument is not used for municipalities, but it is still converted to a number.
TEST_F(DatosGeneralTest, MunicipalityNameRefusesALanguageThatIsNoNumber) {
    // Each value fails the number conversion even though the result would not use it; an empty
    // text is refused like a word.
    const struct {
        const char* what;
        Variant language;
    } cases[] = {{"a word", "uno"}, {"an empty text", ""}, {"digits and a letter", "12a"},
                 {"an array", dispatch::VariantArray(0, 0)}};
    for (const auto& c : cases)
        EXPECT_EQ(testsupport::errorNumberOf([&] { reference()->call("ObtenerNombreMunicipio", int16_t{3}, c.language); }),
                  dispatch::err::TypeMismatch)
            << c.what;
    // A numeric text is converted and accepted, and it gives the same name as language 0.
    EXPECT_EQ(reference()->call("ObtenerNombreMunicipio", int16_t{3}, "1000"),
              reference()->call("ObtenerNombreMunicipio", int16_t{3}, int16_t{0}));
}

// Street-type codes follow the same language rule as provinces, and an unknown code gives an empty
// text.
TEST_F(DatosGeneralTest, StreetTypeNames) {
    EXPECT_EQ(reference()->call("ObtenerNombreCalle", "CL", int16_t{0}), Variant("CALLE"));
    EXPECT_EQ(reference()->call("ObtenerNombreCalle", "CL", int16_t{1000}), Variant("KALEA"));
    EXPECT_EQ(reference()->call("ObtenerNombreCalle", "ZZ", int16_t{0}), Variant(""));
}

TEST_F(DatosGeneralTest, ANullNameFailsTheLookup) {
    // A NULL stored name raises InvalidUseOfNull, unlike an unknown code, which gives an empty
    // text.
    runSql(data.mdblec, "UPDATE T03_SIGLASVIA SET T03_CAS = NULL WHERE T03_CODIGO = 'CL'");
    EXPECT_EQ(testsupport::errorNumberOf([&] { reference()->call("ObtenerNombreCalle", "CL", int16_t{0}); }),
              dispatch::err::InvalidUseOfNull);
}

TEST_F(DatosGeneralTest, PickListOfTheProgramsQueriesInNameOrder) {
    const Variant buffer =
        pickList("Select T02_PROID, T02_PROCAS From T02_Provincias Order By T02_PROCAS");
    // Columns run along dimension 1 and rows along dimension 2, both from 0; the 52 provinces give
    // ubound(2) = 51.
    const auto& a = buffer.array();
    EXPECT_EQ(a.lbound(1), 0);
    EXPECT_EQ(a.ubound(1), 1);
    EXPECT_EQ(a.lbound(2), 0);
    ASSERT_EQ(a.ubound(2), 51);
    EXPECT_EQ(a.at(1, 0), Variant("A Coruña"));  // names come as stored, in alphabetical order
    EXPECT_EQ(a.at(1, 1), Variant("Álava"));     // the accent does not send it after the Z
    // Every adjacent pair must be in order under compareAlphabetically, so the store's ordering
    // has to agree with it across the whole list.
    for (int32_t row = 1; row <= 51; ++row)
        EXPECT_LE(dispatch::compareAlphabetically(a.at(1, row - 1).toString(), a.at(1, row).toString()), 0)
            << a.at(1, row - 1).toString() << " / " << a.at(1, row).toString();
    // Codes come back typed as Integer rather than as a wider number.
    EXPECT_EQ(a.at(0, 0).type(), dispatch::VarType::Integer);

    // The program's other pick-list queries must each give at least 20 rows, which is ubound(2) of
    // 19 or more.
    for (const char* query :
         {"Select T03_CODIGO, T03_EUS From T03_SIGLASVIA ORDER BY T03_EUS",
          "Select T04_CODMUN, T04_NOMMUN From T04_MUNICIPIOS Order By T04_NOMMUN",
          "Select T02_PROID, T02_PROEUS From T02_Provincias Order By T02_PROEUS"})
        EXPECT_GE(pickList(query).array().ubound(2), 19) << query;
}

TEST_F(DatosGeneralTest, PickListShapesForNoneAndThreeRows) {
    // With no matching row the array still has one row (ubound(2) = 0), and that row holds Empty
    // values.
    const Variant none = pickList("Select T03_CODIGO, T03_CAS From T03_SIGLASVIA Where T03_CODIGO = 'ZZ'");
    EXPECT_EQ(none.array().ubound(1), 1);
    EXPECT_EQ(none.array().ubound(2), 0);
    EXPECT_TRUE(none.array().at(0, 0).isEmpty());
    EXPECT_TRUE(none.array().at(1, 0).isEmpty());

    const Variant three =
        pickList("Select T04_CODMUN, T04_NOMMUN From T04_MUNICIPIOS Where T04_CODMUN <= 3 Order By T04_CODMUN");
    EXPECT_EQ(three.array().ubound(2), 2);
    EXPECT_EQ(three.array().at(0, 2).toLong(), 3);
}

TEST_F(DatosGeneralTest, PickListRefusesAnythingButOneReadingQuery) {
    const char* refused[] = {
        "DELETE FROM T02_PROVINCIAS",
        "Select T02_PROID, T02_PROCAS From T02_Provincias; DELETE FROM T02_PROVINCIAS",
        "UPDATE T02_PROVINCIAS SET T02_PROCAS = 'X'",
        "PRAGMA user_version = 9",
        "ATTACH DATABASE 'otro.mdb' AS otro",
    };
    for (const char* query : refused) {
        Variant buffer;
        EXPECT_NE(testsupport::errorNumberOf([&] { reference()->call("CargarResultado", query, buffer); }), 0) << query;
    }
    // The refused texts left the file as it was: row count, a stored name and user_version.
    EXPECT_EQ(querySingle(data.mdblec, "SELECT COUNT(*) FROM T02_PROVINCIAS"), "52");
    EXPECT_EQ(querySingle(data.mdblec, "SELECT T02_PROCAS FROM T02_PROVINCIAS WHERE T02_PROID = 8"),
              "Barcelona");
    EXPECT_EQ(querySingle(data.mdblec, "PRAGMA user_version"), "0");
}

// The descriptors this process holds open on `path`.
int openHandlesOn(const std::string& path) {
    // canonical requires the file to exist. Passing error to read_symlink keeps an entry that
    // vanishes mid-scan from throwing; it simply fails to match.
    const auto target = std::filesystem::canonical(path);
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == target) ++count;
    }
    return count;
}

// A refused text must leave the file closed after the call, as an accepted one does.
TEST_F(DatosGeneralTest, RefusedPickListQueriesLeaveTheFileClosed) {
    // Besides writes and chained statements, a read with one column or an unknown column is
    // refused, so a valid query must give exactly the two columns.
    const char* refused[] = {
        "Select T02_PROID, T02_PROCAS From T02_Provincias; DELETE FROM T02_PROVINCIAS",
        "Select T02_PROID, T02_PROCAS From T02_Provincias; Select 1, 2",
        "DELETE FROM T02_PROVINCIAS",
        "Select T02_PROID From T02_Provincias",
        "Select T02_NADA, 1 From T02_Provincias",
    };
    // With 100 rounds, a descriptor leaked by each refusal would show up as hundreds of open
    // handles.
    for (int round = 0; round < 100; ++round)
        for (const char* query : refused) {
            Variant buffer;
            EXPECT_NE(testsupport::errorNumberOf([&] { reference()->call("CargarResultado", query, buffer); }), 0);
        }
    EXPECT_EQ(openHandlesOn(data.mdblec), 0);
    (void)pickList("Select T02_PROID, T02_PROCAS From T02_Provincias");
    EXPECT_EQ(openHandlesOn(data.mdblec), 0);
}

TEST_F(DatosGeneralTest, LimitsOfTheDeliveredFile) {
    Variant limits;
    // The vector filled by reference is 0 to 3: first year, first period, last year, last period.
    reference()->call("CargarDatosGenerales", limits);
    const auto& a = limits.array();
    ASSERT_EQ(a.ubound(), 3);
    EXPECT_EQ(a.at(0).toInteger(), 2002);
    EXPECT_EQ(a.at(1).toInteger(), 1);
    EXPECT_EQ(a.at(2).toInteger(), 2012);
    EXPECT_EQ(a.at(3).toInteger(), 4);
}

TEST_F(DatosGeneralTest, LimitsFromSeveralRowsKeepTheLastAndFromNoneAreEmpty) {
    // With a second limits row in the file, the values of the row read last are the ones returned.
    runSql(data.mdblec, "INSERT INTO T00_GENERAL (T00_EJEMIN, T00_PERMIN, T00_EJEMAX, T00_PERMAX)"
                        " VALUES (2003, 2, 2020, 3)");
    Variant limits;
    reference()->call("CargarDatosGenerales", limits);
    EXPECT_EQ(limits.array().at(2).toInteger(), 2020);

    // With no row at all, the vector keeps four Empty slots, and URLAct gives an empty text
    // instead of an error.
    runSql(data.mdblec, "DELETE FROM T00_GENERAL");
    reference()->call("CargarDatosGenerales", limits);
    ASSERT_EQ(limits.array().ubound(), 3);
    for (int i = 0; i <= 3; ++i) EXPECT_TRUE(limits.array().at(i).isEmpty());
    EXPECT_EQ(reference()->call("URLAct"), Variant(""));
}

TEST_F(DatosGeneralTest, UpdateAddressIsDelivered) {
    // Only a marker substring is checked, not the whole address.
    const std::string url = reference()->call("URLAct").toString();
    EXPECT_NE(url.find(".invalid"), std::string::npos);
}

// Rates: 2002 Q1 (the delivered period), then a change in 2004 Q2.
class RatePeriodTest : public DatosGeneralTest {
protected:
    // The rows are inserted out of product order, so a vector that follows product code shows that
    // the member sorts them itself.
    void SetUp() override {
        DatosGeneralTest::SetUp();
        runSql(data.mdblec, R"(INSERT INTO T01_TIPOS VALUES
            (2004, 2, 4, 2000), (2004, 2, 1, 30000), (2004, 2, 2, 30000),
            (2004, 2, 3, 7000), (2004, 2, 5, 30000), (2004, 2, 6, 7000);)");
    }
    // A Null result becomes an empty vector; otherwise the loop starts at lbound so the array's
    // base does not matter.
    std::vector<double> rates(int16_t year, int16_t quarter) {
        const Variant v = reference()->call("CargarTipImp", year, quarter);
        if (v.isNull()) return {};
        std::vector<double> out;
        for (int32_t i = v.array().lbound(); i <= v.array().ubound(); ++i)
            out.push_back(v.array().at(i).toDouble());
        return out;
    }
};

// For example, 2003 Q1 has no period of its own and falls back to 2002 Q1, while 2004 Q3 is past
// 2004 Q2 and takes the changed rates.
TEST_F(RatePeriodTest, TheLatestPeriodThatBeganAtOrBeforeTheQuarter) {
    const std::vector<double> first{24040, 24040, 6010, 1000, 24040, 6010};
    const std::vector<double> changed{30000, 30000, 7000, 2000, 30000, 7000};  // by product code
    EXPECT_TRUE(rates(2001, 4).empty());      // before the first period
    EXPECT_EQ(rates(2002, 1), first);
    EXPECT_EQ(rates(2003, 1), first);         // a year without a period of its own
    EXPECT_EQ(rates(2004, 1), first);
    EXPECT_EQ(rates(2004, 2), changed);
    EXPECT_EQ(rates(2004, 3), changed);       // inside the year whose rates changed
    EXPECT_EQ(rates(2011, 4), changed);       // after the last period began
}

TEST_F(RatePeriodTest, AnIncompletePeriodGivesAShorterVector) {
    // The 2004 period is still chosen when it lacks product 6, giving five rates rather than
    // falling back to 2002.
    runSql(data.mdblec, "DELETE FROM T01_TIPOS WHERE T01_EJERCICIO = 2004 AND T01_CODPROD = 6");
    EXPECT_EQ(rates(2005, 1).size(), 5u);
}

TEST_F(DatosGeneralTest, SettingsOfANewUserFile) {
    // A fresh user file reads language C and online check -1.
    EXPECT_EQ(userData()->call("ObtenerIdioma"), Variant("C"));
    EXPECT_EQ(userData()->call("ObtenerActOnline"), Variant(int16_t{-1}));
}

TEST_F(DatosGeneralTest, SettingsAreWrittenToEveryRow) {
    // A second settings row makes sure the writes reach every row, not just the first.
    runSql(data.mdbmod, "INSERT INTO T00_GENERAL VALUES ('C', 0)");
    userData()->call("ModificarIdioma", "E");
    // GuardarActOnline gives back Empty.
    EXPECT_TRUE(userData()->call("GuardarActOnline", int16_t{1}).isEmpty());
    EXPECT_EQ(querySingle(data.mdbmod, "SELECT COUNT(*) FROM T00_GENERAL WHERE T00_Idioma = 'E'"
                                       " AND T00_ActOnline = 1"),
              "2");
}

TEST_F(DatosGeneralTest, SettingsAreReadWithoutSurroundingBlanks) {
    // Blanks around the stored language are trimmed, both with and without the wait.
    runSql(data.mdbmod, "UPDATE T00_GENERAL SET T00_Idioma = '  E ', T00_ActOnline = 1");
    EXPECT_EQ(userData()->call("ObtenerIdioma"), Variant("E"));
    EXPECT_EQ(userData()->call("ObtenerIdiomaSinEspera"), Variant("E"));
    EXPECT_EQ(userData()->call("ObtenerActOnline"), Variant(int16_t{1}));
}

TEST_F(DatosGeneralTest, AnEmptySettingsTableGivesDefaultsAndStaysEmpty) {
    // An empty table reads as C and 0, which is not the -1 of a new file, and the writes then find
    // no row, so none is added.
    runSql(data.mdbmod, "DELETE FROM T00_GENERAL");
    EXPECT_EQ(userData()->call("ObtenerIdioma"), Variant("C"));
    EXPECT_EQ(userData()->call("ObtenerActOnline"), Variant(int16_t{0}));
    userData()->call("ModificarIdioma", "E");
    userData()->call("GuardarActOnline", int16_t{1});
    EXPECT_EQ(querySingle(data.mdbmod, "SELECT COUNT(*) FROM T00_GENERAL"), "0");
}

TEST_F(DatosGeneralTest, BadSettingsValuesRaiseTheClassicErrors) {
    // NULL settings raise InvalidUseOfNull instead of falling back to the defaults.
    runSql(data.mdbmod, "UPDATE T00_GENERAL SET T00_Idioma = NULL, T00_ActOnline = NULL");
    EXPECT_EQ(testsupport::errorNumberOf([&] { userData()->call("ObtenerIdioma"); }), dispatch::err::InvalidUseOfNull);
    EXPECT_EQ(testsupport::errorNumberOf([&] { userData()->call("ObtenerActOnline"); }), dispatch::err::InvalidUseOfNull);
}

TEST_F(DatosGeneralTest, PathsWrittenThroughAnyObjectHoldForLaterCalls) {
    // The object is discarded; writing its path is all that matters. `other` has no path of its
    // own but reads the fixture's file.
    userData();  // writes the user-data path
    auto other = dispatch::CreateObject("svrKIRU.cKRDatosGeneral");
    EXPECT_EQ(other->call("ObtenerActOnline"), Variant(int16_t{-1}));

    // The transfer object keeps its paths to itself.
    auto traspaso = dispatch::CreateObject("svrKIRU.cKRTraspaso");
    // The transfer object's path, which points into a folder that does not exist, does not replace
    // the library-wide one.
    traspaso->put("mdbmod", data.folder.file("otro/KIRUMOD.mdb"));
    EXPECT_EQ(traspaso->call("Traspaso"), Variant(false));
    EXPECT_EQ(other->call("ObtenerActOnline"), Variant(int16_t{-1}));
}

// The online-check setting is read and written in the user-data file whose path was written last,
// through any class: an object's own earlier path does not hold.
TEST_F(DatosGeneralTest, OnlineCheckFollowsTheLastUserDataPathOfAnyClass) {
    testsupport::TempFolder otherFolder;
    const std::string other = otherFolder.file("KIRUMOD.mdb");
    // A second user file whose online check starts at 0, unlike the fixture's -1.
    testsupport::buildDatabase(other, {"user_schema.sql", "user_defaults.sql"}, "UPDATE T00_GENERAL SET T00_ActOnline = 0");
    const char* classes[] = {"cKRDeclarante",    "cKRGeneral", "cKREstablecimientos",
                             "cKRDeclaraciones", "cKRAnexos",  "cKRDatosGeneral"};
    int16_t written = 0;
    for (const char* className : classes) {
        // Both files are reset on each round, so each class's write is judged on its own.
        runSql(data.mdbmod, "UPDATE T00_GENERAL SET T00_ActOnline = -1");
        runSql(other, "UPDATE T00_GENERAL SET T00_ActOnline = 0");
        auto own = userData();  // its own path: the fixture's file
        // A short-lived object of each class writes the other path after `own` was created, and
        // `own`'s earlier path no longer holds.
        dispatch::CreateObject(std::string("svrKIRU.") + className)->put("mdbmod", other);

        EXPECT_EQ(own->call("ObtenerActOnline"), Variant(int16_t{0})) << className;
        ++written;
        // The values 1 to 6 make each round's write distinguishable.
        own->call("GuardarActOnline", written);
        EXPECT_EQ(querySingle(other, "SELECT T00_ActOnline FROM T00_GENERAL"), std::to_string(written)) << className;
        // The fixture's file keeps -1 every time, so the write went only to the path written last.
        EXPECT_EQ(querySingle(data.mdbmod, "SELECT T00_ActOnline FROM T00_GENERAL"), "-1") << className;
    }
}

// Traspaso does nothing whatever paths it was given, and its paths stay in the object: later
// calls of the other classes still use the paths written before.
TEST_F(DatosGeneralTest, TraspasoAnswersFalseAndLeavesTheLibraryPaths) {
    testsupport::TempFolder otherFolder;
    const std::string otherUserData = otherFolder.file("KIRUMOD.mdb");
    testsupport::buildDatabase(otherUserData, {"user_schema.sql", "user_defaults.sql"},
                               "UPDATE T00_GENERAL SET T00_ActOnline = 5");
    // A path inside a folder that does not exist.
    const std::string missing = otherFolder.file("NOEXISTE/KIRULEC.mdb");
    runSql(data.mdbmod, "UPDATE T00_GENERAL SET T00_ActOnline = 1");
    // Sets both library-wide paths to the fixture's files before any transfer object is created.
    reference();
    userData();  // the library-wide paths: the fixture's two files

    const struct {
        const char* what;
        std::vector<std::pair<const char*, std::string>> paths;
    } cases[] = {
        {"no path", {}},
        {"mdbmod", {{"mdbmod", otherUserData}}},
        {"mdblec", {{"mdblec", missing}}},
        {"mdbPath", {{"mdbPath", otherFolder.path().string()}}},
        {"empty paths", {{"mdblec", ""}, {"mdbmod", ""}, {"mdbPath", ""}}},
        {"all three", {{"mdblec", missing}, {"mdbmod", otherUserData}, {"mdbPath", otherFolder.path().string()}}},
    };
    for (const auto& c : cases) {
        auto traspaso = dispatch::CreateObject("svrKIRU.cKRTraspaso");
        for (const auto& [property, path] : c.paths) traspaso->put(property, path);
        EXPECT_EQ(traspaso->call("Traspaso"), Variant(false)) << c.what;

        auto later = dispatch::CreateObject("svrKIRU.cKRDatosGeneral");
        // After each case, the fixture's user file (1) and reference file (a non-empty address)
        // are still the ones read.
        EXPECT_EQ(later->call("ObtenerActOnline"), Variant(int16_t{1})) << c.what;
        EXPECT_NE(later->call("URLAct").toString(), "") << c.what;
    }
}

TEST_F(DatosGeneralTest, AMissingReferenceFileFailsTheCallUnchanged) {
    auto object = dispatch::CreateObject("svrKIRU.cKRDatosGeneral");
    // The path points to a reference file that does not exist.
    object->put("mdblec", data.folder.file("NOEXISTE.mdb"));
    try {
        object->call("URLAct");
        FAIL() << "no error";
    } catch (const ComError& e) {
        // The engine's error is passed on with its own number and source, not turned into a
        // dispatch error.
        EXPECT_EQ(e.number(), 3014);  // the engine's cannot-open error
        EXPECT_EQ(e.source(), "SQLite");
    }
    // The next call with a good path works: nothing was left open.
    EXPECT_NE(reference()->call("URLAct").toString(), "");
}

}  // namespace
