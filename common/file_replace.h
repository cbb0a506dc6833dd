// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing a file's whole content in one step, so that the file holds either
// the old or the new content after any failure or crash. No Qt here.
//
// The new content goes to a temporary file beside the file, is flushed to
// disk, and then takes the file's place in one rename. What standard C++
// cannot do (the temporary file, the flush, the permissions, the rename) sits
// behind PlatformFiles below, with one implementation for POSIX and one for
// Windows.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// Why a file could not be replaced.
enum class FileProblem {
    ReadOnlyFile,  // the file has no write permission at all (read-only attribute)
    NoPermission,  // the file or its folder may not be written by this user
    DiskFull,
    QuotaFull,
    ReadOnlyFileSystem,
    IsFolder,  // a folder has the file's name
    NoFolder,  // the folder does not exist
    TooLarge,  // a file-size limit was reached
    NameTooLong,
    InUse,     // another program holds the file open (Windows)
    LinkLoop,  // symbolic links that lead in a circle
    Other,
};

struct FileFailure {
    FileProblem problem = FileProblem::Other;
    std::string detail;  // the system's own text (often English); set for Other only, never shown
};

// The problem an errno value stands for (detail set for Other).
FileFailure failureFromErrno(int error);

// The reason in a few Chinese words, UTF-8 ("磁盘空间不足"); Other gives a
// general reason, never the system's own (English) text.
std::string problemText(FileProblem problem);

// Replaces the content of `file` with `content`; creates the file when it does
// not exist. A symbolic link is followed to the file it names, and that file
// is replaced (where std::filesystem reads links; MinGW's does not, so on
// Windows a link is replaced by a file). An existing file keeps its permissions (POSIX mode and owner
// where allowed; Windows attributes and security). A file without any write
// permission is refused whoever runs the program, root or administrator
// included, and so is a file this user could not open for writing. On every
// failure the file is left exactly as it was and no temporary file remains.
std::optional<FileFailure> replaceFileContent(const std::filesystem::path& file, std::string_view content);

// The platform's part of replaceFileContent. Each function returns nullopt on
// success. file_replace_posix.cpp and file_replace_windows.cpp implement it.
namespace PlatformFiles {

struct FileState {
    bool exists = false;
    bool isFolder = false;
    bool readOnly = false;  // no write permission bit / read-only attribute
    bool writable = true;   // this user could open it for writing
};

// What is at `file` (links are not followed: the caller resolved them).
std::optional<FileFailure> inspect(const std::filesystem::path& file, FileState& state);

// Creates a file with a new unique name in the folder of `file`, writes
// `content`, gives it the permissions of `file` when `file` exists (else those
// of a newly created file) and flushes it to disk. `temporary` receives its name.
std::optional<FileFailure> writeTemporary(const std::filesystem::path& file, std::string_view content, bool fileExists,
                                          std::filesystem::path& temporary);

// Puts `temporary` in the place of `file` in one step and makes that durable.
std::optional<FileFailure> replace(const std::filesystem::path& temporary, const std::filesystem::path& file,
                                   bool fileExists);

// Removes a temporary file left by a failed step; errors are ignored.
void discard(const std::filesystem::path& temporary) noexcept;

}  // namespace PlatformFiles

// std::filesystem::path from UTF-8 text and back, the same on every platform
// (a narrow path on Windows would otherwise use the ANSI code page).
std::filesystem::path pathFromUtf8(std::string_view text);
std::string utf8FromPath(const std::filesystem::path& path);

}  // namespace common
