// Two copies of the program with windows on the same records. Each window loads the record (or
// the declaration's lines), the other copy saves, deletes or leaves it, and then the window saves
// what it loaded with its own change: the save goes through only when the file still holds what
// the window loaded; otherwise nothing is written and the answer says why. Every call opens the
// file on a connection of its own, as each copy of the program does.
#include "StoreFixture.h"
#include "dataserver/contract/BufferSlots.h"
#include "dataserver/contract/Rechazos.h"

using namespace storetest;

namespace {

// Declarant 1 with establishments 1 and 2 and declaration 1, whose two lines are of
// establishment 1. Declarant 3 and its establishment 3 have nothing under them, so another copy
// may delete them.
const char* const kRegister =
    "INSERT INTO T01_DECLARANTES VALUES"
    " (1, '11111111H', 'GASOLINERA URBELTZ', 'CL', 'NAGUSIA', 1, '', '', '', '', 20, 20001, 1, 'ARDEKA', 999, 111111),"
    " (3, '33333333P', 'ESTACION ARBOLA', 'CL', 'ARBOLA', 3, '', '', '', '', 20, 20001, 1, 'ARDEKA', 999, 333333);"
    "INSERT INTO T02_ESTABLECIMIENTOS VALUES (1, 1, 'A0000001', 'KALE A', 20, 1, 'ARDEKA'),"
    " (2, 1, 'B0000002', 'KALE B', 20, 1, 'ARDEKA'), (3, 3, 'C0000003', 'KALE C', 20, 1, 'ARDEKA');"
    "INSERT INTO T03_DECLARACIONES (T03_CSDC, T03_CSDE, T03_EJERCI, T03_PERIOD) VALUES (1, 1, 2004, 1);"
    "INSERT INTO T04_ANEXOS (T04_CSAN, T04_CSDC, T04_CSES, T04_CODPRO, T04_SUMEXE, T04_BASIMP, T04_TIPIMP,"
    " T04_CUOTA) VALUES (1, 1, 1, 1, 0, 100000, 24040, 24040), (2, 1, 1, 2, 0, 20000, 24040, 4808)";

namespace R = KRRechazo::Anexos;

Variant rates() { return buffer({0.02404, 0.02404, 0.02404, 0.02404, 0.02404, 0.02404}); }

class LostUpdateTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        sql(kRegister);
    }

    Variant load(const char* className, const char* member, int32_t key) {
        Variant loaded;
        store(className)->call(member, key, loaded);
        return loaded;
    }
    Variant lines() { return store("cKRAnexos")->call("CargarAnexos", 1); }

    // Saves `table` as a window that loaded `loaded` does; the answer, the cause and the lines the
    // call gives back.
    struct AnnexSave {
        Variant answer;
        Variant cause;
        Variant linesAfter;
    };
    // With `declaration`, the declaration the window loaded the lines for (declarant, year,
    // quarter) is sent too.
    AnnexSave saveLines(const Variant& table, const Variant& loaded, const Variant& declaration = Variant()) {
        AnnexSave save{Variant(), Variant(), loaded};
        save.answer = declaration.isEmpty()
                          ? store("cKRAnexos")->call("GuardarAnexos", table, rates(), 1, save.linesAfter, save.cause)
                          : store("cKRAnexos")->call("GuardarAnexos", table, rates(), 1, save.linesAfter, save.cause,
                                                     declaration);
        return save;
    }
    // Every stored line of declaration 1 as "establishment product base", by key.
    std::string storedLines() {
        return value(
            "SELECT group_concat(T04_CSES || ' ' || T04_CODPRO || ' ' || CAST(T04_BASIMP AS INTEGER), ', ') FROM "
            "(SELECT * FROM T04_ANEXOS WHERE T04_CSDC = 1 ORDER BY T04_CSAN)");
    }
};

// The loaded table with `base` on row `row`.
Variant withBase(Variant table, int32_t row, double base) {
    table.array().at(KRBuffer::Anexo::Base, row) = base;
    return table;
}

// The loaded table with one more line of establishment 2, product 1, 500.00.
Variant withNewLine(const Variant& loaded) {
    VariantArray table = loaded.array();
    const int32_t row = table.ubound(2) + 1;
    table.redimPreserve(row);
    const Variant line[] = {Variant(), 1, 2, int16_t{1}, 0.0, 50000.0, 24040.0, 12020.0};
    for (int32_t column = 0; column < 8; ++column) table.at(column, row) = line[column];
    return table;
}

