// The establishments store as the program reaches it: cKREstablecimientos.
#include "StoreFixture.h"
#include "dataserver/contract/Rechazos.h"

using namespace storetest;

namespace {

class EstablecimientosTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // An establishment or a declaration is saved only under a declarant that exists.
        sql("INSERT INTO T01_DECLARANTES (T01_CSDE) VALUES (1), (2), (7), (8)");
    }
    static Variant establishment(const Variant& key, const Variant& declarant, const std::string& cim) {
        return buffer({key, declarant, cim, "Kale Nagusia 1", uint8_t{20}, uint8_t{3}, "Urbeltz"});
    }
    Variant save(const Variant& buf) {
        Variant copy = buf;
        return store("cKREstablecimientos")->call("GuardaEstablecimiento", copy);
    }
    Variant load(int32_t key) {
        Variant result;
        store("cKREstablecimientos")->call("CargarEstablecimiento", key, result);
        return result;
    }
    Variant list(const Variant& declarant) {
        Variant copy = declarant;
        return store("cKREstablecimientos")->call("ObtenerEstablecimientos", copy);
    }
    // A declaration of the declarant, made by the declarations store.
    int32_t declaration(int32_t declarant, int32_t year, int32_t quarter) {
        Variant buf = buffer({declarant, year, quarter, 24040.0, 24040.0, 6010.0, 1000.0, 24040.0, 6010.0});
        return store("cKRDeclaraciones")->call("GuardarDeclaraciones", buf).toLong();
    }
    // The whole annex table of a declaration, saved by the annexes store: one new line per
    // (establishment, product), with values that differ from product to product.
    void saveLines(int32_t declaration, const std::vector<std::pair<int32_t, int32_t>>& lines) {
        VariantArray table(0, 8, 0, static_cast<int32_t>(lines.size()));
        for (int32_t row = 1; const auto& [establishment, product] : lines) {
            const Variant values[] = {Variant(), declaration, establishment, product,
                                      0.0, 1000.0 * product, 24040.0, 240.0 * product};
            for (int32_t column = 0; column < 8; ++column) table.at(column, row) = values[column];
            ++row;
        }
        Variant rates = buffer({24040.0, 24040.0, 6010.0, 1000.0, 24040.0, 6010.0});
        ASSERT_EQ(store("cKRAnexos")->call("GuardarAnexos", Variant(std::move(table)), rates, declaration),
                  Variant(true));
    }
    // The CIMs of the annex print table of a declaration, row by row; empty when it is Null.
    std::vector<std::string> printedCims(int32_t declaration) {
        const Variant table = store("cKRAnexos")->call("CargarEstablecimientos", declaration);
        std::vector<std::string> cims;
        if (table.isNull()) return cims;
        for (int32_t row = 1; row <= table.array().ubound(2); ++row)
            cims.push_back(table.array().at(0, row).toString());
        return cims;
    }
};

TEST_F(EstablecimientosTest, ANewEstablishmentGivesItsKeyAndAnUpdateGivesZero) {
    const int32_t key = save(establishment(Variant(), "7", "AB1")).toLong();
    EXPECT_EQ(value("SELECT MAX(T02_CSES) FROM T02_ESTABLECIMIENTOS"), std::to_string(key));
    EXPECT_EQ(save(establishment("", 7, "AB2")).toLong(), key + 1);  // an empty text asks for a new row too

    EXPECT_EQ(save(establishment(std::to_string(key), "8", "CD1")), Variant(0));
    EXPECT_EQ(load(key), establishment(std::to_string(key), "8", "CD1"));  // keys come back as texts
}

TEST_F(EstablecimientosTest, LoadingAKeyNoRowHasGivesTheKeyAndEmptyValues) {
    EXPECT_EQ(load(31), buffer({"31", "0", "", "", uint8_t{0}, uint8_t{0}, ""}));
}

// The load answers whether a row had the key: an establishment another copy of the program
// deleted is told from a stored one.
TEST_F(EstablecimientosTest, TheLoadAnswersWhetherTheRowWasFound) {
    const int32_t key = save(establishment(Variant(), "8", "CD1")).toLong();
    Variant loaded;
    EXPECT_EQ(store("cKREstablecimientos")->call("CargarEstablecimiento", key, loaded), Variant(true));
    sql("DELETE FROM T02_ESTABLECIMIENTOS");
    EXPECT_EQ(store("cKREstablecimientos")->call("CargarEstablecimiento", key, loaded), Variant(false));
}

