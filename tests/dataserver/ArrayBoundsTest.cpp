// Members that receive arrays whose bounds lie at the ends of the 32-bit range answer with an
// error (or, for the annex merge, False) and store nothing; none of them may crash or hang.
#include <limits>

#include "StoreFixture.h"

using namespace storetest;

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

class ArrayBoundsTest : public StoreTest {};

TEST_F(ArrayBoundsTest, BuffersAtTheTopOfTheRangeAreRefused) {
    struct Case {
        const char* member;
        const char* className;
        Variant argument;
    } cases[] = {
        {"GuardarDeclarante", "cKRDeclarante", VariantArray(kMax - 15, kMax)},
        {"GuardarDeclarante", "cKRDeclarante", VariantArray(0, -1)},
        {"ImportarDte", "cKRDeclarante", VariantArray(0, -1, 0, kMax)},
        {"GuardaEstablecimiento", "cKREstablecimientos", VariantArray(kMax - 6, kMax)},
        {"GuardarDeclaraciones", "cKRDeclaraciones", VariantArray(kMax - 8, kMax)},
    };
    for (const Case& c : cases) {
        const auto error = errorOf([&] { store(c.className)->call(c.member, c.argument); });
        ASSERT_TRUE(error.has_value()) << c.member;
        EXPECT_EQ(error->number(), dispatch::err::SubscriptOutOfRange) << c.member;
    }
    EXPECT_EQ(value("SELECT (SELECT COUNT(*) FROM T01_DECLARANTES) + (SELECT COUNT(*) FROM "
                    "T02_ESTABLECIMIENTOS) + (SELECT COUNT(*) FROM T03_DECLARACIONES)"),
              "0");
}

TEST_F(ArrayBoundsTest, AnAnnexTableWithoutColumnsButRowsUpToTheTopIsNotMerged) {
    sql("INSERT INTO T03_DECLARACIONES (T03_CSDE, T03_EJERCI, T03_PERIOD) VALUES (1, 2004, 2)");
    VariantArray rates(0, 5);
    for (int32_t i = 0; i <= 5; ++i) rates.at(i) = 1000.0;
    const Variant merged =
        store("cKRAnexos")->call("GuardarAnexos", VariantArray(0, -1, 1, kMax), Variant(rates), 1);
    EXPECT_FALSE(merged.toBool());
    EXPECT_EQ(value("SELECT COUNT(*) FROM T04_ANEXOS"), "0");
}

}  // namespace