TEST_F(LostUpdateTest, ALineAnotherCopySavedIsNotDeletedByASaveOfLinesLoadedBeforeIt) {
    const Variant loadedByA = lines();
    const Variant loadedByB = lines();
    const AnnexSave a = saveLines(withNewLine(loadedByA), loadedByA);
    ASSERT_EQ(a.answer, Variant(true));
    ASSERT_EQ(storedLines(), "1 1 100000, 1 2 20000, 2 1 50000");

    const AnnexSave b = saveLines(withBase(loadedByB, 2, 30000.0), loadedByB);
    EXPECT_EQ(b.answer, Variant(false));
    EXPECT_EQ(b.cause, Variant(R::CambiadoPorOtraCopia));
    EXPECT_EQ(storedLines(), "1 1 100000, 1 2 20000, 2 1 50000");
    EXPECT_EQ(value("SELECT CAST(T03_BASIM1 AS INTEGER) || ' ' || CAST(T03_BASIM2 AS INTEGER) FROM T03_DECLARACIONES"),
              "150000 20000");  // the sums of A's save
}

TEST_F(LostUpdateTest, ASaveGivesBackTheStoredLinesSoTheSameWindowCanSaveAgain) {
    const Variant loaded = lines();
    const AnnexSave first = saveLines(withNewLine(loaded), loaded);
    ASSERT_EQ(first.answer, Variant(true));
    EXPECT_EQ(first.cause, Variant(R::Guardado));
    EXPECT_EQ(first.linesAfter, lines());  // the new line with the key the file gave it

    // The window's table still has the new line without its key, as the window keeps it.
    const AnnexSave second = saveLines(withBase(withNewLine(loaded), 1, 110000.0), first.linesAfter);
    EXPECT_EQ(second.answer, Variant(true));
    EXPECT_EQ(storedLines(), "1 1 110000, 1 2 20000, 2 1 50000");
}

// Declaration 1 as a window loaded it: declarant 1's of 2004, first quarter.
Variant declarationLoaded() { return buffer({1, 2004, 1}); }

// The loaded table with `value` in `column` of row `row`.
Variant withValue(Variant table, int32_t column, int32_t row, const Variant& value) {
    table.array().at(column, row) = value;
    return table;
}

// The loaded table without its first row.
Variant withoutTheFirstLine(const Variant& loaded) {
    const VariantArray& table = loaded.array();
    VariantArray rest(0, 8, 0, table.ubound(2) - 1);
    for (int32_t row = 2; row <= table.ubound(2); ++row)
        for (int32_t column = 0; column < 8; ++column) rest.at(column, row - 1) = table.at(column, row);
    return rest;
}

// The lines a save gives back are built from the table it was sent and the keys of its inserts,
// not read again: whatever the table, they are the lines the file holds after the save.
TEST_F(LostUpdateTest, TheLinesASaveGivesBackAreTheLinesTheFileHolds) {
    namespace A = KRBuffer::Anexo;
    const struct {
        const char* what;
        Variant (*table)(const Variant& loaded);
    } cases[] = {
        {"a base changed", [](const Variant& t) { return withBase(t, 1, 5.0); }},
        {"nothing changed", [](const Variant& t) { return t; }},
        {"a new line", [](const Variant& t) { return withNewLine(t); }},
        {"a line left out", [](const Variant& t) { return withoutTheFirstLine(t); }},
        {"every line left out", [](const Variant&) { return Variant(VariantArray(0, 8, 0, 0)); }},
        {"values and keys sent as other types",
         [](const Variant& t) {
             return withValue(withValue(withNewLine(t), A::Base, 1, 300), A::CSES, 3, 2.0);
         }},
        {"two new lines of one establishment and product", [](const Variant& t) { return withNewLine(withNewLine(t)); }},
        {"a kept line sent with another product",
         [](const Variant& t) { return withValue(t, A::Producto, 1, int16_t{4}); }},
        {"a new line of a left-out line's establishment and product",
         [](const Variant& t) {
             return withValue(withValue(withNewLine(withoutTheFirstLine(t)), A::CSES, 2, 1), A::Producto, 2,
                              int16_t{1});
         }},
    };
    for (const auto& c : cases) {
        sql("DELETE FROM T04_ANEXOS; DELETE FROM T03_DECLARACIONES; DELETE FROM T02_ESTABLECIMIENTOS;"
            "DELETE FROM T01_DECLARANTES");
        sql(kRegister);
        const Variant loaded = lines();
        const AnnexSave save = saveLines(c.table(loaded), loaded, declarationLoaded());
        ASSERT_EQ(save.answer, Variant(true)) << c.what;
        EXPECT_EQ(save.linesAfter, lines()) << c.what;
    }
}

