// Two copies of the program, processes of their own, create the same record (a declaration of one
// declarant, year and quarter; an establishment with one CIM; a declarant with one NIF, from its
// window or from an import) while a third copy holds the file with a long save. Each copy asked
// first whether the record was already stored, and was told no; both then wait for the third.
// Once it lets go, the first insert goes through and the second one, asking again inside its own
// transaction, writes nothing and tells its copy that the record is already there.
//
// The same holds when one copy changes a stored establishment's CIM to one that the other copy
// gives a new establishment, or to one it gives another stored establishment: whichever saves
// second is told and writes nothing.
//
// The service classes are linked in, so that each copy can tell the test when it has met the
// third copy's lock.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <thread>
#include <tuple>

#include "cKRDeclaraciones.h"
#include "cKRDeclarante.h"
#include "cKREstablecimientos.h"
#include "contract/BufferSlots.h"
#include "contract/Rechazos.h"
#include "dataserver/wait/OtherCopyWait.h"
#include "support/Fixtures.h"
#include "support/OtherCopy.h"

namespace {

using dispatch::ObjectPtr;
using dispatch::Variant;
using dispatch::VariantArray;

// How a copy's insert ended, as its exit status.
enum Ending : int { Saved = 0, Told = 1, Failed = 2, FoundStored = 3 };

Variant buffer(std::initializer_list<Variant> slots) {
    VariantArray array(0, static_cast<int32_t>(slots.size()) - 1);
    int32_t i = 0;
    for (const Variant& slot : slots) array.at(i++) = slot;
    return array;
}

Variant declarant() {
    return buffer({Variant(), "12345678Z", "GASOLINERA URBELTZ", "CL", "NAGUSIA", 12, "", "", "", "", uint8_t{20}, 20800,
                   uint8_t{3}, "URBELTZ", int16_t{999}, 111111});
}

// The declarant buffer as the import sends it: slot k in element (k, 0), the key empty.
Variant importForm() {
    const Variant slots = declarant();
    VariantArray form(0, KRBuffer::Declarante::Slots - 1, 0, 1);
    for (int32_t slot = 0; slot < KRBuffer::Declarante::Slots; ++slot) form.at(slot, 0) = slots.array().at(slot);
    return form;
}

// What one copy does: the program's question before its save (true when the record is stored),
// then the save (true when it stored the record).
struct Side {
    std::function<bool(dispatch::Object&)> isStored;
    std::function<bool(dispatch::Object&)> save;
};

struct Case {
    const char* what;
    ObjectPtr (*make)();
    // The program's question before its save: true when the record is stored.
    std::function<bool(dispatch::Object&)> isStored;
    // The insert: it stored the record when it gives a key.
    std::function<Variant(dispatch::Object&)> insert;
    const char* count;  // the stored records with the key values

