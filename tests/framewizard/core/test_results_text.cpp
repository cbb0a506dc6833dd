// SPDX-License-Identifier: GPL-3.0-or-later
#include "framewizard/engine/results_text.h"

#include "../../support/full_disk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace framewizard::engine;
namespace fs = std::filesystem;

// The headings are compared character for character, including the spacing between the columns.
TEST(ResultsText, HeadingsExactly)
{
    EXPECT_EQ(list1Heading(),
              " node      R(角位移)                        U(水平线位移)                            V(竖向线位移)");
    EXPECT_EQ(list2Heading(),
              " K杆号      XP(截面位置)             N(轴力)                M(弯矩)                    Q(翦力)");
}

TEST(ResultsText, NodeAndSectionLinesUseBlankSignedNumbers)
{
    // Positive numbers get a blank where a minus would stand, and a leading zero before the point
    // is dropped, so 0.5 prints as .5 and -0.25 as -.25.
    EXPECT_EQ(nodeLine(3, 0.5, -0.25, 12.25), "  3       .5            -.25                     12.25");
    EXPECT_EQ(sectionLine(2, 3, -9.5, 25, 0), "   2        3                  -9.5          25             0");
    // A fractional member number such as 2.4 is printed as it is, and a value as small as 1e-20
    // switches to exponent form.
    EXPECT_EQ(sectionLine(2.4, 0.75, 1e-20, -1, 100),
              "   2.4        .75                   1E-20         -1             100");
}

TEST(ResultsText, FileRecordsWithEmptyRecordsPastTheEnd)
{
    const std::vector<std::string> list1 = {list1Heading(), "a", "b"};
    const std::vector<std::string> list2 = {list2Heading(), "s1"};
    // Each list drops its heading, and each remaining line is quoted and ended with CR LF. Tracing
    // it: a and b, then one empty record, then s1, then two empty records.
    EXPECT_EQ(resultsFileText(list1, list2), "\"a\"\r\n\"b\"\r\n\"\"\r\n\"s1\"\r\n\"\"\r\n\"\"\r\n");
}

TEST(ResultsText, NoSectionsGivesTwoEmptyRecordsAndOneFreeNodeOneLine)
{
    const std::vector<std::string> list1 = {list1Heading(), "  2       0             0                     0"};
    const std::vector<std::string> list2 = {list2Heading()};
    // With no sections, the second list adds only its two empty records after the first list's
    // line and its one empty record.
    EXPECT_EQ(resultsFileText(list1, list2),
              "\"  2       0             0                     0\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n");
}

TEST(ResultsText, FilePath)
{
#ifdef _WIN32
    // On Windows the home argument plays no part and the path is fixed. Elsewhere WTG1/STATES.text
    // is placed under the given home.
    EXPECT_EQ(resultsFilePath("C:\\Users\\x"), "D:\\WTG1\\STATES.text");
#else
    EXPECT_EQ(resultsFilePath("/home/user"), "/home/user/WTG1/STATES.text");
#endif
}

namespace {

struct TempDir {
    fs::path path;
    TempDir()
    {
        // The random seed and the current test's name go into the folder name, so each test gets
        // its own folder. remove_all clears anything an earlier run with the same seed left there.
        path = fs::temp_directory_path()
               / ("framewizard_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_"
                  + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    // The destructor also runs when an ASSERT leaves the test body early, so the folder is removed
    // either way.
    ~TempDir() { fs::remove_all(path); }
};

std::string readAll(const fs::path& p)
{
    // Binary mode keeps CR LF as written, so the content is compared byte for byte.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(ResultsFile, CreatesTheFolderAndRewritesTheSameContent)
{
    TempDir home;
    const std::string path = (home.path / "WTG1" / "STATES.text").string();
    const std::string content = resultsFileText({list1Heading(), "x"}, {list2Heading()});
    // An empty optional means success, and the missing WTG1 folder must be created. The longer
    // first content checks that the later, shorter write does not leave its tail behind.
    ASSERT_FALSE(writeResultsFile(path, "an older and much longer content\r\n"));
    ASSERT_FALSE(writeResultsFile(path, content));
    EXPECT_EQ(readAll(path), content);
    // Writing identical content a second time must also succeed and leave the file unchanged.
    ASSERT_FALSE(writeResultsFile(path, content));
    EXPECT_EQ(readAll(path), content);
}

TEST(ResultsFile, FailureNamesThePath)
{
    TempDir home;
    // A plain file where the folder should be.
    std::ofstream(home.path / "WTG1") << "not a folder";
    const std::string path = (home.path / "WTG1" / "STATES.text").string();
    // The folder cannot be created because a file holds its name. The error carries the path both
    // as a field and inside the message.
    const auto error = writeResultsFile(path, "x");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->path, path);
    EXPECT_NE(error->message.find(path), std::string::npos);
    EXPECT_NE(error->message.find("无法"), std::string::npos);

    // The path names a folder.
    fs::create_directories(home.path / "dir" / "STATES.text");
    const auto folderError = writeResultsFile((home.path / "dir" / "STATES.text").string(), "x");
    ASSERT_TRUE(folderError);
}

TEST(ResultsFile, AFullDiskLeavesTheOldFileAsItWas)
{
    TempDir home;
    const fs::path folder = home.path / "WTG1";
    const std::string path = (folder / "STATES.text").string();
    const std::string old = "\"  3       .5\"\r\n\"\"\r\n";
    ASSERT_FALSE(writeResultsFile(path, old));
    std::optional<FileWriteError> error;
    {
        // The write must run while full is in scope; without a file-size limit here the test is
        // skipped. The error is kept outside the block so the checks below run after the limit is
        // gone.
        FullDisk full;
        if (!full.active())
            GTEST_SKIP() << "no file-size limit to fill the disk with here";
        error = writeResultsFile(path, resultsFileText({list1Heading(), "x", "y"}, {list2Heading(), "s"}));
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->failure.problem, common::FileProblem::TooLarge);
    EXPECT_TRUE(error->oldFileKept);
    EXPECT_NE(error->message.find(path), std::string::npos) << error->message;
    EXPECT_NE(error->message.find("原有文件未改动"), std::string::npos) << error->message;
    EXPECT_EQ(readAll(path), old);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}
