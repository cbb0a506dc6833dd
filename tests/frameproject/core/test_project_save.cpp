// SPDX-License-Identifier: GPL-3.0-or-later
// Saving over an existing project file: read-only files, links, permissions.

#include "frameproject/model/project.h"
#include "frameproject/model/project_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using namespace frameproject;

namespace {

// Tests that save over an existing project file. SaveOver parses this one-element, two-node
// project, sets X(2) to 5 as the change the save must write, and names the project p, so each save
// targets p.txt in a per-test temp folder. One test makes p.txt read-only and expects a refusal
// that leaves the file untouched. The other makes p.txt a symbolic link and expects the save to
// write through it.
const std::string kOldFile = "1 2 1 0 0\r\n 0 3\r\n 0 0\r\n1 1 1 1\r\n1 2 1 1\r\n";

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class SaveOver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The random seed and the test name keep each test's folder separate.
        folder = fs::temp_directory_path()
                 / ("frameproject_save_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_TRUE(ParseProject(model, kOldFile).complete);
        model.X(2) = 5;                        // the change the save carries
        model.ProjectName = std::string("p");  // a char* here trips a false -Wrestrict of GCC 12 at -O3
    }
    void TearDown() override
    {
        std::error_code ec;
        // The owner write bit is given back first, so a read-only p.txt left by a test does not
        // block cleanup, and error codes keep TearDown from throwing.
        fs::permissions(folder / "p.txt", fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove_all(folder, ec);
    }
    fs::path folder;
    ProjectModel model;
};

}  // namespace

TEST_F(SaveOver, ReadOnlyProjectFileIsRefusedWithPathAndReason)
{
    // No write bit at all: refused for every user, root included, as opening
    // the file for writing would be for an ordinary user.
    writeFile(folder / "p.txt", kOldFile);
    fs::permissions(folder / "p.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto error = SaveProject(model, folder);
    ASSERT_TRUE(error);
    // The message has to contain the full path and the expected wording for a read-only file and
    // an unchanged file.
    EXPECT_NE(error->message.find((folder / "p.txt").string()), std::string::npos) << error->message;
    EXPECT_NE(error->message.find("只读"), std::string::npos) << error->message;
    EXPECT_NE(error->message.find("原有文件未改动"), std::string::npos) << error->message;
    EXPECT_EQ(readFile(folder / "p.txt"), kOldFile);
    // The save leaves the permissions as they were and does not add the write bit.
    EXPECT_EQ(fs::status(folder / "p.txt").permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(SaveOver, LinkedProjectIsUpdatedAndKeepsItsPermissions)
{
    const fs::path shared = folder / "shared";
    fs::create_directory(shared);
    writeFile(shared / "frame.txt", kOldFile);
    // These unusual permissions on the target make it visible whether the save replaced the file
    // with a new one.
    fs::permissions(shared / "frame.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::error_code ec;
    fs::create_symlink(shared / "frame.txt", folder / "p.txt", ec);
    // The test is skipped, not failed, where the system refuses to create symbolic links.
    if (ec)
        GTEST_SKIP() << "symbolic links cannot be made here: " << ec.message();

    ASSERT_FALSE(SaveProject(model, folder));
    // p.txt is still a link, and the new text is found in the target.
    EXPECT_TRUE(fs::is_symlink(folder / "p.txt"));
    const std::string saved = readFile(shared / "frame.txt");
    // The second line reads 0 5, which is the X(2) change made in SetUp.
    EXPECT_EQ(saved.substr(0, 17), "1 2 1 0 0\r\n 0 5\r\n");
#ifndef _WIN32
    EXPECT_EQ(fs::status(shared / "frame.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif

    ProjectModel back;
    back.ProjectName = "p";
    ASSERT_TRUE(LoadProject(back, folder).complete);
    // LoadProject follows the link and reads the saved value.
    EXPECT_EQ(back.X(2), 5);
}
