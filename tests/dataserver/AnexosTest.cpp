// The annexes store as the program reaches it: cKRAnexos, with the recomputation of the
// declaration's sums, total and rates.
#include "StoreFixture.h"

using namespace storetest;

namespace {

struct Line {
    Variant key;  // T04_CSAN; empty for a line added in memory
    int32_t establishment;
    int32_t product;
    double exempt, base, rate, amount;
};

class AnexosTest : public StoreTest {
protected:
    int32_t declaration = 0;

    void SetUp() override {
        StoreTest::SetUp();
        sql("INSERT INTO T03_DECLARACIONES (T03_CSDE, T03_EJERCI, T03_PERIOD) VALUES (1, 2004, 2);"
            "INSERT INTO T03_DECLARACIONES (T03_CSDE, T03_EJERCI, T03_PERIOD) VALUES (1, 2004, 3);");
        declaration = 2;
        // The establishments the lines below name: a new line goes only under one that exists.
        for (int cses : {7, 8, 9, 11, 12})
            sql("INSERT INTO T02_ESTABLECIMIENTOS (T02_CSES, T02_CSDE, T02_CIM) VALUES (" + std::to_string(cses) +
                ", 1, 'E" + std::to_string(cses) + "')");
        // Another declaration's line, which no save of this one may touch.
        sql("INSERT INTO T04_ANEXOS (T04_CSDC, T04_CSES, T04_CODPRO, T04_BASIMP) VALUES (1, 10, 1, 5)");
    }
    auto server() { return store("cKRAnexos"); }

    Variant annex(const std::vector<Line>& lines) const {
        VariantArray table(0, 8, 0, static_cast<int32_t>(lines.size()));
        for (int32_t row = 1; const Line& l : lines) {
            const Variant values[] = {l.key, declaration, l.establishment, l.product, l.exempt,
                                      l.base, l.rate, l.amount};
            for (int32_t column = 0; column < 8; ++column) table.at(column, row) = values[column];
            ++row;
        }
        return table;
    }
    static Variant rates(int count = 6) {
        VariantArray vector(0, count - 1);
        for (int32_t i = 0; i < count; ++i) vector.at(i) = 1000.0 * (i + 1);
        return vector;
    }
    Variant save(Variant lines, Variant rateVector = rates()) {
        return server()->call("GuardarAnexos", lines, rateVector, declaration);
    }
    Variant load() { return server()->call("CargarAnexos", declaration); }
    // Rows 1 to n of the stored annex table, keys included.
    std::vector<Line> stored() {
        const Variant table = load();
        std::vector<Line> lines;
        if (table.isNull()) return lines;
        const VariantArray& t = table.array();
        for (int32_t row = 1; row <= t.ubound(2); ++row)
            lines.push_back({t.at(0, row), t.at(2, row).toLong(), t.at(3, row).toLong(), t.at(4, row).toDouble(),
                             t.at(5, row).toDouble(), t.at(6, row).toDouble(), t.at(7, row).toDouble()});
        return lines;
    }
    // Every line and the whole declaration row, as text, to compare before and after a save.
    std::string snapshot() {
        std::string columns = "T03_TOTCUO";
        for (const char* name : {"SUMEX", "BASIM", "TIPIM", "CUOTA"})
            for (int k = 1; k <= 6; ++k) columns += std::string(" || ',' || IFNULL(T03_") + name + std::to_string(k) + ", 'N')";
        return value("SELECT " + columns + " FROM T03_DECLARACIONES WHERE T03_CSDC = 2") + "|" +
               value("SELECT GROUP_CONCAT(T04_CSAN || ',' || T04_CSDC || ',' || T04_CSES || ',' || T04_CODPRO"
                     " || ',' || T04_SUMEXE || ',' || T04_BASIMP || ',' || T04_TIPIMP || ',' || T04_CUOTA, ';')"
                     " FROM (SELECT * FROM T04_ANEXOS ORDER BY T04_CSAN)");
    }
    std::string column(const std::string& name) {
        return value("SELECT " + name + " FROM T03_DECLARACIONES WHERE T03_CSDC = 2");
    }
};

const std::vector<Line> kTwoEstablishments = {
    {Variant(), 7, 1, 100, 1000, 24040, 240},
    {Variant(), 7, 2, 0, 2000, 24040, 481},
    {Variant(), 8, 1, 50, 3000, 24040, 721},
};

TEST_F(AnexosTest, NewLinesAreInsertedAndTheDeclarationGetsTheirSumsTotalAndRates) {
    EXPECT_EQ(save(annex(kTwoEstablishments)), Variant(true));
    const std::vector<Line> lines = stored();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].establishment, 8);  // by establishment, then product
    EXPECT_EQ(lines[1].product, 2);

    const struct {
        const char* column;
        const char* expected;
    } cases[] = {
        {"T03_SUMEX1", "150.0"}, {"T03_BASIM1", "4000.0"}, {"T03_CUOTA1", "961.0"},
        {"T03_SUMEX2", "0.0"},   {"T03_BASIM2", "2000.0"}, {"T03_CUOTA2", "481.0"},
        {"T03_SUMEX3", "0.0"},   {"T03_BASIM6", "0.0"},    {"T03_CUOTA6", "0.0"},
        {"T03_TOTCUO", "1442.0"}, {"T03_TIPIM1", "1000.0"}, {"T03_TIPIM6", "6000.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(column(c.column), c.expected) << c.column;
}

TEST_F(AnexosTest, StoredKeysUpdateTheirLinesAndKeepTheirKeys) {
    save(annex(kTwoEstablishments));
    std::vector<Line> lines = stored();
    for (Line& line : lines) line.base += 1;
    EXPECT_EQ(save(annex(lines)), Variant(true));
    const std::vector<Line> after = stored();
    ASSERT_EQ(after.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(after[i].key, lines[i].key);
        EXPECT_EQ(after[i].base, lines[i].base);
    }
    EXPECT_EQ(column("T03_BASIM1"), "4002.0");
}

TEST_F(AnexosTest, AMissingKeyDeletesEveryLineOfThatEstablishmentAndProduct) {
    save(annex(kTwoEstablishments));
    // A second stored line of establishment 7, product 1.
    sql("INSERT INTO T04_ANEXOS (T04_CSDC, T04_CSES, T04_CODPRO, T04_SUMEXE, T04_BASIMP, T04_TIPIMP,"
        " T04_CUOTA) VALUES (2, 7, 1, 0, 1, 0, 1)");
    std::vector<Line> lines = stored();
    ASSERT_EQ(lines.size(), 4u);
    lines.erase(lines.begin());  // the first line of establishment 7, product 1
    lines.erase(lines.begin());  // and the second
    EXPECT_EQ(save(annex(lines)), Variant(true));
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_EQ(value("SELECT COUNT(*) FROM T04_ANEXOS WHERE T04_CSES = 7 AND T04_CODPRO = 1"), "0");
    EXPECT_EQ(column("T03_CUOTA1"), "721.0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM T04_ANEXOS WHERE T04_CSDC = 1"), "1");
}