TEST_F(EstablecimientosTest, ANullColumnFailsTheLoad) {
    sql("INSERT INTO T02_ESTABLECIMIENTOS (T02_CSES, T02_CSDE, T02_CIM) VALUES (4, 1, NULL)");
    EXPECT_EQ(errorOf([&] { load(4); })->number(), dispatch::err::InvalidUseOfNull);
}

TEST_F(EstablecimientosTest, ABufferThatDoesNotConvertFailsTheSaveBeforeAnyStatement) {
    struct Case {
        int slot;
        Variant value;
        int32_t error;
    } cases[] = {
        {1, "", dispatch::err::TypeMismatch},  {1, Variant(), dispatch::err::TypeMismatch},
        {1, "siete", dispatch::err::TypeMismatch}, {0, "uno", dispatch::err::TypeMismatch},
        {4, 256, dispatch::err::Overflow},     {5, 300, dispatch::err::Overflow},
    };
    for (const Case& c : cases) {
        Variant buf = establishment(Variant(), "7", "AB1");
        buf.array().at(c.slot) = c.value;
        const auto error = errorOf([&] { save(buf); });
        ASSERT_TRUE(error) << "slot " << c.slot;
        EXPECT_EQ(error->number(), c.error) << "slot " << c.slot;
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM T02_ESTABLECIMIENTOS"), "0");
}

TEST_F(EstablecimientosTest, RepeatedCimOverAllDeclarants) {
    save(establishment(Variant(), "1", "AB123456"));
    const struct {
        const char* cim;
        bool repeated;
    } cases[] = {{"AB123456", true}, {"ab123456", false}, {"ZZ000000", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(store("cKREstablecimientos")->call("CIMRepetido", c.cim), Variant(c.repeated)) << c.cim;
}

// An update that gives its row a CIM another establishment has (another copy of the program stored
// it after the program asked) is refused with 3602 and writes nothing. A row that keeps its own
// CIM is saved, even when another row has that CIM too (a file written before that was checked).
TEST_F(EstablecimientosTest, AnUpdateIsRefusedOnlyWhenItGivesItsRowTheCimOfAnotherEstablishment) {
    sql("INSERT INTO T02_ESTABLECIMIENTOS (T02_CSES, T02_CSDE, T02_CIM, T02_DOMICI, T02_PROVIN, T02_CODMUN,"
        " T02_NOMMUN) VALUES (1, 1, 'AB1', 'Plaza 2', 20, 3, 'Urbeltz'), (2, 2, 'CD2', 'Plaza 2', 20, 3, 'Urbeltz'),"
        " (3, 7, 'CD2', 'Plaza 2', 20, 3, 'Urbeltz')");
    const struct {
        int32_t key, declarant;
        const char* cim;
        bool refused;
        const char* stored;  // the row's CIM and address after the save
    } cases[] = {{1, 1, "CD2", true, "AB1 Plaza 2"}, {2, 2, "CD2", false, "CD2 Kale Nagusia 1"}};
    for (const auto& c : cases) {
        const auto error = errorOf([&] {
            EXPECT_EQ(save(establishment(std::to_string(c.key), c.declarant, c.cim)), Variant(0)) << c.key;
        });
        EXPECT_EQ(error ? error->number() : 0, c.refused ? KRRechazo::YaGuardado : 0) << c.key;
        EXPECT_EQ(value("SELECT T02_CIM || ' ' || T02_DOMICI FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = " +
                        std::to_string(c.key)),
                  c.stored);
    }
}

TEST_F(EstablecimientosTest, ListOfADeclarantByCim) {
    save(establishment(Variant(), "1", "B"));
    const int32_t a = save(establishment(Variant(), "1", "A")).toLong();
    save(establishment(Variant(), "2", "C"));
    const Variant found = list(1);
    const VariantArray& l = found.array();
    ASSERT_EQ(l.ubound(1), 6);
    ASSERT_EQ(l.ubound(2), 2);
    EXPECT_EQ(l.at(0, 1), Variant(a));
    EXPECT_EQ(l.at(1, 1), Variant("A"));
    EXPECT_EQ(l.at(1, 2), Variant("B"));
    EXPECT_EQ(l.at(5, 1), Variant("Urbeltz"));
    EXPECT_TRUE(list(3).isNull());
    EXPECT_TRUE(store("cKREstablecimientos")->call("ObtenerEstablecimientos").isNull());  // as declarant 0
}

TEST_F(EstablecimientosTest, AnnexLinesOfAnyDeclarationKeepAnEstablishment) {
    const int32_t named = save(establishment(Variant(), "1", "A")).toLong();
    const int32_t free = save(establishment(Variant(), "1", "B")).toLong();
    sql("INSERT INTO T04_ANEXOS (T04_CSDC, T04_CSES, T04_CODPRO) VALUES (9, " + std::to_string(named) + ", 2)");
    auto server = store("cKREstablecimientos");
    EXPECT_EQ(server->call("EstablecimientosSinAnexos", named), Variant(false));
    EXPECT_EQ(server->call("EstablecimientosSinAnexos", free), Variant(true));
}

// An establishment named by an annex line stays, with the line; one without lines goes.
TEST_F(EstablecimientosTest, OnlyAnEstablishmentWithoutAnnexLinesIsDeleted) {
    const int32_t named = save(establishment(Variant(), "1", "A")).toLong();
    const int32_t free = save(establishment(Variant(), "1", "B")).toLong();
    sql("INSERT INTO T04_ANEXOS (T04_CSDC, T04_CSES, T04_CODPRO) VALUES (9, " + std::to_string(named) + ", 2)");
    EXPECT_EQ(store("cKREstablecimientos")->call("EliminarEstablecimiento", named), Variant(false));
    EXPECT_EQ(store("cKREstablecimientos")->call("EliminarEstablecimiento", free), Variant(true));
    EXPECT_EQ(value("SELECT GROUP_CONCAT(T02_CSES) FROM T02_ESTABLECIMIENTOS"), std::to_string(named));
    EXPECT_EQ(value("SELECT COUNT(*) FROM T04_ANEXOS"), "1");
}

// The question asked before an establishment is deleted counts the lines of every declaration of
// the declarant, not only of one year or quarter.
TEST_F(EstablecimientosTest, ALineOfAnyDeclarationOfTheDeclarantKeepsTheEstablishment) {
    const int32_t a = save(establishment(Variant(), "1", "AA1")).toLong();
    const int32_t b = save(establishment(Variant(), "1", "BB1")).toLong();
    const int32_t c = save(establishment(Variant(), "1", "CC1")).toLong();
    const int32_t fourth2004 = declaration(1, 2004, 4);
    const int32_t first2005 = declaration(1, 2005, 1);
    saveLines(fourth2004, {{a, 1}, {a, 3}});
    saveLines(first2005, {{b, 2}});

    auto withoutLines = [&](int32_t key) {
        return store("cKREstablecimientos")->call("EstablecimientosSinAnexos", key);
    };
    const struct {
        int32_t establishment;
        bool withoutLines;
    } cases[] = {{a, false}, {b, false}, {c, true}};
    for (const auto& k : cases) EXPECT_EQ(withoutLines(k.establishment), Variant(k.withoutLines)) << k.establishment;

    // Once the declaration that named it is gone, the establishment may be deleted.
    EXPECT_EQ(store("cKRDeclaraciones")->call("EliminarDeclaraciones", fourth2004), Variant(true));
    EXPECT_EQ(withoutLines(a), Variant(true));
    EXPECT_EQ(withoutLines(b), Variant(false));
}

// Lines whose establishment is gone (as a file may hold from before deletes asked for lines
// inside their own transaction) stay in the declaration but drop out of the annex print table,
// which joins every line to its establishment.
TEST_F(EstablecimientosTest, TheAnnexPrintTableLeavesOutADeletedEstablishment) {
    const int32_t a = save(establishment(Variant(), "1", "AA1")).toLong();
    const int32_t b = save(establishment(Variant(), "1", "BB1")).toLong();
    const int32_t decl = declaration(1, 2004, 2);
    saveLines(decl, {{a, 1}, {a, 2}, {b, 1}});
    ASSERT_EQ(printedCims(decl), (std::vector<std::string>{"AA1", "AA1", "BB1"}));

    sql("DELETE FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = " + std::to_string(a));
    EXPECT_EQ(printedCims(decl), (std::vector<std::string>{"BB1"}));
    const Variant lines = store("cKRAnexos")->call("CargarAnexos", decl);
    ASSERT_FALSE(lines.isNull());
    EXPECT_EQ(lines.array().ubound(2), 3);

    sql("DELETE FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = " + std::to_string(b));
    EXPECT_TRUE(printedCims(decl).empty());
}

TEST_F(EstablecimientosTest, TieneAnexosTouchesNoFile) {
    auto server = dispatch::CreateObject("svrKIRU.cKREstablecimientos");
    server->put("mdbmod", data.folder.file("NOEXISTE/KIRUMOD.mdb"));
    EXPECT_EQ(server->call("TieneAnexos"), Variant(false));
}

}  // namespace
