// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/file_replace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using common::FileProblem;
using common::replaceFileContent;

namespace {

std::string readFile(const fs::path& path)
{
    // Binary mode returns line endings such as "\r\n" exactly as they are stored.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::size_t entries(const fs::path& folder)
{
    // Only the folder's direct entries are counted, so the tests can see whether any extra file
    // was left beside a target.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

void makeReadOnly(const fs::path& path)
{
    // The write bit is removed for owner, group and others, and the read bits are kept.
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

// Each test works in its own empty folder under the system's temporary directory.
class FileReplacement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The name joins the run's random seed with the test's name, so tests never share a
        // folder; remove_all clears a folder left by an earlier run with the same seed.
        folder = fs::temp_directory_path()
                 / ("file_replace_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        std::error_code ec;
        // Permissions are given back to every entry before removal, because read-only entries made
        // by the tests could otherwise stop remove_all; the error_code overloads keep teardown
        // from throwing.
        for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(folder, ec);
    }
    fs::path folder;
};

}  // namespace

TEST_F(FileReplacement, CreatesThenReplacesWithoutLeavingATemporaryFile)
{
    const fs::path file = folder / "a.txt";
    // A falsy result means success. The first call creates the file, the next two overwrite it,
    // and the last, with empty content, leaves an empty file.
    ASSERT_FALSE(replaceFileContent(file, "first\r\n"));
    EXPECT_EQ(readFile(file), "first\r\n");
    ASSERT_FALSE(replaceFileContent(file, "x"));
    EXPECT_EQ(readFile(file), "x");
    ASSERT_FALSE(replaceFileContent(file, ""));
    EXPECT_EQ(readFile(file), "");
    // The only entry left is the file itself, with no temporary copy beside it.
    EXPECT_EQ(entries(folder), 1u);
}

TEST_F(FileReplacement, RefusalsLeaveEverythingAsItWas)
{
    // A read-only file is refused also for root or an administrator.
    writeFile(folder / "ro.txt", "keep");
    makeReadOnly(folder / "ro.txt");
    fs::create_directory(folder / "dir.txt");
    writeFile(folder / "dir.txt" / "inside", "keep");

    struct Case {
        fs::path file;
        FileProblem problem;
    };
    const Case cases[] = {
        {folder / "ro.txt", FileProblem::ReadOnlyFile},
        {folder / "dir.txt", FileProblem::IsFolder},
        {folder / "missing" / "a.txt", FileProblem::NoFolder},
    };
    for (const Case& c : cases) {
        // Each case must fail with its own FileProblem; the detail is printed to explain a
        // mismatch.
        const auto failure = replaceFileContent(c.file, "new");
        ASSERT_TRUE(failure) << c.file;
        EXPECT_EQ(failure->problem, c.problem) << c.file << " " << failure->detail;
    }
    EXPECT_EQ(readFile(folder / "ro.txt"), "keep");
    EXPECT_EQ(readFile(folder / "dir.txt" / "inside"), "keep");
    // Only ro.txt and dir.txt remain, so no refused call created a file or the missing folder.
    EXPECT_EQ(entries(folder), 2u);
}

TEST_F(FileReplacement, Utf8NamesReachTheFileSystemAsWritten)
{
    // The name goes in through pathFromUtf8 and comes back through utf8FromPath from the directory
    // listing, so any change of encoding on the way shows as a different string.
    const fs::path file = folder / common::pathFromUtf8("框架 1.txt");
    ASSERT_FALSE(replaceFileContent(file, "1"));
    EXPECT_EQ(common::utf8FromPath(fs::directory_iterator(folder)->path().filename()), "框架 1.txt");
#ifdef _WIN32
    // On Windows the stored wide name must hold the same two characters as UTF-16 units.
    EXPECT_EQ(file.filename().wstring(), L"\u6846\u67b6 1.txt");
#endif
}

TEST_F(FileReplacement, WritesThroughSymbolicLinks)
{
    fs::create_directory(folder / "real");
    writeFile(folder / "real" / "p.txt", "old");
    std::error_code ec;
    // Making links can fail where it needs extra rights, so an error on the first link only skips
    // the test.
    fs::create_symlink(fs::path("real") / "p.txt", folder / "link.txt", ec);  // relative to the link's folder
    if (ec)
        GTEST_SKIP() << "symbolic links cannot be made here: " << ec.message();
    fs::create_symlink(folder / "link.txt", folder / "link2.txt");  // a chain
    fs::create_symlink(folder / "real" / "new.txt", folder / "dangling.txt");
    fs::create_symlink(folder / "loop2.txt", folder / "loop1.txt");
    fs::create_symlink(folder / "loop1.txt", folder / "loop2.txt");

    // The write follows link2 to link and then to real/p.txt; both links must stay links rather
    // than become regular files.
    ASSERT_FALSE(replaceFileContent(folder / "link2.txt", "new"));
    EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
    EXPECT_TRUE(fs::is_symlink(folder / "link2.txt"));
    EXPECT_EQ(readFile(folder / "real" / "p.txt"), "new");

    // A link to a file not yet there creates the file it names.
    ASSERT_FALSE(replaceFileContent(folder / "dangling.txt", "made"));
    EXPECT_TRUE(fs::is_symlink(folder / "dangling.txt"));
    EXPECT_EQ(readFile(folder / "real" / "new.txt"), "made");

    // loop1 and loop2 name each other, so resolving never reaches a file and the call reports
    // LinkLoop.
    const auto loop = replaceFileContent(folder / "loop1.txt", "x");
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->problem, FileProblem::LinkLoop);
    // real holds only p.txt and new.txt, so neither the writes nor the loop left a file there.
    EXPECT_EQ(entries(folder / "real"), 2u);
}

#ifndef _WIN32

TEST_F(FileReplacement, KeepsTheModeOfTheFileAndGivesNewFilesTheUmaskDefault)
{
    const fs::path file = folder / "m.txt";
    writeFile(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_FALSE(replaceFileContent(file, "new"));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // The replaced file keeps its owner as well as its mode.
    EXPECT_EQ(st.st_uid, ::getuid());

    // Under umask 027 a new file gets 0666 with the 027 bits cleared, which is 0640; the old mask
    // is restored right after.
    const mode_t mask = ::umask(027);
    ASSERT_FALSE(replaceFileContent(folder / "fresh.txt", "x"));
    ::umask(mask);
    ASSERT_EQ(::stat((folder / "fresh.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(FileReplacement, WriteBitForTheGroupOnlyDecidesAsTheTruncatingOpen)
{
    // Write permission for the group only: the owner's truncating open would
    // fail, except for root, whose open succeeds.
    const fs::path file = folder / "g.txt";
    writeFile(file, "old");
    // Under 0464 the owner may only read, the group may read and write, and others may only read.
    // The owner class is matched first, so the group bit gives the owner no write access even if
    // the owner is in the group.
    ASSERT_EQ(::chmod(file.c_str(), 0464), 0);
    const auto failure = replaceFileContent(file, "new");
    // The effective user decides because permission checks use it.
    if (::geteuid() == 0) {
        EXPECT_FALSE(failure);
        EXPECT_EQ(readFile(file), "new");
    } else {
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->problem, FileProblem::NoPermission);
        // A refused write leaves the old content in place.
        EXPECT_EQ(readFile(file), "old");
    }
}

#else

TEST_F(FileReplacement, KeepsTheAttributesOfTheFile)
{
    const fs::path file = folder / "h.txt";
    writeFile(file, "old");
    // The hidden attribute is set so the test can check that it survives replacement.
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_FALSE(replaceFileContent(file, "new"));
    EXPECT_EQ(readFile(file), "new");
    EXPECT_NE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(entries(folder), 1u);
}

TEST_F(FileReplacement, AFileHeldOpenByAnotherProgramIsLeftAlone)
{
    const fs::path file = folder / "open.txt";
    writeFile(file, "old");
    // Opened without sharing, as an editor holding the file would.
    const HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const auto failure = replaceFileContent(file, "new");
    // The handle is closed before the assertions, so a failed assertion cannot leave the file held
    // and block the folder's removal.
    CloseHandle(held);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->problem, FileProblem::InUse) << failure->detail;
    EXPECT_EQ(readFile(file), "old");
    // The file keeps its old content and no temporary file remains beside it.
    EXPECT_EQ(entries(folder), 1u);
}

#endif