// A row with a stored key updates every line of its establishment and product, a line inserted
// earlier in the same save included, even when the row itself holds the stored values.
TEST_F(AnexosTest, AnUpdateReachesEveryLineOfItsEstablishmentAndProduct) {
    save(annex(kTwoEstablishments));
    std::vector<Line> lines = stored();
    const Line unchanged = lines[0];  // establishment 7, product 1
    lines.insert(lines.begin(), {Variant(), 7, 1, 1, 2, 3, 4});
    EXPECT_EQ(save(annex(lines)), Variant(true));
    EXPECT_EQ(value("SELECT COUNT(*) FROM T04_ANEXOS WHERE T04_CSDC = 2 AND T04_CSES = 7 AND T04_CODPRO = 1"
                    " AND T04_BASIMP = " + std::to_string(unchanged.base) + " AND T04_CUOTA = " +
                    std::to_string(unchanged.amount)),
              "2");
    EXPECT_EQ(column("T03_BASIM1"), "5000.0");  // 2 x 1000 + 3000
}

TEST_F(AnexosTest, ALineWithoutAKeyIsAddedToTheStoredOnes) {
    save(annex(kTwoEstablishments));
    std::vector<Line> lines = stored();
    lines.push_back({"", 9, 6, 0, 500, 6010, 30});  // an empty text is no key either
    EXPECT_EQ(save(annex(lines)), Variant(true));
    EXPECT_EQ(stored().size(), 4u);
    EXPECT_EQ(column("T03_CUOTA6"), "30.0");
    EXPECT_EQ(column("T03_TOTCUO"), "1472.0");
}

TEST_F(AnexosTest, SavingNoLinesDeletesThemAllAndZeroesTheSums) {
    save(annex(kTwoEstablishments));
    EXPECT_EQ(save(annex({})), Variant(true));
    EXPECT_TRUE(load().isNull());
    EXPECT_EQ(column("T03_TOTCUO"), "0.0");
    EXPECT_EQ(column("T03_BASIM1"), "0.0");
}

