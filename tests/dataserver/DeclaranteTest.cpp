// The declarants store as the program reaches it: cKRDeclarante and cKRGeneral.
#include "StoreFixture.h"

using namespace storetest;
using dispatch::VarType;

namespace {

// Tests reach `cKRDeclarante` and `cKRGeneral` by member name through `store` and check the tables
// with direct SQL.
class DeclaranteTest : public StoreTest {
protected:
    // A declarant buffer with its key in slot 0; texts are kept exactly as given.
    static Variant declarant(const Variant& key, const std::string& nif, const std::string& name = "Ñandú, S.L. ") {
        // Slots 10 and 12 are bytes, 14 is an `int16_t`, and the other numbers are `int` values.
        // Loads are compared including types, so these types must match what the store gives back.
        return buffer({key, nif, name, "CL", "Kale Nagusia", 12, "b", "2", "3º", "izq", uint8_t{20}, 20800,
                       uint8_t{3}, "Urbeltz", int16_t{999}, 123456});
    }
    int32_t save(const Variant& buf) { return store("cKRDeclarante")->call("GuardarDeclarante", buf).toLong(); }
    Variant load(int32_t key) {
        Variant result;
        // The load fills `result` through its second argument. Its own answer, whether the row was
        // found, is ignored here.
        store("cKRDeclarante")->call("CargarDeclarante", key, result);
        return result;
    }
};

TEST_F(DeclaranteTest, ANewDeclarantGetsTheNewKeyAndSavingItAgainUpdatesIt) {
    // An Empty key and an empty-string key both mean insert. Saving again with the answered key
    // updates that row in place, which is why there are two rows in the end.
    for (const auto& [noKey, nif] : {std::pair{Variant(), "11111111H"}, std::pair{Variant(""), "22222222J"}}) {
        const int32_t key = save(declarant(noKey, nif));
        EXPECT_EQ(value("SELECT MAX(T01_CSDE) FROM T01_DECLARANTES"), std::to_string(key));
        EXPECT_EQ(save(declarant(key, nif, "OTRO")), key);
        EXPECT_EQ(value("SELECT T01_NOMBRE FROM T01_DECLARANTES WHERE T01_CSDE = " + std::to_string(key)), "OTRO");
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM T01_DECLARANTES"), "2");
}

TEST_F(DeclaranteTest, UpdatingAKeyNoRowHasChangesNothingAndGivesTheKey) {
    // An update of a key with no row still answers that key and inserts nothing.
    EXPECT_EQ(save(declarant(77, "X")), 77);
    EXPECT_EQ(value("SELECT COUNT(*) FROM T01_DECLARANTES"), "0");
}

TEST_F(DeclaranteTest, ALoadedDeclarantComesBackInItsSlotsAndTypes) {
    // The spaces and the lowercase letter are kept on the way in and out.
    const int32_t key = save(declarant(Variant(), " 11111111h "));
    const Variant loaded = load(key);
    ASSERT_EQ(loaded.array().ubound(), 15);
    EXPECT_EQ(loaded, declarant(key, " 11111111h "));  // same values, same types, nothing trimmed
    EXPECT_EQ(loaded.array().at(10).type(), VarType::Byte);
    EXPECT_EQ(loaded.array().at(14).type(), VarType::Integer);
}

TEST_F(DeclaranteTest, LoadingAKeyNoRowHasGivesTheKeyAndEmptyValues) {
    // A key with no row gives that key back, with empty texts and zeros of each slot's own type.
    EXPECT_EQ(load(42), buffer({42, "", "", "", "", 0, "", "", "", "", uint8_t{0}, 0, uint8_t{0}, "",
                                int16_t{0}, 0}));
}

// The load answers whether a row had the key: a declarant another copy of the program deleted is
// told from a stored one.
TEST_F(DeclaranteTest, TheLoadAnswersWhetherTheRowWasFound) {
    const int32_t key = save(declarant(Variant(), "A"));
    Variant loaded;
    EXPECT_EQ(store("cKRDeclarante")->call("CargarDeclarante", key, loaded), Variant(true));
    sql("DELETE FROM T01_DECLARANTES");
    EXPECT_EQ(store("cKRDeclarante")->call("CargarDeclarante", key, loaded), Variant(false));
}

TEST_F(DeclaranteTest, ANullColumnFailsTheLoad) {
    const int32_t key = save(declarant(Variant(), "A"));
    sql("UPDATE T01_DECLARANTES SET T01_PISO = NULL");
    // A NULL in any stored column makes the load fail with `InvalidUseOfNull`.
    EXPECT_EQ(errorOf([&] { load(key); })->number(), dispatch::err::InvalidUseOfNull);
}

// The cases are a text in a number slot, values of 256 and 300 in byte slots, 40000 in the
// `int16_t` slot, a Null, and a text key.
TEST_F(DeclaranteTest, ASlotThatDoesNotConvertFailsTheSaveBeforeAnyStatement) {
    struct Case {
        int slot;
        Variant value;
        int32_t error;
    } cases[] = {
        {5, "doce", dispatch::err::TypeMismatch},  {10, 256, dispatch::err::Overflow},
        {12, 300, dispatch::err::Overflow},        {14, 40000, dispatch::err::Overflow},
        {11, Variant::null(), dispatch::err::InvalidUseOfNull},
        {0, "x", dispatch::err::TypeMismatch},
    };
    const int32_t key = save(declarant(Variant(), "A"));
    for (const Case& c : cases) {
        // Each bad slot is tried as an insert (Empty key) and as an update of the stored row. No
        // row with NIF 'B' afterwards shows that neither statement ran.
        for (const Variant& slot0 : {Variant(), Variant(key)}) {
            Variant buf = declarant(slot0, "B");
            buf.array().at(c.slot) = c.value;
            const auto error = errorOf([&] { save(buf); });
            ASSERT_TRUE(error) << "slot " << c.slot;
            EXPECT_EQ(error->number(), c.error) << "slot " << c.slot;
        }
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM T01_DECLARANTES WHERE T01_NIF = 'B'"), "0");
}

TEST_F(DeclaranteTest, ImportReadsTheFirstRowOfItsForm) {
    const Variant source = declarant(Variant(), "22222222J");
    // Slots 0 to 17 across, rows 0 and 1 down. The import takes row 0's slots 0 to 15 and ignores
    // slots 16 and 17 and row 1.
    VariantArray form(0, 17, 0, 1);  // field names in row 1, two further slots
    for (int32_t k = 0; k <= 15; ++k) form.at(k, 0) = source.array().at(k);
    form.at(1, 1) = "NIF";
    form.at(16, 0) = "ignored";
    form.at(17, 0) = Variant::null();
    Variant formVariant = std::move(form);
    const int32_t key = store("cKRDeclarante")->call("ImportarDte", formVariant).toLong();
    EXPECT_EQ(load(key), declarant(key, "22222222J"));

    // With a stored key in slot 0, the import updates that row and answers the same key.
    formVariant.array().at(0, 0) = key;
    formVariant.array().at(2, 0) = "CAMBIADO";
    EXPECT_EQ(store("cKRDeclarante")->call("ImportarDte", formVariant).toLong(), key);
    EXPECT_EQ(load(key).array().at(2), Variant("CAMBIADO"));
}

TEST_F(DeclaranteTest, NifLookup) {
    const int32_t key = save(declarant(Variant(), "33333333P"));
    save(declarant(Variant(), ""));  // a row with an empty NIF is never found
    struct Case {
        const char* nif;
        int32_t expected;
    } cases[] = {{"33333333P", key}, {"33333333p", 0}, {"44444444A", 0}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(store("cKRDeclarante")->call("NifRepetido", c.nif), Variant(c.expected)) << c.nif;
}

// An empty NIF is never a repeat and is answered without reading the file: it still answers 0
// when the declarants table is gone, while any other NIF then fails.
TEST_F(DeclaranteTest, AnEmptyNifIsAnsweredWithoutAQuery) {
    sql("DROP TABLE T01_DECLARANTES");
    EXPECT_EQ(store("cKRDeclarante")->call("NifRepetido", ""), Variant(0));
    // Any nonzero error number is accepted: the query fails once the table is gone.
    EXPECT_NE(testsupport::errorNumberOf([&] { store("cKRDeclarante")->call("NifRepetido", "33333333P"); }), 0);
}

TEST_F(DeclaranteTest, ListsAndCountOfNoDeclarants) {
    // With no declarants, both lists are Null rather than empty arrays.
    EXPECT_TRUE(store("cKRDeclarante")->call("ObtenerDeclarantes").isNull());
    EXPECT_TRUE(store("cKRGeneral")->call("ExisteDec").isNull());
    EXPECT_EQ(store("cKRDeclarante")->call("NumeroDeclarantes"), Variant(0));
}

TEST_F(DeclaranteTest, ListByNifAndRecentListNewestFirst) {
    // The saving order B, C, A makes key order differ from NIF order.
    const int32_t b = save(declarant(Variant(), "B1", "BEA"));
    const int32_t c = save(declarant(Variant(), "C1", "CIRO"));
    const int32_t a = save(declarant(Variant(), "A1", "ANA"));
    EXPECT_EQ(store("cKRDeclarante")->call("NumeroDeclarantes"), Variant(3));

    const Variant list = store("cKRDeclarante")->call("ObtenerDeclarantes");
    const VariantArray& l = list.array();
    ASSERT_EQ(l.ubound(1), 5);
    ASSERT_EQ(l.ubound(2), 3);
    // Declarants are listed one per column from 1, ordered by NIF: A1, B1, C1.
    EXPECT_EQ((std::vector<Variant>{l.at(0, 1), l.at(0, 2), l.at(0, 3)}),
              (std::vector<Variant>{a, b, c}));
    EXPECT_EQ(l.at(1, 1), Variant("A1"));
    EXPECT_EQ(l.at(2, 1), Variant("ANA"));
    // Field 3 is the municipality text, field 4 is the byte 20, and field 5 is left Empty.
    EXPECT_EQ(l.at(3, 1), Variant("Urbeltz"));
    EXPECT_EQ(l.at(4, 1), Variant(uint8_t{20}));
    EXPECT_TRUE(l.at(5, 1).isEmpty());

    // The recent list has fields 0 to 3, starting with key, NIF and name. Rows run from the
    // highest key down, so a, c, b.
    const Variant recent = store("cKRGeneral")->call("ExisteDec");
    const VariantArray& r = recent.array();
    ASSERT_EQ(r.ubound(1), 3);
    EXPECT_EQ((std::vector<Variant>{r.at(0, 1), r.at(1, 1), r.at(2, 1)}),
              (std::vector<Variant>{a, "A1", "ANA"}));
    EXPECT_EQ(r.at(0, 3), Variant(b));
}

// A declarant with a declaration or an establishment stays, and so does everything of it; one
// without either goes, its row only.
TEST_F(DeclaranteTest, OnlyADeclarantWithoutDeclarationsOrEstablishmentsIsDeleted) {
    const int32_t withDeclaration = save(declarant(Variant(), "A"));
    const int32_t withEstablishment = save(declarant(Variant(), "B"));
    const int32_t free = save(declarant(Variant(), "C"));
    // Declarant A gets declaration 5 with one line at establishment 1, and declarant B gets
    // establishment 1.
    sql("INSERT INTO T02_ESTABLECIMIENTOS (T02_CSES, T02_CSDE, T02_CIM) VALUES (1, " + std::to_string(withEstablishment) +
        ", 'X');"
        "INSERT INTO T03_DECLARACIONES (T03_CSDC, T03_CSDE, T03_EJERCI, T03_PERIOD) VALUES (5, " +
        std::to_string(withDeclaration) + ", 2004, 1);"
        "INSERT INTO T04_ANEXOS (T04_CSDC, T04_CSES, T04_CODPRO) VALUES (5, 1, 1);");
    for (const int32_t kept : {withDeclaration, withEstablishment})
        EXPECT_EQ(store("cKRDeclarante")->call("EliminarDeclarante", kept), Variant(false)) << kept;
    EXPECT_EQ(store("cKRDeclarante")->call("EliminarDeclarante", free), Variant(true));
    EXPECT_EQ(value("SELECT GROUP_CONCAT(T01_CSDE) FROM T01_DECLARANTES"),
              std::to_string(withDeclaration) + "," + std::to_string(withEstablishment));
    // Counts are concatenated: "111" means one establishment, one declaration and one line all
    // remain.
    EXPECT_EQ(value("SELECT (SELECT COUNT(*) FROM T02_ESTABLECIMIENTOS) || (SELECT COUNT(*) FROM "
                    "T03_DECLARACIONES) || (SELECT COUNT(*) FROM T04_ANEXOS)"),
              "111");
}

}  // namespace
