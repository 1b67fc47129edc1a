// The error log is written at a predictable name in the temporary folder: whatever another user
// planted there must neither receive the log nor redirect it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "common/LogFile.h"
#include "common/frmKRGestErrores.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

using testsupport::readFile;

// Something put at a file's name (`at`), leading to `to` where it can.
struct Planted {
    const char* what;
    std::function<void(const fs::path& at, const fs::path& to)> plant;
};
// What another user, or a mistake, may leave at a name: links, a second name, a pipe.
const std::vector<Planted>& plantedByOthers() {
    static const std::vector<Planted> planted = {
        {"link to a file", [](const fs::path& at, const fs::path& to) { fs::create_symlink(to, at); }},
        {"link to nothing", [](const fs::path& at, const fs::path& to) { fs::create_symlink(to.string() + ".nuevo", at); }},
        {"second name of a file", [](const fs::path& at, const fs::path& to) { fs::create_hard_link(to, at); }},
        {"pipe", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
    };
    return planted;
}

class LogFile : public testing::Test {
protected:
    testsupport::TempFolder folder;
    fs::path log = folder.path() / "Error24-03-09 15-04-05.log";
    fs::path second = folder.path() / "Error24-03-09 15-04-05 (2).log";
    fs::path victim = folder.path() / "otro.txt";

    void SetUp() override { std::ofstream(victim) << "ajeno"; }
    QString write(const std::string& text = "el log") {
        return GeneralKR::EscribirLog(QString::fromStdString(log.string()), QByteArray::fromStdString(text));
    }
};

// Each thing planted at the log's name is left as it was, and the log goes to the next name.
TEST_F(LogFile, WhatLiesAtTheNameIsLeftAloneAndTheLogGoesToTheNextFreeName) {
    for (const Planted& c : plantedByOthers()) {
        fs::remove(log);
        fs::remove(second);
        c.plant(log, victim);
        const fs::file_type planted = fs::symlink_status(log).type();
        EXPECT_EQ(write().toStdString(), second.string()) << c.what;
        EXPECT_EQ(readFile(second), "el log") << c.what;
        EXPECT_EQ(readFile(victim), "ajeno") << c.what;
        EXPECT_FALSE(fs::exists(victim.string() + ".nuevo")) << c.what;
        EXPECT_EQ(fs::symlink_status(log).type(), planted) << c.what;  // still there, as it was
    }
}

TEST_F(LogFile, TheNextNameSkipsEveryTakenOne) {
    fs::create_symlink(victim, log);
    fs::create_symlink(victim, second);
    std::ofstream(folder.path() / "Error24-03-09 15-04-05 (3).log") << "anterior";
    EXPECT_EQ(write().toStdString(), (folder.path() / "Error24-03-09 15-04-05 (4).log").string());
    EXPECT_EQ(readFile(folder.path() / "Error24-03-09 15-04-05 (3).log"), "anterior");
    EXPECT_EQ(readFile(victim), "ajeno");
}

// The program's own log of the same second is replaced, as before, and stays private.
TEST_F(LogFile, TheProgramsOwnLogIsReplaced) {
    EXPECT_EQ(write("primero que es más largo").toStdString(), log.string());
    EXPECT_EQ(write("segundo").toStdString(), log.string());
    EXPECT_EQ(readFile(log), "segundo");
    EXPECT_EQ(fs::status(log).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    EXPECT_FALSE(fs::exists(second));
}

TEST_F(LogFile, AFileOfAnotherUserIsLeftAlone) {
    if (::geteuid() != 0) GTEST_SKIP() << "only a superuser can give a file to another user";
    std::ofstream(log) << "de otro";
    ASSERT_EQ(::chown(log.c_str(), 65534, 65534), 0);
    EXPECT_EQ(write().toStdString(), second.string());
    EXPECT_EQ(readFile(log), "de otro");
}

// The program's own file in its folder: whatever lies at the name gives way to a new regular
// file of this user, and what it led to is left as it was.
TEST_F(LogFile, TheProgramsOwnFileReplacesWhatLiesAtItsName) {
    std::vector<Planted> cases = {
        {"nothing", [](const fs::path&, const fs::path&) {}},
        {"its own earlier file", [](const fs::path& at, const fs::path&) { std::ofstream(at) << "anterior y larga"; }},
        {"its own read-only file", [](const fs::path& at, const fs::path&) {
             std::ofstream(at) << "anterior";
             fs::permissions(at, fs::perms::owner_read);
         }},
    };
    cases.insert(cases.end(), plantedByOthers().begin(), plantedByOthers().end());
    for (const Planted& c : cases) {
        fs::remove(log);
        c.plant(log, victim);
        {
            QFile propio(QString::fromStdString(log.string()));
            QString causa;
            ASSERT_TRUE(GeneralKR::AbrirFicheroPropio(propio, causa)) << c.what << ": " << causa.toStdString();
            EXPECT_EQ(propio.write("el fichero"), 10) << c.what;
        }
        EXPECT_EQ(fs::symlink_status(log).type(), fs::file_type::regular) << c.what;
        EXPECT_EQ(fs::hard_link_count(log), 1u) << c.what;
        EXPECT_EQ(readFile(log), "el fichero") << c.what;
        EXPECT_EQ(readFile(victim), "ajeno") << c.what;
        EXPECT_FALSE(fs::exists(victim.string() + ".nuevo")) << c.what;
    }
}

TEST_F(LogFile, AFolderAtTheProgramsOwnFileIsRefusedWithItsCause) {
    fs::create_directory(log);
    QFile propio(QString::fromStdString(log.string()));
    QString causa;
    EXPECT_FALSE(GeneralKR::AbrirFicheroPropio(propio, causa));
    EXPECT_FALSE(causa.isEmpty());
    EXPECT_TRUE(fs::is_directory(log));
}

// Through the error report's own function: a link planted at the name it will use.
TEST_F(LogFile, TheErrorReportNeverWritesThroughALink) {
    fs::create_symlink(victim, log);
    const QString written = [&] {
        const testsupport::TmpDirAt tmpdir(folder.path().string());
        return frmKRGestErrores::ErrorADisco("frmKRDeclarante", "frmKRDeclarante.cmdAceptar_Click", "Type mismatch",
                                             QDateTime(QDate(2024, 3, 9), QTime(15, 4, 5)));
    }();
    EXPECT_EQ(written.toStdString(), second.string());
    EXPECT_NE(readFile(second).find("Type mismatch"), std::string::npos);
    EXPECT_EQ(readFile(victim), "ajeno");
    EXPECT_TRUE(fs::is_symlink(log));
}

}  // namespace
