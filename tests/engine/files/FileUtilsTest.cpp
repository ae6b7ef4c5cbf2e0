/*
 * Checks how a relative file name is resolved against the writable folder and the search paths,
 * and how the file found is read. Each test lays out its files in a temporary folder, registers
 * paths inside it and then looks names up.
 */
#include "engine/files/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    // Creates the parent folders first, since an output stream does not make them and would write
    // nothing.
    void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
    }

    TempDir dir;
    FileUtils files;
};

TEST_F(FileUtilsTest, LooksInTheWritableFolderThenEachAssetFolderInOrder) {
    write(dir.path() + "mods/Levels/1.xml", "mod");
    write(dir.path() + "assets/Levels/1.xml", "original");
    write(dir.path() + "assets/Levels/2.xml", "two");
    write(dir.path() + "save/white_red_potion.png", "derived");
    files.addSearchPath(dir.path() + "mods");
    files.addSearchPath(dir.path() + "assets/");
    // Given without a closing slash, as mods is, while assets has one; both forms must work.
    files.setWritablePath(dir.path() + "save");

    EXPECT_EQ(files.getWritablePath(), dir.path() + "save/");
    EXPECT_EQ(files.readFile("Levels/1.xml"), "mod");
    EXPECT_EQ(files.fullPathForFilename("Levels/2.xml"), dir.path() + "assets/Levels/2.xml");
    EXPECT_EQ(files.readFile("white_red_potion.png"), "derived");
    EXPECT_EQ(files.readFile(dir.path() + "assets/Levels/2.xml"), "two")
        << "absolute paths stand as they are";
}

TEST_F(FileUtilsTest, MissingFilesAndFoldersAreNotFound) {
    write(dir.path() + "assets/Levels/1.xml", "x");
    files.addSearchPath(dir.path() + "assets");
    EXPECT_FALSE(files.isFileExist("Levels/99.xml"));
    // This folder does exist, but only files count.
    EXPECT_FALSE(files.isFileExist("Levels"));
    EXPECT_FALSE(files.isFileExist(""));
    EXPECT_EQ(files.readFile("Levels/99.xml"), std::nullopt);
}

TEST_F(FileUtilsTest, ReadsBinaryFilesWhole) {
    // The length is passed because the zero bytes would otherwise end the string early.
    const std::string bytes("\x89PNG\r\n\x1a\n\0\0tail", 14);
    write(dir.path() + "a.png", bytes);
    files.addSearchPath(dir.path());
    EXPECT_EQ(files.readFile("a.png"), bytes);
}

}  // namespace
