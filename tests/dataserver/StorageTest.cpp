/*
 * Tests cKRConexionDAO and the storage layer beneath it. InicializaBD opens a file and routes the
 * following statements to it; Cerrar closes that file along with its cursors. Failures surface as
 * ComError, carrying the engine's number, the source "SQLite" and the engine's message. Other
 * tests cover bound values, one statement per call, range checks, column types read by position,
 * counter keys, and rollback of a transaction that is never committed. The last test moves through
 * an in-memory Recordset.
 */
#include <gtest/gtest.h>

#include "KRGeneral.h"
#include "cKRConexionDAO.h"
#include "support/Fixtures.h"

using dispatch::ComError;
using dispatch::Variant;

namespace {

// Letter case is ignored. "IRUMOD.MDB" has only ten characters, so it fails, and any text after
// ".mdb" fails as well.
TEST(FileChoice, TheLastElevenCharactersNameTheUserDataFile) {
    struct Case {
        const char* path;
        bool userData;
    } cases[] = {
        {"/datos/Tablas/KIRUMOD.mdb", true},
        {"/datos/Tablas/kirumod.mdb", true},
        {"/datos/Tablas/KiruMod.MDB", true},
        {"KIRUMOD.MDB", true},
        {"/datos/Tablas/KIRULEC.mdb", false},
        {"/datos/Tablas/KIRUMOD.mdb.bak", false},
        {"/datos/Tablas/KIRUMOD.mdbx", false},
        {"IRUMOD.MDB", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cKRConexionDAO::namesUserData(c.path), c.userData) << c.path;
}

// Both files in a folder, as the program has them.
class ConnectionTest : public testing::Test {
protected:
    // DataFolder supplies both files: mdbmod with the user data and mdblec with the reference
    // data.
    testsupport::DataFolder data;
    cKRConexionDAO connection;
};

TEST_F(ConnectionTest, StatementsRunOnTheFileLastOpened) {
    connection.InicializaBD(data.mdbmod);
    auto settings = connection.openRecordset("SELECT T00_Idioma FROM T00_GENERAL");
    EXPECT_EQ(settings->field(0), Variant("C"));
    connection.Cerrar();

    // The same query text reads a different table once the connection is closed and reopened on
    // the other file.
    connection.InicializaBD(data.mdblec);  // the reference file has another T00_GENERAL
    auto limits = connection.openRecordset("SELECT T00_EJEMIN FROM T00_GENERAL");
    // The field name is written in lower case and still finds T00_EJEMIN, so names are matched
    // without regard to case.
    EXPECT_EQ(limits->field("t00_ejemin").toLong(), 2002);
    connection.Cerrar();
}

TEST_F(ConnectionTest, ClosingTheFileClosesItsOpenCursors) {
    connection.InicializaBD(data.mdblec);
    auto first = connection.openRecordset("SELECT * FROM T02_PROVINCIAS");
    auto second = connection.openRecordset("SELECT * FROM T04_MUNICIPIOS");
    EXPECT_TRUE(first->isOpen());
    connection.Cerrar();
    EXPECT_FALSE(first->isOpen());
    EXPECT_FALSE(second->isOpen());
    // With no file open, current() throws instead of returning a database.
    EXPECT_THROW(connection.current(), ComError);
}

TEST_F(ConnectionTest, AMissingFileIsAnErrorAndIsNotCreated) {
    const std::string missing = data.folder.file("NOEXISTE.mdb");
    try {
        connection.InicializaBD(missing);
        FAIL() << "opened a missing file";
    } catch (const ComError& e) {
        // The open fails with the engine's cannot-open number, and the message names the path.
        EXPECT_EQ(e.number(), storage::engineErrorNumber(SQLITE_CANTOPEN));
        EXPECT_NE(e.description().find(missing), std::string::npos);
    }
    // The file is opened only if it exists, so a failed open leaves no empty file behind.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(ConnectionTest, AFailedStatementCarriesTheEnginesNumberAndMessage) {
    connection.InicializaBD(data.mdbmod);
    try {
        connection.execute("DELETE FROM T09_NOEXISTE");
        FAIL() << "no error";
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), storage::engineErrorNumber(SQLITE_ERROR));
        EXPECT_EQ(e.source(), "SQLite");
        EXPECT_NE(e.description().find("T09_NOEXISTE"), std::string::npos);
    }
}