TEST_F(LostUpdateTest, TheCauseOfARefusedSaveTellsWhatAnotherCopyDid) {
    const struct {
        const char* what;
        const char* otherCopy;
        Variant (*table)(const Variant& loaded);
        int32_t cause;
    } cases[] = {
        {"changed a line", "UPDATE T04_ANEXOS SET T04_BASIMP = 99900 WHERE T04_CSAN = 2",
         [](const Variant& t) { return withBase(t, 1, 5.0); }, R::CambiadoPorOtraCopia},
        {"deleted a line", "DELETE FROM T04_ANEXOS WHERE T04_CSAN = 2",
         [](const Variant& t) { return withBase(t, 1, 5.0); }, R::CambiadoPorOtraCopia},
        {"deleted the declaration", "DELETE FROM T04_ANEXOS; DELETE FROM T03_DECLARACIONES",
         [](const Variant& t) { return withBase(t, 1, 5.0); }, R::DeclaracionBorrada},
        {"deleted a new line's establishment", "DELETE FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = 2",
         [](const Variant& t) { return withNewLine(t); }, R::EstablecimientoBorrado},
    };
    for (const auto& c : cases) {
        sql("DELETE FROM T04_ANEXOS; DELETE FROM T03_DECLARACIONES; DELETE FROM T02_ESTABLECIMIENTOS;"
            "DELETE FROM T01_DECLARANTES");
        sql(kRegister);
        const Variant loaded = lines();
        sql(c.otherCopy);
        const std::string before = storedLines();
        const AnnexSave save = saveLines(c.table(loaded), loaded);
        EXPECT_EQ(save.answer, Variant(false)) << c.what;
        EXPECT_EQ(save.cause, Variant(c.cause)) << c.what;
        EXPECT_EQ(storedLines(), before) << c.what;
        EXPECT_EQ(save.linesAfter, loaded) << c.what << ": the loaded lines come back as they went";
    }
}

TEST_F(LostUpdateTest, ADeclarationWithoutLinesWhenLoadedRefusesLinesAnotherCopySavedSince) {
    sql("DELETE FROM T04_ANEXOS");
    const Variant loaded = lines();
    ASSERT_TRUE(loaded.isNull());
    sql("INSERT INTO T04_ANEXOS (T04_CSDC, T04_CSES, T04_CODPRO, T04_SUMEXE, T04_BASIMP, T04_TIPIMP, T04_CUOTA)"
        " VALUES (1, 2, 3, 0, 70000, 24040, 16828)");
    VariantArray table(0, 8, 0, 1);
    const Variant line[] = {Variant(), 1, 1, int16_t{1}, 0.0, 100.0, 24040.0, 24.0};
    for (int32_t column = 0; column < 8; ++column) table.at(column, 1) = line[column];
    const AnnexSave save = saveLines(table, loaded);
    EXPECT_EQ(save.cause, Variant(R::CambiadoPorOtraCopia));
    EXPECT_EQ(storedLines(), "2 3 70000");
}

// A table of one new line of establishment 2 (declarant 1's), product 1, 1.00.
Variant oneNewLine() {
    VariantArray table(0, 8, 0, 1);
    const Variant line[] = {Variant(), 1, 2, int16_t{1}, 0.0, 100.0, 24040.0, 24.0};
    for (int32_t column = 0; column < 8; ++column) table.at(column, 1) = line[column];
    return table;
}

// Declaration 1 has no lines when the window loads it; then another copy restores a backup from
// another machine, where key 1 is a declaration without lines too, but not the one loaded.
TEST_F(LostUpdateTest, ALineSavedInAnEmptyDeclarationThatARestoreMadeAnotherIsRefused) {
    const struct {
        const char* what;
        const char* restored;
    } cases[] = {
        {"another declarant's declaration", "UPDATE T03_DECLARACIONES SET T03_CSDE = 3"},
        {"another year's", "UPDATE T03_DECLARACIONES SET T03_EJERCI = 2005"},
        {"another quarter's", "UPDATE T03_DECLARACIONES SET T03_PERIOD = 2"},
        {"the new line's establishment another declarant's", "UPDATE T02_ESTABLECIMIENTOS SET T02_CSDE = 3"},
    };
    for (const auto& c : cases) {
        sql("DELETE FROM T04_ANEXOS; DELETE FROM T03_DECLARACIONES; DELETE FROM T02_ESTABLECIMIENTOS;"
            "DELETE FROM T01_DECLARANTES");
        sql(kRegister);
        sql("DELETE FROM T04_ANEXOS");
        const Variant loaded = lines();
        sql(c.restored);
        const AnnexSave save = saveLines(oneNewLine(), loaded, declarationLoaded());
        EXPECT_EQ(save.answer, Variant(false)) << c.what;
        EXPECT_EQ(save.cause, Variant(R::CambiadoPorOtraCopia)) << c.what;
        EXPECT_EQ(storedLines(), "NULL") << c.what;  // no line
        EXPECT_EQ(value("SELECT CAST(T03_BASIM1 AS INTEGER) FROM T03_DECLARACIONES"), "0") << c.what;
    }
}

