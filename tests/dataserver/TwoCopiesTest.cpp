// Two copies of the program inserting into the same file at the same time: each always gets the
// key of its own new row.
#include <sys/wait.h>
#include <unistd.h>

#include "StoreFixture.h"

using namespace storetest;

namespace {

constexpr int kRounds = 40;

class TwoCopiesTest : public StoreTest {
protected:
    // Inserts a declarant, and an establishment and a declaration of it, per round, all marked
    // with `copy`, and loads each back by the key it was given; the number of keys that led to
    // another row.
    int foreignKeys(int32_t copy) {
        const std::string mark = std::to_string(copy) + "-";
        int foreign = 0;
        for (int round = 0; round < kRounds; ++round) {
            const std::string name = mark + std::to_string(round);
            Variant declarant = VariantArray(0, 15);
            declarant.array().at(1) = name;
            const int32_t csde = store("cKRDeclarante")->call("GuardarDeclarante", declarant).toLong();
            Variant loaded;
            store("cKRDeclarante")->call("CargarDeclarante", csde, loaded);
            foreign += loaded.array().at(1) != Variant(name);

            Variant establishment = buffer({Variant(), csde, name, "", 0, 0, ""});
            const int32_t cses = store("cKREstablecimientos")->call("GuardaEstablecimiento", establishment).toLong();
            store("cKREstablecimientos")->call("CargarEstablecimiento", cses, loaded);
            foreign += loaded.array().at(2) != Variant(name);

            Variant declaration = buffer({csde, 2000 + round, 1, 0, 0, 0, 0, 0, 0});
            const int32_t csdc = store("cKRDeclaraciones")->call("GuardarDeclaraciones", declaration).toLong();
            const Variant row = store("cKRDeclaraciones")->call("CargarDeclaracion", csdc);
            foreign += row.isNull() || row.array().at(1) != Variant(csde) || row.array().at(2) != Variant(2000 + round);
        }
        return foreign;
    }
};

TEST_F(TwoCopiesTest, EachCopyGetsTheKeysOfItsOwnRows) {
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {  // the second copy: starts with the first, reports through its exit status
        char go = 0;
        int status = 100;
        if (read(start[0], &go, 1) == 1) {
            try {
                status = std::min(foreignKeys(2), 99);
            } catch (...) {
            }
        }
        _exit(status);
    }
    ASSERT_EQ(write(start[1], "g", 1), 1);
    const int mine = foreignKeys(1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(start[0]);
    close(start[1]);

    EXPECT_EQ(mine, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (const char* table : {"T01_DECLARANTES", "T02_ESTABLECIMIENTOS", "T03_DECLARACIONES"})
        EXPECT_EQ(value(std::string("SELECT COUNT(*) FROM ") + table), std::to_string(2 * kRounds));
}

}  // namespace