TEST_F(ConnectionTest, TableNamesIgnoreLetterCase) {
    connection.InicializaBD(data.mdbmod);
    // The table is named T04_aNEXOS here and read as T04_ANEXOS below; both names reach the same
    // table.
    connection.execute("INSERT INTO T04_aNEXOS (T04_CSDC, T04_CSES, T04_CODPRO) VALUES (?, ?, ?)",
                       {Variant(1), Variant(2), Variant(uint8_t{3})});
    auto rs = connection.openRecordset("SELECT COUNT(*) FROM T04_ANEXOS");
    EXPECT_EQ(rs->field(0).toLong(), 1);
}

TEST_F(ConnectionTest, ValuesAreBoundNeverSpliced) {
    connection.InicializaBD(data.mdbmod);
    // This text closes the quoted value and appends a DELETE. Because it is bound, it is stored
    // exactly as written, and T00_GENERAL keeps its one row.
    const std::string hostile = "X'); DELETE FROM T00_GENERAL; --";
    connection.execute("INSERT INTO T01_DECLARANTES (T01_NIF) VALUES (?)", {Variant(hostile)});
    auto rs = connection.openRecordset("SELECT T01_NIF FROM T01_DECLARANTES WHERE T01_NIF = ?",
                                       {Variant(hostile)});
    EXPECT_EQ(rs->field(0), Variant(hostile));
    EXPECT_EQ(connection.openRecordset("SELECT * FROM T00_GENERAL")->recordCount(), 1);
}

TEST_F(ConnectionTest, OnlyOneStatementRunsAtATime) {
    connection.InicializaBD(data.mdbmod);
    // The two statements are refused as a whole: not even the UPDATE takes effect, so the language
    // stays "C".
    EXPECT_THROW(connection.execute("UPDATE T00_GENERAL SET T00_Idioma = 'E'; DELETE FROM T00_GENERAL"),
                 ComError);
    auto rs = connection.openRecordset("SELECT T00_Idioma FROM T00_GENERAL");
    EXPECT_EQ(rs->field(0), Variant("C"));
}

TEST_F(ConnectionTest, AValueThatDoesNotFitItsColumnIsRefused) {
    connection.InicializaBD(data.mdbmod);
    // 300 does not fit in a byte, and T02_PROVIN is read back as uint8_t below.
    EXPECT_THROW(connection.execute("INSERT INTO T02_ESTABLECIMIENTOS (T02_PROVIN) VALUES (?)",
                                    {Variant(300)}),
                 ComError);
    EXPECT_THROW(connection.execute("INSERT INTO T01_DECLARANTES (T01_TELEPRE) VALUES (?)",
                                    {Variant(40000)}),
                 ComError);
    // Neither refused insert leaves a row behind.
    EXPECT_EQ(connection.openRecordset("SELECT * FROM T02_ESTABLECIMIENTOS")->recordCount(), 0);
}

TEST_F(ConnectionTest, DeclarationRowsReadByPositionInTheirColumnTypes) {
    connection.InicializaBD(data.mdbmod);
    connection.execute(
        "INSERT INTO T03_DECLARACIONES (T03_CSDE, T03_EJERCI, T03_PERIOD, T03_TIPIM3) "
        "VALUES (1, 2004, 2, 6010)");
    auto rs = connection.openRecordset("SELECT * FROM T03_DECLARACIONES");
    ASSERT_EQ(rs->fieldCount(), 29);
    EXPECT_EQ(rs->field(2), Variant(2004));
    EXPECT_EQ(rs->field(3), Variant(uint8_t{2}));
    // T03_TIPIM3 was given the integer 6010 and reads back as the double 6010.0.
    EXPECT_EQ(rs->field(14), Variant(6010.0));
    EXPECT_EQ(rs->field(28), Variant(0.0));  // sums and total start at 0, not Null
    EXPECT_EQ(rs->field(4), Variant(0.0));
}

