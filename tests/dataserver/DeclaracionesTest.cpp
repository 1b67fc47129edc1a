// The declarations store as the program reaches it: cKRDeclaraciones.
#include "StoreFixture.h"

using namespace storetest;

namespace {

// Each test reaches the declarations store only through `store("cKRDeclaraciones")` calls by
// member name. It checks the outcome with direct SQL through `value` and `sql`.
class DeclaracionesTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        sql("INSERT INTO T01_DECLARANTES (T01_CSDE) VALUES (1), (2), (3)");  // a declaration's declarant must exist
    }
    auto server() { return store("cKRDeclaraciones"); }
    // A new declaration of the declarant with the delivered rates of 2002.
    int32_t create(int32_t declarant, int32_t year, Variant quarter) {
        // Slots 0 to 2 are the declarant, the year and the quarter. Slots 3 to 8 are the six
        // product rates that the load later gives back, one in each four-slot group.
        Variant buf = buffer({declarant, year, quarter, 24040.0, 24040.0, 6010.0, 1000.0, 24040.0, 6010.0});
        // The save answers the new key; `toLong` narrows it to the `int32_t` the tests compare
        // with.
        return server()->call("GuardarDeclaraciones", buf).toLong();
    }
    // `value` answers text, so counts are compared with strings such as "0" or "2".
    std::string count(const std::string& table) { return value("SELECT COUNT(*) FROM " + table); }
};

TEST_F(DeclaracionesTest, ANewDeclarationGetsTheNewKeyAndLoadsWithZeroSums) {
    // The quarter is passed as a byte, and the load gives it back as a byte in slot 3.
    const int32_t key = create(3, 2004, uint8_t{2});
    EXPECT_EQ(value("SELECT MAX(T03_CSDC) FROM T03_DECLARACIONES"), std::to_string(key));
    const Variant row = server()->call("CargarDeclaracion", key);
    const VariantArray& r = row.array();
    // The load answers 30 slots, 0 to 29, with the last one left Empty.
    ASSERT_EQ(r.ubound(), 29);
    EXPECT_TRUE(r.at(29).isEmpty());
    EXPECT_EQ(r.at(0), Variant(key));
    EXPECT_EQ(r.at(2), Variant(2004));
    EXPECT_EQ(r.at(3), Variant(uint8_t{2}));
    const double rates[] = {24040, 24040, 6010, 1000, 24040, 6010};
    for (int k = 0; k < 6; ++k) {
        // Product k+1 owns the four slots from 4+4k, with the rate at offset 2 and zero sums at 0,
        // 1 and 3. For example, product 1 has its rate at 6 and sums at 4, 5 and 7, and product 6
        // has its rate at 26 and sums at 24, 25 and 27.
        EXPECT_EQ(r.at(6 + 4 * k), Variant(rates[k])) << "rate of product " << k + 1;
        for (int sum : {4, 5, 7}) EXPECT_EQ(r.at(sum + 4 * k), Variant(0.0)) << "slot " << sum + 4 * k;
    }
    EXPECT_EQ(r.at(28), Variant(0.0));
    // The key is the table's largest, so key+1 has no row, and the load answers Null rather than
    // failing.
    EXPECT_TRUE(server()->call("CargarDeclaracion", key + 1).isNull());
}