// A merge that fails part-way gives False and leaves lines, sums, total and rates as they were.
TEST_F(AnexosTest, AFailedMergeChangesNothing) {
    save(annex(kTwoEstablishments));
    const std::vector<Line> before = stored();
    const std::string saved = snapshot();

    auto changed = [&](Line bad) {  // deletes one stored line, updates one, inserts, then fails
        std::vector<Line> lines(before.begin() + 1, before.end());
        lines[0].base = 99999;
        lines.push_back({Variant(), 11, 3, 0, 10, 6010, 1});
        lines.push_back(bad);
        return annex(lines);
    };
    struct Case {
        const char* what;
        Variant lines;
    } cases[] = {
        {"a product above 255", changed({Variant(), 12, 256, 0, 1, 1, 1})},
        {"an establishment that is no number", changed({Variant(), 12, 1, 0, 1, 1, 1})},
        {"Null", Variant::null()},
        {"a one-dimensional array", buffer({1, 2, 3})},
    };
    cases[1].lines.array().at(2, cases[1].lines.array().ubound(2)) = "doce";
    for (Case& c : cases) {
        EXPECT_EQ(save(c.lines), Variant(false)) << c.what;
        EXPECT_EQ(snapshot(), saved) << c.what;
    }

    sql("CREATE TRIGGER refuse BEFORE INSERT ON T04_ANEXOS WHEN NEW.T04_CSES = 12"
        " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_EQ(save(changed({Variant(), 12, 1, 0, 1, 1, 1})), Variant(false)) << "a refused insert";
    EXPECT_EQ(snapshot(), saved);
}

// A recomputation that fails raises its error and leaves everything as it was.
TEST_F(AnexosTest, AFailedRecomputationRaisesAndChangesNothing) {
    save(annex(kTwoEstablishments));
    std::vector<Line> lines = stored();
    lines[0].base = 99999;
    lines.push_back({Variant(), 11, 3, 0, 10, 6010, 1});
    const std::string saved = snapshot();
    const struct {
        Variant rates;
        int32_t error;
    } cases[] = {{rates(5), dispatch::err::SubscriptOutOfRange}, {Variant::null(), dispatch::err::TypeMismatch}};
    for (const auto& c : cases) {
        const auto error = errorOf([&] { save(annex(lines), c.rates); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->number(), c.error);
        EXPECT_EQ(error->description(), dispatch::runtimeErrorDescription(c.error));  // no context
        EXPECT_EQ(snapshot(), saved);
    }
}

// Lines of all six products; amounts are exact in binary so that sums read back as written.
const std::vector<Line> kSixProducts = {
    {Variant(), 7, 1, 10, 1000, 24040, 240.5}, {Variant(), 7, 2, 20, 2000, 24040, 481.25},
    {Variant(), 7, 3, 30, 3000, 6010, 180.5},  {Variant(), 8, 4, 40, 4000, 1000, 40},
    {Variant(), 8, 5, 50, 5000, 24040, 1202},  {Variant(), 8, 6, 60, 6000, 6010, 360.75},
};

// A save whose lines name only products 1 and 2 leaves nothing of products 3 to 6 in the
// declaration, whether their lines were removed by this save or the row held sums without lines.
TEST_F(AnexosTest, ProductsWithoutLinesAreResetToZero) {
    const struct {
        const char* what;
        const char* arrange;  // after all six products were saved
    } cases[] = {
        {"lines of products 3 to 6 removed by the save", ""},
        {"sums left in the row without lines",
         "DELETE FROM T04_ANEXOS WHERE T04_CSDC = 2 AND T04_CODPRO > 2;"
         "UPDATE T03_DECLARACIONES SET T03_SUMEX3 = 1, T03_BASIM4 = 2, T03_CUOTA5 = 3, T03_CUOTA6 = 4,"
         " T03_TOTCUO = 99 WHERE T03_CSDC = 2"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(save(annex(kSixProducts)), Variant(true)) << c.what;
        ASSERT_EQ(column("T03_CUOTA6"), "360.75") << c.what;
        sql(c.arrange);
        std::vector<Line> kept;
        for (const Line& line : stored())
            if (line.product <= 2) kept.push_back(line);
        ASSERT_EQ(kept.size(), 2u) << c.what;
        kept[1].amount = 500.5;

        EXPECT_EQ(save(annex(kept)), Variant(true)) << c.what;
        for (int k = 3; k <= 6; ++k)
            for (const char* sum : {"T03_SUMEX", "T03_BASIM", "T03_CUOTA"})
                EXPECT_EQ(column(sum + std::to_string(k)), "0.0") << c.what << ": " << sum << k;
        EXPECT_EQ(column("T03_CUOTA1"), "240.5") << c.what;
        EXPECT_EQ(column("T03_CUOTA2"), "500.5") << c.what;
        EXPECT_EQ(column("T03_TOTCUO"), "741.0") << c.what;  // 240.5 + 500.5
        EXPECT_EQ(column("T03_TIPIM3"), "3000.0") << c.what;  // the rates are still written
    }
}

// A rate vector that cannot give all six rates changes no line: a rate change applied to some
// products only would leave the declaration's lines with mixed rates.
TEST_F(AnexosTest, AShortOrBadRateVectorChangesNoRate) {
    save(annex(kSixProducts));
    const std::string saved = snapshot();
    const struct {
        const char* what;
        Variant rates;
        int32_t error;
    } cases[] = {
        {"three rates", buffer({0.1, 0.2, 0.03}), dispatch::err::SubscriptOutOfRange},
        {"five rates", buffer({0.1, 0.2, 0.03, 0.04, 0.05}), dispatch::err::SubscriptOutOfRange},
        {"a fifth rate that is no number", buffer({0.1, 0.2, 0.03, 0.04, "x", 0.06}), dispatch::err::TypeMismatch},
    };
    for (const auto& c : cases) {
        Variant rateVector = c.rates;
        const auto error = errorOf([&] { server()->call("ActualizarTiposAnexos", rateVector, declaration); });
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->number(), c.error) << c.what;
        EXPECT_EQ(snapshot(), saved) << c.what;
    }
    // The file was left usable: a full vector is applied afterwards.
    Variant full = buffer({0.1, 0.2, 0.03, 0.04, 0.05, 0.06});
    server()->call("ActualizarTiposAnexos", full, declaration);
    EXPECT_EQ(value("SELECT T04_TIPIMP FROM T04_ANEXOS WHERE T04_CSDC = 2 AND T04_CODPRO = 6"), "60000.0");
}

TEST_F(AnexosTest, RatesGivenAsFractionsAreStoredInMillionths) {
    save(annex(kTwoEstablishments));
    Variant fractions = buffer({0.1, 0.2, 0.03, 0.04, 0.05, 0.06});
    server()->call("ActualizarTiposAnexos", fractions, declaration);
    EXPECT_EQ(value("SELECT GROUP_CONCAT(T04_TIPIMP) FROM (SELECT T04_TIPIMP FROM T04_ANEXOS"
                    " WHERE T04_CSDC = 2 ORDER BY T04_CSAN)"),
              "100000.0,200000.0,100000.0");
    EXPECT_EQ(value("SELECT T04_TIPIMP FROM T04_ANEXOS WHERE T04_CSDC = 1"), "NULL");
}

TEST_F(AnexosTest, PrintTableJoinsLinesToTheirEstablishmentsByCimAndProduct) {
    sql("REPLACE INTO T02_ESTABLECIMIENTOS VALUES (7, 1, 'ZZ1', 'Kale 1', 20, 3, 'Urbeltz');"
        "REPLACE INTO T02_ESTABLECIMIENTOS VALUES (8, 1, 'AA1', 'Kale 2', 1, 4, 'Aldeaprueba');");
    std::vector<Line> lines = kTwoEstablishments;
    lines.push_back(lines[0]);                              // the same line twice: shown once
    lines.push_back({Variant(), 9, 1, 0, 1, 1, 1});         // an establishment deleted after the save
    ASSERT_EQ(save(annex(lines)), Variant(true));
    sql("DELETE FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = 9");
    const Variant table = server()->call("CargarEstablecimientos", declaration);
    const VariantArray& t = table.array();
    ASSERT_EQ(t.ubound(1), 9);
    ASSERT_EQ(t.ubound(2), 3);
    std::vector<std::string> order;
    for (int32_t row = 1; row <= 3; ++row) order.push_back(t.at(0, row).toString() + "/" + t.at(4, row).toString());
    EXPECT_EQ(order, (std::vector<std::string>{"AA1/1", "ZZ1/1", "ZZ1/2"}));
    const Variant first[] = {"AA1", "Kale 2", uint8_t{1}, "Aldeaprueba", uint8_t{1}, 50.0, 3000.0, 24040.0, 721.0};
    for (int32_t c = 0; c < 9; ++c) EXPECT_EQ(t.at(c, 1), first[c]) << "column " << c;
    EXPECT_TRUE(server()->call("cargarEstablecimientos", 99).isNull());
}

TEST_F(AnexosTest, ADeclarationWithoutLinesLoadsAsNull) { EXPECT_TRUE(load().isNull()); }

}  // namespace