TEST_F(ConnectionTest, EstablishmentRowsReadByPosition) {
    connection.InicializaBD(data.mdbmod);
    connection.execute(
        "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSDE, T02_CIM, T02_DOMICI, T02_PROVIN, T02_CODMUN,"
        " T02_NOMMUN) VALUES (1, 'AB123456', 'KALE NAGUSIA 1', 20, 3, 'URBELTZ')");
    auto rs = connection.openRecordset("SELECT * FROM T02_ESTABLECIMIENTOS");
    EXPECT_EQ(rs->field(2), Variant("AB123456"));
    EXPECT_EQ(rs->field(4), Variant(uint8_t{20}));
    EXPECT_EQ(rs->field(6), Variant("URBELTZ"));
}

TEST_F(ConnectionTest, KeysAreCountersThatAreNotReused) {
    connection.InicializaBD(data.mdbmod);
    connection.execute("INSERT INTO T01_DECLARANTES (T01_NIF) VALUES ('A')");
    connection.execute("INSERT INTO T01_DECLARANTES (T01_NIF) VALUES ('B')");
    connection.execute("DELETE FROM T01_DECLARANTES WHERE T01_NIF = 'B'");
    // A takes key 1 and B takes key 2. After B is deleted, C takes 3, not 2.
    connection.execute("INSERT INTO T01_DECLARANTES (T01_NIF) VALUES ('C')");
    auto rs = connection.openRecordset("SELECT MAX(T01_CSDE) FROM T01_DECLARANTES");
    EXPECT_EQ(rs->field(0), Variant(3));
}

TEST_F(ConnectionTest, ATransactionNotCommittedLeavesNothingBehind) {
    connection.InicializaBD(data.mdbmod);
    {
        // The transaction works on the connection's current file; leaving the block without commit
        // rolls the UPDATE back.
        storage::Transaction transaction(connection.current());
        connection.execute("UPDATE T00_GENERAL SET T00_Idioma = 'E'");
    }
    EXPECT_EQ(connection.openRecordset("SELECT T00_Idioma FROM T00_GENERAL")->field(0), Variant("C"));
    {
        storage::Transaction transaction(connection.current());
        connection.execute("UPDATE T00_GENERAL SET T00_Idioma = 'E'");
        transaction.commit();
    }
    EXPECT_EQ(connection.openRecordset("SELECT T00_Idioma FROM T00_GENERAL")->field(0), Variant("E"));
}

TEST(Connection, EndingWithoutEverOpeningRaisesNothing) {
    // Destroying or closing a connection that never opened a file throws nothing.
    EXPECT_NO_THROW({ cKRConexionDAO unused; });
    cKRConexionDAO closesNothing;
    EXPECT_NO_THROW(closesNothing.Cerrar());
}

TEST(Recordset, NavigationAndErrors) {
    // A Recordset built in memory from column names and rows, with no file behind it.
    storage::Recordset rs({"A"}, {{Variant(1)}, {Variant(2)}});
    EXPECT_EQ(rs.recordCount(), 2);
    rs.moveLast();
    EXPECT_EQ(rs.field(0), Variant(2));
    // Moving past the last row reaches eof, and reading a field there throws.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.field(0), ComError);
    rs.moveFirst();
    EXPECT_THROW(rs.field("B"), ComError);
    EXPECT_THROW(rs.field(1), ComError);
    storage::Recordset empty({"A"}, {});
    EXPECT_TRUE(empty.eof());
    // An empty recordset starts at eof, and moveFirst on it throws.
    EXPECT_THROW(empty.moveFirst(), ComError);
}

}  // namespace