    Side side() const {
        return {isStored, [insert = insert](dispatch::Object& store) { return insert(store).toLong() > 0; }};
    }
};

template <class C>
ObjectPtr make() {
    return std::make_shared<C>();
}

bool nifStored(dispatch::Object& store) { return store.call("NifRepetido", "12345678Z").toLong() > 0; }

const Case kCases[] = {
    {"declaration", make<cKRDeclaraciones>,
     [](dispatch::Object& store) { return store.call("DecDuplicadas", 1, int16_t{2004}, int16_t{1}).toBool(); },
     [](dispatch::Object& store) {
         return store.call("GuardarDeclaraciones", buffer({1, 2004, uint8_t{1}, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}));
     },
     "SELECT COUNT(*) FROM T03_DECLARACIONES WHERE T03_CSDE = 1 AND T03_EJERCI = 2004 AND T03_PERIOD = 1"},
    {"establishment", make<cKREstablecimientos>,
     [](dispatch::Object& store) { return store.call("CIMRepetido", "20ES1234").toBool(); },
     [](dispatch::Object& store) {
         return store.call("GuardaEstablecimiento",
                           buffer({Variant(), 1, "20ES1234", "KALE A", uint8_t{20}, uint8_t{3}, "URBELTZ"}));
     },
     "SELECT COUNT(*) FROM T02_ESTABLECIMIENTOS WHERE T02_CIM = '20ES1234'"},
    {"declarant", make<cKRDeclarante>, nifStored,
     [](dispatch::Object& store) { return store.call("GuardarDeclarante", declarant()); },
     "SELECT COUNT(*) FROM T01_DECLARANTES WHERE T01_NIF = '12345678Z'"},
    {"imported_declarant", make<cKRDeclarante>, nifStored,
     [](dispatch::Object& store) { return store.call("ImportarDte", importForm()); },
     "SELECT COUNT(*) FROM T01_DECLARANTES WHERE T01_NIF = '12345678Z'"},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

// One byte through a pipe; 0 when the other end is closed.
char receive(int fd) {
    char byte = 0;
    return read(fd, &byte, 1) == 1 ? byte : 0;
}
bool send(int fd, char byte) { return write(fd, &byte, 1) == 1; }

// A copy of the program: a child process that asks its side's question, answers 'a', and on
// 'g' runs the save. The first time the save meets a lock it answers 'w' and waits for 'l'
// (the lock is let go); later waits for the other copy sleep as the program does. Its exit
// status is an Ending.
class Copy {
public:
    Copy(ObjectPtr (*make)(), const Side& side, const std::string& path) {
        int toChild[2], toParent[2];
        if (pipe(toChild) != 0 || pipe(toParent) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(toChild[1]);
            close(toParent[0]);
            _exit(run(make, side, path, toChild[0], toParent[1]));
        }
        close(toChild[0]);
        close(toParent[1]);
        orders_ = toChild[1];
        answers_ = toParent[0];
    }
    ~Copy() {
        close(orders_);
        close(answers_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    bool order(char byte) const { return send(orders_, byte); }
    char answer() const { return receive(answers_); }
    // The copy's Ending once it has ended.
    int ending() {
        int status = 0;
        const bool ended = pid_ > 0 && waitpid(pid_, &status, 0) == pid_;
        pid_ = 0;
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    static int run(ObjectPtr (*make)(), const Side& side, const std::string& path, int orders, int answers) {
        bool metTheLock = false;
        storage::waitSettings().sleep = [&](storage::Milliseconds pause) {
            if (!metTheLock) {
                metTheLock = true;
                if (send(answers, 'w') && receive(orders) == 'l') return;
            }
            std::this_thread::sleep_for(pause);
        };
        const auto store = [&] {
            ObjectPtr object = make();
            object->put("mdbmod", path);
            return object;
        };
        try {
            if (side.isStored(*store())) return FoundStored;
            if (!send(answers, 'a') || receive(orders) != 'g') return Failed;
            return side.save(*store()) ? Saved : Failed;
        } catch (const dispatch::ComError& error) {
            return error.number() == KRRechazo::YaGuardado ? Told : Failed;
        } catch (...) {
            return Failed;
        }
    }

    pid_t pid_ = 0;
    int orders_ = -1, answers_ = -1;
};

class TwoCopies {
protected:
    testsupport::DataFolder data;

    TwoCopies() {
        testsupport::runSql(data.mdbmod, "INSERT INTO T01_DECLARANTES (T01_CSDE, T01_NIF) VALUES (1, '11111111H')");
    }

    // Both copies are told their record is new, and both saves wait for the third copy's long
    // save until it ends; each copy goes on when told 'l'.
    void bothWaitForTheThirdCopy(std::array<Copy, 2>& copies) const {
        for (const Copy& copy : copies) ASSERT_EQ(copy.answer(), 'a') << "each copy was told the record is new";
        testsupport::OtherCopy third(data.mdbmod, "BEGIN IMMEDIATE; UPDATE T00_GENERAL SET T00_Idioma = T00_Idioma");
        ASSERT_TRUE(third.ready());
        for (const Copy& copy : copies) ASSERT_TRUE(copy.order('g'));
        for (const Copy& copy : copies) ASSERT_EQ(copy.answer(), 'w') << "each copy waits for the third";
        ASSERT_TRUE(third.commit());
    }
};

class DuplicateInsertTest : public TwoCopies, public testing::TestWithParam<Case> {};

TEST_P(DuplicateInsertTest, OnlyTheFirstOfTwoCopiesStoresTheRecordAndTheOtherIsTold) {
    const Case& c = GetParam();
    std::array<Copy, 2> copies{Copy(c.make, c.side(), data.mdbmod), Copy(c.make, c.side(), data.mdbmod)};
    ASSERT_NO_FATAL_FAILURE(bothWaitForTheThirdCopy(copies));
    for (const Copy& copy : copies) ASSERT_TRUE(copy.order('l'));

    std::array<int, 2> endings{copies[0].ending(), copies[1].ending()};
    std::sort(endings.begin(), endings.end());
    EXPECT_EQ(endings, (std::array<int, 2>{Saved, Told}));
    EXPECT_EQ(testsupport::querySingle(data.mdbmod, c.count), "1");
}

INSTANTIATE_TEST_SUITE_P(Records, DuplicateInsertTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.what); });

// ---- a CIM given by an edit -----------------------------------------------------------------

// The CIM both copies give an establishment.
constexpr const char* kCIM = "20ES1234";

Variant establishment(const Variant& cses, const char* cim) {
    return buffer({cses, 1, cim, "KALE A", uint8_t{20}, uint8_t{3}, "URBELTZ"});
}

bool cimStored(dispatch::Object& store) { return store.call("CIMRepetido", kCIM).toBool(); }

// A new establishment with the CIM.
Side creating() {
    return {cimStored, [](dispatch::Object& store) {
                return store.call("GuardaEstablecimiento", establishment(Variant(), kCIM)).toLong() > 0;
            }};
}

// The stored establishment `cses`, loaded with `storedCIM`, changed to the CIM: the program asks
// about a code only when it is no longer the stored one. An update done answers 0, one refused
// False.
Side editing(int32_t cses, const char* storedCIM) {
    return {cimStored, [cses, storedCIM](dispatch::Object& store) {
                const Variant done = store.call("GuardaEstablecimiento", establishment(cses, kCIM),
                                                establishment(cses, storedCIM));
                return done.type() != dispatch::VarType::Boolean;
            }};
}

struct Race {
    const char* what;
    std::array<const char*, 2> who;  // what each side does, as a test name
    std::array<Side, 2> sides;
    // The establishments ("key CIM") once the save of side 0, or of side 1, alone went through.
    std::array<const char*, 2> rowsWhenSaved;
};

void PrintTo(const Race& race, std::ostream* out) { *out << race.what; }

// Before the race the file holds establishments 1 "20ES0001" and 2 "48VM0002".
const Race kRaces[] = {
    {"edit_vs_new", {"edit", "new"}, {editing(1, "20ES0001"), creating()},
     {"1 20ES1234, 2 48VM0002", "1 20ES0001, 2 48VM0002, 3 20ES1234"}},
    {"edit_vs_edit", {"edit_1", "edit_2"}, {editing(1, "20ES0001"), editing(2, "48VM0002")},
     {"1 20ES1234, 2 48VM0002", "1 20ES0001, 2 20ES1234"}},
};

// A race and the side whose save goes through first.
using RaceOrder = std::tuple<Race, int>;

class CIMRaceTest : public TwoCopies, public testing::TestWithParam<RaceOrder> {
protected:
    CIMRaceTest() {
        testsupport::runSql(data.mdbmod,
                            "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSES, T02_CSDE, T02_CIM, T02_DOMICI, T02_PROVIN,"
                            " T02_CODMUN, T02_NOMMUN) VALUES (1, 1, '20ES0001', 'KALE A', 20, 3, 'URBELTZ'),"
                            " (2, 1, '48VM0002', 'KALE A', 20, 3, 'URBELTZ')");
    }

    std::string rows() const {
        return testsupport::querySingle(data.mdbmod,
                                        "SELECT GROUP_CONCAT(T02_CSES || ' ' || T02_CIM, ', ')"
                                        " FROM (SELECT * FROM T02_ESTABLECIMIENTOS ORDER BY T02_CSES)");
    }
};

TEST_P(CIMRaceTest, OnlyTheFirstSaveGivesTheCIMAndTheSecondCopyIsToldAndWritesNothing) {
    const auto& [race, first] = GetParam();
    std::array<Copy, 2> copies{Copy(make<cKREstablecimientos>, race.sides[0], data.mdbmod),
                               Copy(make<cKREstablecimientos>, race.sides[1], data.mdbmod)};
    ASSERT_NO_FATAL_FAILURE(bothWaitForTheThirdCopy(copies));

    const int second = 1 - first;
    ASSERT_TRUE(copies[first].order('l'));
    EXPECT_EQ(copies[first].ending(), Saved);
    ASSERT_TRUE(copies[second].order('l'));
    EXPECT_EQ(copies[second].ending(), Told);
    EXPECT_EQ(rows(), race.rowsWhenSaved[first]);
}

INSTANTIATE_TEST_SUITE_P(Establishments, CIMRaceTest, testing::Combine(testing::ValuesIn(kRaces), testing::Values(0, 1)),
                         [](const auto& info) {
                             const Race& race = std::get<Race>(info.param);
                             return std::string(race.what) + "_" + race.who[std::get<int>(info.param)] + "_first";
                         });

}  // namespace