TEST_F(LostUpdateTest, ASaveOfTheDeclarationAsLoadedGoesThroughAndSavesAgain) {
    sql("DELETE FROM T04_ANEXOS");
    const Variant loaded = lines();
    const AnnexSave first = saveLines(oneNewLine(), loaded, declarationLoaded());
    ASSERT_EQ(first.answer, Variant(true));
    const AnnexSave second = saveLines(withBase(first.linesAfter, 1, 300.0), first.linesAfter, declarationLoaded());
    EXPECT_EQ(second.answer, Variant(true));
    EXPECT_EQ(storedLines(), "2 1 300");
}

TEST_F(LostUpdateTest, WithoutTheLoadedLinesTheSaveMergesAsItAlwaysDid) {
    const Variant loaded = lines();
    sql("UPDATE T04_ANEXOS SET T04_BASIMP = 99900 WHERE T04_CSAN = 2");
    EXPECT_EQ(store("cKRAnexos")->call("GuardarAnexos", withBase(loaded, 1, 5.0), rates(), 1), Variant(true));
    EXPECT_EQ(storedLines(), "1 1 5, 1 2 20000");
}

// A declarant or establishment buffer as a window loaded it, with one slot changed.
Variant changed(Variant loaded, int32_t slot, const Variant& value) {
    loaded.array().at(slot) = value;
    return loaded;
}

struct RecordCase {
    const char* what;
    const char* className;
    const char* loadMember;
    const char* saveMember;
    int32_t key;
    int32_t slotOfA, slotOfB;  // the slot each copy changes
    Variant valueOfA, valueOfB;
    const char* column;  // where A's change is stored
    const char* deleteRecord;
};

const RecordCase kRecords[] = {
    {"declarant", "cKRDeclarante", "CargarDeclarante", "GuardarDeclarante", 3, 15, 2, Variant(444444),
     Variant("ESTACION ARBOLA BERRIA"), "SELECT T01_TELENUM || ' ' || T01_NOMBRE FROM T01_DECLARANTES WHERE T01_CSDE = 3",
     "DELETE FROM T01_DECLARANTES WHERE T01_CSDE = 3"},
    {"establishment", "cKREstablecimientos", "CargarEstablecimiento", "GuardaEstablecimiento", 3, 3, 2,
     Variant("KALE C 2"), Variant("C0000033"),
     "SELECT T02_DOMICI || ' ' || T02_CIM FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = 3",
     "DELETE FROM T02_ESTABLECIMIENTOS WHERE T02_CSES = 3"},
};

void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.what; }

class LostRecordUpdate : public LostUpdateTest, public testing::WithParamInterface<RecordCase> {
protected:
    Variant load() { return LostUpdateTest::load(GetParam().className, GetParam().loadMember, GetParam().key); }
    Variant save(const Variant& record, const Variant& loaded) {
        return store(GetParam().className)->call(GetParam().saveMember, record, loaded);
    }
};

TEST_P(LostRecordUpdate, ASaveOverAChangeOfAnotherCopyRaisesAndStoresNothing) {
    const RecordCase& c = GetParam();
    const Variant loadedByA = load();
    const Variant loadedByB = load();
    save(changed(loadedByA, c.slotOfA, c.valueOfA), loadedByA);
    const std::string afterA = value(c.column);

    const auto refused = errorOf([&] { save(changed(loadedByB, c.slotOfB, c.valueOfB), loadedByB); });
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->number(), KRRechazo::CambiadoPorOtraCopia);
    EXPECT_EQ(value(c.column), afterA);

    // Loaded again, B's window saves its change over A's.
    const Variant reloaded = load();
    EXPECT_FALSE(errorOf([&] { save(changed(reloaded, c.slotOfB, c.valueOfB), reloaded); }).has_value());
}

TEST_P(LostRecordUpdate, ASaveOfARecordAnotherCopyDeletedRaisesAndInsertsNothing) {
    const RecordCase& c = GetParam();
    const Variant loaded = load();
    sql(c.deleteRecord);
    const auto refused = errorOf([&] { save(changed(loaded, c.slotOfA, c.valueOfA), loaded); });
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->number(), KRRechazo::YaNoExiste);
    EXPECT_EQ(value(c.column), "<no row>");
}

TEST_P(LostRecordUpdate, ASaveOfTheRecordAsLoadedGoesThroughAgainAndAgain) {
    const RecordCase& c = GetParam();
    Variant loaded = load();
    for (int save = 1; save <= 2; ++save) {
        const Variant record = save == 1 ? changed(loaded, c.slotOfA, c.valueOfA) : changed(loaded, c.slotOfB, c.valueOfB);
        const auto error = errorOf([&] { this->save(record, loaded); });
        EXPECT_FALSE(error.has_value()) << save << ": " << (error ? error->description() : "");
        loaded = record;  // what the window keeps after its save
    }
}

INSTANTIATE_TEST_SUITE_P(Records, LostRecordUpdate, testing::ValuesIn(kRecords),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
