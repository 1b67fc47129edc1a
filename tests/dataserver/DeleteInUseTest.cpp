// A delete that the program asked about (no child rows, then the user's question) while another
// copy of the program, a process of its own on the same file, saved a row that belongs to the
// deleted one: an annex line of the establishment, a declaration or an establishment of the
// declarant. The delete asks again inside its own transaction, answers False and writes nothing,
// so no row is left without its parent and the declaration's sums stay equal to its lines. With
// nothing saved meanwhile the same delete goes through.
#include <sys/wait.h>
#include <unistd.h>

#include "StoreFixture.h"

using namespace storetest;

namespace {

// Declarants 1 and 3; establishments 1 (with a line) and 3 (without) of declarant 1;
// declaration 1 of declarant 1 with one line (product 1: base 10.00, amount 2.40) and its sums.
// Establishment 3 and declarant 3 have nothing of their own: the program lets them be deleted.
const char* const kRegister =
    "INSERT INTO T01_DECLARANTES (T01_CSDE, T01_NIF) VALUES (1, '11111111H'), (3, '33333333P');"
    "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSES, T02_CSDE, T02_CIM) VALUES (1, 1, 'A0000001'), (3, 1, 'C0000003');"
    "INSERT INTO T03_DECLARACIONES (T03_CSDC, T03_CSDE, T03_EJERCI, T03_PERIOD, T03_BASIM1, T03_CUOTA1, T03_TOTCUO)"
    " VALUES (1, 1, 2004, 1, 1000, 240, 240);"
    "INSERT INTO T04_ANEXOS (T04_CSAN, T04_CSDC, T04_CSES, T04_CODPRO, T04_SUMEXE, T04_BASIMP, T04_TIPIMP,"
    " T04_CUOTA) VALUES (1, 1, 1, 1, 0, 1000, 24040, 240)";

using Store = std::function<dispatch::ObjectPtr(const char*)>;

struct Case {
    const char* what;
    // The program's questions before it asks the user: true when they let the row go.
    std::function<bool(const Store&)> mayDelete;
    // The other copy's save while the user's question is open.
    std::function<void(const Store&)> saveChild;
    std::function<Variant(const Store&)> erase;
    const char* rowOfParent;  // a query counting the parent row
    const char* declarationAfterSave;  // declaration 1's base, amount and total of product 1
};

Variant rates() { return buffer({24040.0, 24040.0, 6010.0, 1000.0, 24040.0, 6010.0}); }

// Declaration 1's annex table as the other copy saves it: its stored line, and 500.00 of product
// 1 at establishment 3 (amount 120.20).
Variant annexTableWithALineOfEstablishment3() {
    VariantArray table(0, 8, 0, 2);
    const Variant rows[2][8] = {{1, 1, 1, 1, 0.0, 1000.0, 24040.0, 240.0},
                                {Variant(), 1, 3, 1, 0.0, 50000.0, 24040.0, 12020.0}};
    for (int32_t row = 1; row <= 2; ++row)
        for (int32_t column = 0; column < 8; ++column) table.at(column, row) = rows[row - 1][column];
    return table;
}

bool declarantIsFree(const Store& store) {
    auto declarations = store("cKRDeclaraciones");
    return !declarations->call("TieneDeclaraciones", 3).toBool() &&
           !declarations->call("TieneEstablecimientos", 3).toBool();
}

Variant deleteDeclarant3(const Store& store) { return store("cKRDeclarante")->call("EliminarDeclarante", 3); }

const Case kCases[] = {
    {"a line of the establishment",
     [](const Store& store) { return store("cKREstablecimientos")->call("EstablecimientosSinAnexos", 3).toBool(); },
     [](const Store& store) {
         ASSERT_EQ(store("cKRAnexos")->call("GuardarAnexos", annexTableWithALineOfEstablishment3(), rates(), 1),
                   Variant(true));
     },
     [](const Store& store) { return store("cKREstablecimientos")->call("EliminarEstablecimiento", 3); },
     "SELECT COUNT(*) FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = 3", "51000,12260,12260"},
    {"a declaration of the declarant", declarantIsFree,
     [](const Store& store) {
         const Variant declaration = buffer({3, 2005, 1, 24040.0, 24040.0, 6010.0, 1000.0, 24040.0, 6010.0});
         ASSERT_NE(store("cKRDeclaraciones")->call("GuardarDeclaraciones", declaration), Variant(0));
     },
     deleteDeclarant3, "SELECT COUNT(*) FROM T01_DECLARANTES WHERE T01_CSDE = 3", "1000,240,240"},
    {"an establishment of the declarant", declarantIsFree,
     [](const Store& store) {
         const Variant establishment = buffer({Variant(), 3, "E0000009", "Kale Nagusia 1", uint8_t{20}, uint8_t{3},
                                               "Urbeltz"});
         ASSERT_NE(store("cKREstablecimientos")->call("GuardaEstablecimiento", establishment), Variant(0));
     },
     deleteDeclarant3, "SELECT COUNT(*) FROM T01_DECLARANTES WHERE T01_CSDE = 3", "1000,240,240"},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class DeleteInUseTest : public StoreTest, public testing::WithParamInterface<std::tuple<Case, bool>> {
protected:
    Store stores() {
        return [this](const char* className) { return store(className); };
    }

    // Runs `body` in another process, as another copy of the program would; true when it ended
    // without a failure.
    bool inAnotherCopy(const std::function<void(const Store&)>& body) {
        const pid_t child = fork();
        if (child == 0) {
            int status = 1;
            try {
                body(stores());
                status = testing::Test::HasFailure() ? 1 : 0;
            } catch (...) {
            }
            _exit(status);
        }
        int status = 0;
        return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // Every row of the four tables.
    std::string everything() {
        return value("SELECT GROUP_CONCAT(T01_CSDE, ';') FROM T01_DECLARANTES") + "|" +
               value("SELECT GROUP_CONCAT(T02_CSES || ',' || T02_CSDE, ';') FROM T02_ESTABLECIMIENTOS") + "|" +
               value("SELECT GROUP_CONCAT(T03_CSDC || ',' || T03_CSDE || ',' || T03_TOTCUO, ';') FROM T03_DECLARACIONES") +
               "|" + value("SELECT GROUP_CONCAT(T04_CSAN || ',' || T04_CSES || ',' || T04_CUOTA, ';') FROM T04_ANEXOS");
    }

    // Lines without their establishment, establishments and declarations without their declarant,
    // and declarations whose amounts or total differ from the sums of their lines.
    std::string faults() {
        return value(
            "SELECT (SELECT COUNT(*) FROM T04_ANEXOS WHERE T04_CSES NOT IN (SELECT T02_CSES FROM T02_ESTABLECIMIENTOS))"
            " || ',' || (SELECT COUNT(*) FROM T02_ESTABLECIMIENTOS WHERE T02_CSDE NOT IN"
            " (SELECT T01_CSDE FROM T01_DECLARANTES))"
            " || ',' || (SELECT COUNT(*) FROM T03_DECLARACIONES WHERE T03_CSDE NOT IN"
            " (SELECT T01_CSDE FROM T01_DECLARANTES))"
            " || ',' || (SELECT COUNT(*) FROM T03_DECLARACIONES d WHERE"
            " T03_TOTCUO <> (SELECT IFNULL(SUM(T04_CUOTA), 0) FROM T04_ANEXOS WHERE T04_CSDC = d.T03_CSDC) OR"
            " T03_BASIM1 <> (SELECT IFNULL(SUM(T04_BASIMP), 0) FROM T04_ANEXOS WHERE T04_CSDC = d.T03_CSDC"
            " AND T04_CODPRO = 1))");
    }
};

TEST_P(DeleteInUseTest, TheDeleteAsksAgainInsideItsTransaction) {
    const auto& [c, savedMeanwhile] = GetParam();
    sql(kRegister);
    ASSERT_TRUE(c.mayDelete(stores()));
    if (savedMeanwhile) {
        ASSERT_TRUE(inAnotherCopy(c.saveChild));
    }
    const std::string before = everything();

    const Variant answer = c.erase(stores());

    EXPECT_EQ(answer.type(), Variant(true).type());
    EXPECT_EQ(answer, Variant(!savedMeanwhile));
    EXPECT_EQ(value(c.rowOfParent), savedMeanwhile ? "1" : "0");
    if (savedMeanwhile) {
        EXPECT_EQ(everything(), before);
    }
    EXPECT_EQ(faults(), "0,0,0,0");
    EXPECT_EQ(value("SELECT CAST(T03_BASIM1 AS INTEGER) || ',' || CAST(T03_CUOTA1 AS INTEGER) || ',' ||"
                    " CAST(T03_TOTCUO AS INTEGER) FROM T03_DECLARACIONES WHERE T03_CSDC = 1"),
              savedMeanwhile ? c.declarationAfterSave : "1000,240,240");
}

INSTANTIATE_TEST_SUITE_P(Children, DeleteInUseTest, testing::Combine(testing::ValuesIn(kCases), testing::Bool()),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param).what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name + (std::get<1>(info.param) ? "_savedMeanwhile" : "_nothingSaved");
                         });

}  // namespace
