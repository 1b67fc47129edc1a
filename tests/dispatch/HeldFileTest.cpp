// Files held by their writer: created anew, never over a name in use, and removed by a clean-up
// only when nobody holds them and they are regular files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "dispatch/HeldFile.h"
#include "support/Fixtures.h"

namespace {

using testsupport::namesIn;

TEST(HeldFile, IsCreatedEmptyAndNeverOverANameInUse) {
    const testsupport::TempFolder folder;
    const std::string path = folder.file("a.tmp1"), link = folder.file("a.tmp2");
    const int fd = dispatch::createHeld(path);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    EXPECT_TRUE(dispatch::stillAt(fd, path));
    errno = 0;
    EXPECT_EQ(dispatch::createHeld(path), -1);
    EXPECT_EQ(errno, EEXIST);
    // A link is never followed, not even to a free name.
    std::filesystem::create_symlink("libre", link);
    errno = 0;
    EXPECT_EQ(dispatch::createHeld(link), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_FALSE(std::filesystem::exists(folder.file("libre")));
    std::filesystem::rename(path, folder.file("otro"));
    EXPECT_FALSE(dispatch::stillAt(fd, path));
    close(fd);
}

TEST(HeldFile, AHeldFileStaysAndGoesWithItsCompanionOnceLetGo) {
    const testsupport::TempFolder folder;
    const std::string path = folder.file("a.tmp1"), journal = path + "-journal";
    const int fd = dispatch::createHeld(path);
    ASSERT_GE(fd, 0);
    std::ofstream(journal) << "x";
    EXPECT_FALSE(dispatch::removeIfAbandoned(path, journal));
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"a.tmp1", "a.tmp1-journal"}));
    close(fd);
    EXPECT_TRUE(dispatch::removeIfAbandoned(path, journal));
    EXPECT_TRUE(namesIn(folder.path()).empty());
}

TEST(HeldFile, WhatIsNoRegularFileIsNeverRemoved) {
    const testsupport::TempFolder folder;
    std::ofstream(folder.file("destino")) << "x";
    std::filesystem::create_symlink("destino", folder.file("enlace"));
    std::filesystem::create_directories(folder.file("carpeta"));
    ASSERT_EQ(mkfifo(folder.file("tuberia").c_str(), 0600), 0);
    for (const char* name : {"enlace", "carpeta", "tuberia", "no-existe"})
        EXPECT_FALSE(dispatch::removeIfAbandoned(folder.file(name))) << name;
    // A companion that is a link stays while its file goes.
    std::ofstream(folder.file("a.tmp1")) << "x";
    EXPECT_TRUE(dispatch::removeIfAbandoned(folder.file("a.tmp1"), folder.file("enlace")));
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"carpeta", "destino", "enlace", "tuberia"}));
}

}  // namespace
