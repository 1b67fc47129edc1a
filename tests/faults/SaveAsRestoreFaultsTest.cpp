// Backup and restore of the user-data file against a disk that fails at each step: the file they
// replace is left byte for byte as it was or wholly replaced by the checked copy, a failure
// leaves no temporary file behind and answers False with the library's own message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "FaultLoop.h"
#include "dispatch/CreateObject.h"
#include "makerlib/FakeHost.h"
#include "makerlib/SaveAsRestoreSetup.h"
#include "support/Fixtures.h"

namespace {

namespace fs = std::filesystem;
using faults::FaultKind;
using faults::Outcome;

// The files of a folder tree by relative path, with their bytes.
using Files = std::map<std::string, std::string>;

Files filesUnder(const fs::path& root) {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = testsupport::readFile(entry.path());
    return files;
}

std::set<std::string> namesOf(const Files& files) {
    std::set<std::string> names;
    for (const auto& [name, bytes] : files) names.insert(name);
    return names;
}

struct Direction {
    const char* name;
    bool backup;
    const char* replaced;  // the file the operation replaces, under the program's folders
    const char* kept;      // the file it copies from, which it must never change
    const char* failure;   // the start of its failure message
    const char* previous;  // where it keeps the file it replaced, if it keeps it
};

void PrintTo(const Direction& direction, std::ostream* out) { *out << direction.name; }

const Direction kDirections[] = {
    {"CrearBackup", true, "backups/KIRUMod_bak.mdb", "data/KIRUMOD.mdb",
     "Guardar copia de seguridad: No se ha podido hacer la copia de seguridad.\n", nullptr},
    {"CrearRestore", false, "data/KIRUMOD.mdb", "backups/KIRUMod_bak.mdb",
     "Restaurar copia de seguridad: No se ha restaurado la copia de seguridad; sus datos no se han modificado.\n",
     "data/KIRUMOD_anterior.mdb"},
};

// The data folder (user-data and reference files) and the backups folder with an earlier backup
// that differs from the live file.
Files pristineFolders() {
    testsupport::TempFolder root;
    testsupport::DataFolder data;
    fs::create_directories(root.path() / "data");
    fs::create_directories(root.path() / "backups");
    testsupport::runSql(data.mdbmod, "INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE) VALUES "
                                     "('12345678Z', 'IÑAKI'), ('B12345674', 'GASOLINERA')");
    const std::string backup = (root.path() / "backups/KIRUMod_bak.mdb").string();
    fs::copy_file(data.mdbmod, backup);
    testsupport::runSql(backup, "PRAGMA user_version = 1; UPDATE T01_DECLARANTES SET T01_NOMBRE = 'ANTES';"
                                "INSERT INTO T02_ESTABLECIMIENTOS (T02_CSDE, T02_CIM) VALUES (1, 'CIM1')");
    fs::copy_file(data.mdbmod, root.path() / "data/KIRUMOD.mdb");
    fs::copy_file(data.mdblec, root.path() / "data/KIRULEC.mdb");
    return filesUnder(root.path());
}

class SaveAsRestoreScenario : public faults::Scenario {
public:
    SaveAsRestoreScenario(const Direction& direction, const Files& pristine, FakeHost& host)
        : direction_(direction), pristine_(pristine), host_(host) {}

    std::string name() const override { return direction_.name; }

    void lay() override {
        fs::remove_all(root_.path() / "data");
        fs::remove_all(root_.path() / "backups");
        for (const auto& [name, bytes] : pristine_) {
            fs::create_directories((root_.path() / name).parent_path());
            std::ofstream(root_.path() / name, std::ios::binary) << bytes;
        }
        host_.messages.clear();
        if (before_.empty()) before_ = faults::dump(path(direction_.replaced));
    }

    Outcome run() override {
        const std::string data = (root_.path() / "data").string() + "/";
        const std::string backups = (root_.path() / "backups").string() + "/";
        const bool backup = direction_.backup;
        auto object = saveAsRestore(backup, data, backups, data + "KIRULEC.mdb");
        host_.nextFile = backups + "KIRUMod_bak.mdb";
        return object->call(backup ? "CrearBackup" : "CrearRestore").toBool() ? Outcome::Succeeded : Outcome::Failed;
    }

    void noteStateAfter() override {
        after_ = faults::dump(path(direction_.replaced));
        namesAfter_ = namesOf(filesUnder(root_.path()));
    }

    void check(const faults::Run& run) override {
        const std::string where = name() + ", " + run.fault;
        const Files now = filesUnder(root_.path());
        EXPECT_EQ(now.at(direction_.kept), pristine_.at(direction_.kept)) << where << ": the source changed";
        // Read as the next connection reads it: a change the engine left half done is rolled back.
        const std::string state = faults::dump(path(direction_.replaced));
        const bool untouched = (now.contains(direction_.replaced) &&
                                now.at(direction_.replaced) == pristine_.at(direction_.replaced)) ||
                               state == before_;
        const bool replaced = !untouched && state == after_;
        EXPECT_TRUE(untouched || replaced) << where << ": the file is neither as it was nor the checked copy";
        if (run.kind == FaultKind::PowerCutDuring) return;  // the program never answered
        if (run.outcome == Outcome::Failed) {
            EXPECT_NE(run.kind, FaultKind::None) << where;
            EXPECT_TRUE(untouched) << where << ": failed but replaced the file";
            if (run.kind == FaultKind::Error) {
                std::set<std::string> names = namesOf(now);
                // A failing disk may keep the engine from rolling its change back at once: the
                // journal stays for the next connection, which rolls it back (read so above).
                names.erase(std::string(direction_.replaced) + "-journal");
                if (direction_.previous && names.erase(direction_.previous)) {  // kept before the failure
                    EXPECT_EQ(faults::dump(path(direction_.previous)), before_) << where;
                }
                EXPECT_EQ(names, namesOf(pristine_)) << where << ": files left behind";
            }
            ASSERT_EQ(host_.messages.size(), 1u) << where;
            EXPECT_EQ(host_.messages[0].rfind(direction_.failure, 0), 0u) << where << ": " << host_.messages[0];
        } else {
            EXPECT_TRUE(replaced) << where << ": reported success but the file is not the checked copy";
            if (direction_.previous) {
                EXPECT_EQ(faults::dump(path(direction_.previous)), before_) << where << ": the replaced file is not kept";
            }
            if (run.kind != FaultKind::PowerCutAfter) {
                EXPECT_EQ(namesOf(now), namesAfter_) << where << ": files left behind";
            }
        }
    }

private:
    std::string path(const std::string& name) const { return (root_.path() / name).string(); }

    const Direction& direction_;
    const Files& pristine_;
    FakeHost& host_;
    testsupport::TempFolder root_;
    std::string before_, after_;
    std::set<std::string> namesAfter_;
};

class SaveAsRestoreFaults : public testing::TestWithParam<Direction> {
protected:
    FakeHost host;
    static void SetUpTestSuite() { pristine = pristineFolders(); }
    void SetUp() override {
        dispatch::setLibraryFolder(testsupport::libraryDir());
        dispatch::setHost(&host);
    }
    void TearDown() override { dispatch::setHost(nullptr); }
    static inline Files pristine;
};

TEST_P(SaveAsRestoreFaults, TheReplacedFileIsAsItWasOrTheCheckedCopyAndAFailureSaysSo) {
    SaveAsRestoreScenario scenario(GetParam(), pristine, host);
    faults::runFaultLoops(scenario);
}

INSTANTIATE_TEST_SUITE_P(Library, SaveAsRestoreFaults, testing::ValuesIn(kDirections),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