// In order, the cases are a quarter of 256 that overflows a byte, a text year, a text last rate,
// and a buffer of only eight slots. The count at the end shows that none of them left a row
// behind.
TEST_F(DeclaracionesTest, ABufferThatDoesNotConvertInsertsNothing) {
    const struct {
        Variant buf;
        int32_t error;
    } cases[] = {
        {buffer({1, 2004, 256, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}), dispatch::err::Overflow},
        {buffer({1, "dos mil", 1, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}), dispatch::err::TypeMismatch},
        {buffer({1, 2004, 1, 1.0, 1.0, 1.0, 1.0, 1.0, "x"}), dispatch::err::TypeMismatch},
        {buffer({1, 2004, 1, 1.0, 1.0, 1.0, 1.0, 1.0}), dispatch::err::SubscriptOutOfRange},
    };
    for (const auto& c : cases) {
        Variant buf = c.buf;
        const auto error = errorOf([&] { server()->call("GuardarDeclaraciones", buf); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->number(), c.error);
        // `rfind` at position 0 checks a prefix: each description starts with the class and member
        // name.
        EXPECT_EQ(error->description().rfind("cKRDeclaraciones.GuardarDeclaraciones", 0), 0u);
    }
    EXPECT_EQ(count("T03_DECLARACIONES"), "0");
}

// Only declarant 1's declarations are listed, one per column from 1, ordered by year and then
// quarter. So 2004/3 comes before 2005/1, although it was saved later.
TEST_F(DeclaracionesTest, ListOfADeclarantByYearAndQuarterWithTheTotalInCurrencyUnits) {
    const int32_t later = create(1, 2005, 1);
    const int32_t earlier = create(1, 2004, 3);
    create(2, 2003, 1);
    // The total is stored as 123456 and listed as 1234.56, so the list divides it by 100.
    sql("UPDATE T03_DECLARACIONES SET T03_TOTCUO = 123456 WHERE T03_CSDC = " + std::to_string(earlier));
    const Variant list = server()->call("ObtenerDeclaraciones", 1);
    const VariantArray& l = list.array();
    ASSERT_EQ(l.ubound(1), 4);
    ASSERT_EQ(l.ubound(2), 2);
    EXPECT_EQ((std::vector<Variant>{l.at(0, 1), l.at(1, 1), l.at(2, 1), l.at(3, 1)}),
              (std::vector<Variant>{earlier, 2004, uint8_t{3}, 1234.56}));
    EXPECT_EQ(l.at(0, 2), Variant(later));
    // A declarant without declarations answers Null, and so does a call with no argument.
    EXPECT_TRUE(server()->call("ObtenerDeclaraciones", 9).isNull());
    EXPECT_TRUE(server()->call("ObtenerDeclaraciones").isNull());
}

TEST_F(DeclaracionesTest, QuestionsAboutADeclarant) {
    create(1, 2004, 3);
    create(1, 2005, 1);
    sql("INSERT INTO T02_ESTABLECIMIENTOS (T02_CSDE, T02_CIM) VALUES (2, 'A')");
    const struct {
        int32_t declarant;
        int32_t declarations;
        bool hasEstablishments;
    } cases[] = {{1, 2, false}, {2, 0, true}, {3, 0, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(server()->call("NumeroDeclaraciones", c.declarant), Variant(c.declarations));
        EXPECT_EQ(server()->call("TieneDeclaraciones", c.declarant), Variant(c.declarations > 0));
        EXPECT_EQ(server()->call("TieneEstablecimientos", c.declarant), Variant(c.hasEstablishments));
    }
}

TEST_F(DeclaracionesTest, DuplicateYearAndQuarterOfTheSameDeclarantOnly) {
    create(1, 2004, 3);
    const struct {
        int32_t declarant;
        int16_t year, quarter;
        bool duplicated;
    } cases[] = {{1, 2004, 3, true}, {2, 2004, 3, false}, {1, 2004, 4, false}, {1, 2005, 3, false}};
    for (const auto& c : cases)
        EXPECT_EQ(server()->call("DecDuplicadas", c.declarant, c.year, c.quarter), Variant(c.duplicated));
    const auto error = errorOf([&] { server()->call("DecDuplicadas", 1, int16_t{2004}, int16_t{256}); });
    EXPECT_EQ(error->number(), dispatch::err::Overflow);
    // Here the error text is the class and member name run together with "Overflow", with no
    // separator.
    EXPECT_EQ(error->description(), "cKRDeclaraciones.DecDuplicadasOverflow");
}

// Deleting a declaration removes its annex lines and its row, and nothing of any other.
TEST_F(DeclaracionesTest, DeletingADeclarationRemovesItsLinesAndItsRow) {
    const int32_t gone = create(1, 2004, 3);
    const int32_t kept = create(1, 2004, 4);
    // Each declaration gets two annex lines, so a count of 2 left over means only the kept
    // declaration's lines remain.
    for (int32_t declaration : {gone, kept})
        sql("INSERT INTO T04_ANEXOS (T04_CSDC, T04_CSES, T04_CODPRO) VALUES (" +
            std::to_string(declaration) + ", 1, 1), (" + std::to_string(declaration) + ", 2, 3)");
    EXPECT_EQ(server()->call("EliminarDeclaraciones", gone), Variant(true));
    EXPECT_EQ(value("SELECT GROUP_CONCAT(T03_CSDC) FROM T03_DECLARACIONES"), std::to_string(kept));
    EXPECT_EQ(value("SELECT COUNT(*) FROM T04_ANEXOS WHERE T04_CSDC = " + std::to_string(kept)), "2");
    EXPECT_EQ(count("T04_ANEXOS"), "2");
}

// The lines and the row go together: when the row cannot be deleted, the lines stay.
TEST_F(DeclaracionesTest, AFailedDeleteOfTheRowKeepsTheLines) {
    const int32_t key = create(1, 2004, 3);
    // The trigger makes the delete of the declaration row abort with the message 'row kept'. The
    // lines are deleted before the row, as the delete test shows.
    sql("INSERT INTO T04_ANEXOS (T04_CSDC, T04_CSES, T04_CODPRO) VALUES (" + std::to_string(key) + ", 1, 1);"
        "CREATE TRIGGER keep_row BEFORE DELETE ON T03_DECLARACIONES"
        " BEGIN SELECT RAISE(ABORT, 'row kept'); END;");
    const auto error = errorOf([&] { server()->call("EliminarDeclaraciones", key); });
    ASSERT_TRUE(error);
    // The trigger's message follows the class and member name directly.
    EXPECT_EQ(error->description(), "cKRDeclaraciones.EliminarDeclaracionesrow kept");
    EXPECT_EQ(count("T03_DECLARACIONES"), "1");
    // The line is still there, so its delete was undone together with the failed row delete.
    EXPECT_EQ(count("T04_ANEXOS"), "1");
}

}  // namespace
