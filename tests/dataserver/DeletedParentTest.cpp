// A save under a row that another copy of the program deleted in the meantime (through a
// connection of its own): the member answers False and writes nothing, not even a key; with the
// row still there the same save goes through.
#include "StoreFixture.h"

using namespace storetest;

namespace {

// Declarants 1 and 3; establishment 1 (with a line) and 3 (without) of declarant 1, 4 of
// declarant 3; declaration 1 of declarant 1 with one line. Declarant 3 has no declaration, so
// the program lets another copy delete it, and establishment 3 has no line, so it may go too.
const char* const kRegister =
    "INSERT INTO T01_DECLARANTES (T01_CSDE, T01_NIF) VALUES (1, '11111111H'), (3, '33333333P');"
    "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSES, T02_CSDE, T02_CIM) VALUES (1, 1, 'A0000001'), (3, 1, 'C0000003'),"
    " (4, 3, 'D0000004');"
    "INSERT INTO T03_DECLARACIONES (T03_CSDC, T03_CSDE, T03_EJERCI, T03_PERIOD) VALUES (1, 1, 2004, 1);"
    "INSERT INTO T04_ANEXOS (T04_CSAN, T04_CSDC, T04_CSES, T04_CODPRO, T04_SUMEXE, T04_BASIMP, T04_TIPIMP,"
    " T04_CUOTA) VALUES (1, 1, 1, 1, 0, 1000, 24040, 240)";

Variant rates() { return buffer({24040.0, 24040.0, 6010.0, 1000.0, 24040.0, 6010.0}); }

// Declaration 1's annex table: its stored line with a new base, and a new line of `establishment`.
Variant annexTable(int32_t establishment) {
    VariantArray table(0, 8, 0, 2);
    const Variant rows[2][8] = {{1, 1, 1, 1, 0.0, 2000.0, 24040.0, 481.0},
                                {Variant(), 1, establishment, 2, 0.0, 500.0, 24040.0, 120.0}};
    for (int32_t row = 1; row <= 2; ++row)
        for (int32_t column = 0; column < 8; ++column) table.at(column, row) = rows[row - 1][column];
    return table;
}

Variant establishment(const Variant& key, int32_t declarant) {
    return buffer({key, declarant, "E0000009", "Kale Nagusia 1", uint8_t{20}, uint8_t{3}, "Urbeltz"});
}

struct Case {
    const char* what;
    const char* deleteParent;  // run by the other copy before the save
    const char* className;
    std::function<Variant(dispatch::Object&)> save;
    Variant refused;  // the answer when the parent is gone: False, or the key 0 no row has
    Variant saved;    // the answer when the parent is there: True, a new key, 0 after an update
    // Every row afterwards when the parent is there (as DeletedParentTest::everything gives it).
    const char* after;
};

// The register of kRegister as DeletedParentTest::everything gives it.
const char* const kBefore =
    "1,11111111H;3,33333333P|1,1,A0000001,N;3,1,C0000003,N;4,3,D0000004,N|1,1,0.0,N,0.0|1,1,1,1,1000.0,24040.0|"
    "T01_DECLARANTES=3;T02_ESTABLECIMIENTOS=4;T03_DECLARACIONES=1;T04_ANEXOS=1";

const Case kCases[] = {
    {"annex lines under a declaration", "DELETE FROM T04_ANEXOS WHERE T04_CSDC = 1;"
                                        "DELETE FROM T03_DECLARACIONES WHERE T03_CSDC = 1",
     "cKRAnexos", [](auto& o) { return o.call("GuardarAnexos", annexTable(1), rates(), 1); }, Variant(false),
     // Line 1 with its new base, line 2 new; the declaration's quota 481 + 120, its first rate
     // and its base of product 1.
     Variant(true),
     "1,11111111H;3,33333333P|1,1,A0000001,N;3,1,C0000003,N;4,3,D0000004,N|1,1,601.0,24040.0,2000.0|"
     "1,1,1,1,2000.0,24040.0;2,1,1,2,500.0,24040.0|"
     "T01_DECLARANTES=3;T02_ESTABLECIMIENTOS=4;T03_DECLARACIONES=1;T04_ANEXOS=2"},
    {"an annex line under an establishment", "DELETE FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = 3",
     "cKRAnexos", [](auto& o) { return o.call("GuardarAnexos", annexTable(3), rates(), 1); }, Variant(false),
     Variant(true),
     "1,11111111H;3,33333333P|1,1,A0000001,N;3,1,C0000003,N;4,3,D0000004,N|1,1,601.0,24040.0,2000.0|"
     "1,1,1,1,2000.0,24040.0;2,1,3,2,500.0,24040.0|"
     "T01_DECLARANTES=3;T02_ESTABLECIMIENTOS=4;T03_DECLARACIONES=1;T04_ANEXOS=2"},
    {"a declaration under a declarant", "DELETE FROM T01_DECLARANTES WHERE T01_CSDE = 3", "cKRDeclaraciones",
     [](auto& o) {
         Variant declaration = buffer({3, 2005, 1, 24040.0, 24040.0, 6010.0, 1000.0, 24040.0, 6010.0});
         return o.call("GuardarDeclaraciones", declaration);
     },
     Variant(0), Variant(int32_t{2}),
     "1,11111111H;3,33333333P|1,1,A0000001,N;3,1,C0000003,N;4,3,D0000004,N|1,1,0.0,N,0.0;2,3,0.0,24040.0,0.0|"
     "1,1,1,1,1000.0,24040.0|T01_DECLARANTES=3;T02_ESTABLECIMIENTOS=4;T03_DECLARACIONES=2;T04_ANEXOS=1"},
    {"a new establishment under a declarant", "DELETE FROM T01_DECLARANTES WHERE T01_CSDE = 3",
     "cKREstablecimientos", [](auto& o) { return o.call("GuardaEstablecimiento", establishment(Variant(), 3)); },
     Variant(0), Variant(int32_t{5}),
     "1,11111111H;3,33333333P|1,1,A0000001,N;3,1,C0000003,N;4,3,D0000004,N;5,3,E0000009,Kale Nagusia 1|"
     "1,1,0.0,N,0.0|1,1,1,1,1000.0,24040.0|T01_DECLARANTES=3;T02_ESTABLECIMIENTOS=5;T03_DECLARACIONES=1;T04_ANEXOS=1"},
    {"a stored establishment under a declarant", "DELETE FROM T01_DECLARANTES WHERE T01_CSDE = 3",
     "cKREstablecimientos", [](auto& o) { return o.call("GuardaEstablecimiento", establishment("4", 3)); },
     Variant(false), Variant(int32_t{0}),
     "1,11111111H;3,33333333P|1,1,A0000001,N;3,1,C0000003,N;4,3,E0000009,Kale Nagusia 1|1,1,0.0,N,0.0|"
     "1,1,1,1,1000.0,24040.0|T01_DECLARANTES=3;T02_ESTABLECIMIENTOS=4;T03_DECLARACIONES=1;T04_ANEXOS=1"},
    // The declaration's lines left behind, as a save into a deleted declaration used to leave them.
    {"rates under a declaration", "DELETE FROM T03_DECLARACIONES WHERE T03_CSDC = 1", "cKRAnexos",
     [](auto& o) { return o.call("ActualizarTiposAnexos", buffer({0.1, 0.2, 0.03, 0.04, 0.05, 0.06}), 1); },
     Variant(false), Variant(true),
     // The line of product 1 takes the first rate, 0.1 as millionths.
     "1,11111111H;3,33333333P|1,1,A0000001,N;3,1,C0000003,N;4,3,D0000004,N|1,1,0.0,N,0.0|1,1,1,1,1000.0,100000.0|"
     "T01_DECLARANTES=3;T02_ESTABLECIMIENTOS=4;T03_DECLARACIONES=1;T04_ANEXOS=1"},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class DeletedParentTest : public StoreTest, public testing::WithParamInterface<std::tuple<Case, bool>> {
protected:
    // Every row of the four tables and the last key each has issued.
    std::string everything() {
        return value("SELECT GROUP_CONCAT(T01_CSDE || ',' || T01_NIF, ';') FROM T01_DECLARANTES") + "|" +
               value("SELECT GROUP_CONCAT(T02_CSES || ',' || T02_CSDE || ',' || T02_CIM || ',' ||"
                     " IFNULL(T02_DOMICI, 'N'), ';') FROM T02_ESTABLECIMIENTOS") + "|" +
               value("SELECT GROUP_CONCAT(T03_CSDC || ',' || T03_CSDE || ',' || T03_TOTCUO || ',' ||"
                     " IFNULL(T03_TIPIM1, 'N') || ',' || T03_BASIM1, ';') FROM T03_DECLARACIONES") + "|" +
               value("SELECT GROUP_CONCAT(T04_CSAN || ',' || T04_CSDC || ',' || T04_CSES || ',' || T04_CODPRO ||"
                     " ',' || T04_BASIMP || ',' || T04_TIPIMP, ';') FROM T04_ANEXOS") + "|" +
               value("SELECT GROUP_CONCAT(name || '=' || seq, ';') FROM sqlite_sequence");
    }
};

TEST_P(DeletedParentTest, TheSaveAnswersFalseAndWritesNothingWhenTheParentIsGone) {
    const auto& [c, parentDeleted] = GetParam();
    sql(kRegister);
    if (parentDeleted) sql(c.deleteParent);
    const std::string before = everything();
    if (!parentDeleted) {
        ASSERT_EQ(before, kBefore);
    }

    const Variant answer = c.save(*store(c.className));

    if (parentDeleted) {
        EXPECT_EQ(answer, c.refused);
        EXPECT_EQ(answer.type(), c.refused.type());
        EXPECT_EQ(everything(), before);
    } else {
        EXPECT_EQ(answer, c.saved);
        EXPECT_EQ(answer.type(), c.saved.type());
        EXPECT_EQ(everything(), c.after);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, DeletedParentTest, testing::Combine(testing::ValuesIn(kCases), testing::Bool()),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param).what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name + (std::get<1>(info.param) ? "_deleted" : "_there");
                         });

}  // namespace
