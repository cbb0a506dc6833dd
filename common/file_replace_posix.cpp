// SPDX-License-Identifier: GPL-3.0-or-later
// PlatformFiles on POSIX: mkstemp, write, fchmod/fchown, fsync, rename.

#include "common/file_replace.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common::PlatformFiles {

namespace fs = std::filesystem;

namespace {

FileFailure failureFor(int error) { return failureFromErrno(error); }

// Makes the rename itself durable.
void syncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::optional<FileFailure> inspect(const fs::path& file, FileState& state)
{
    state = FileState{};
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return std::nullopt;  // a new file; the folder is checked on creation
        return failureFor(errno);
    }
    state.exists = true;
    state.isFolder = S_ISDIR(st.st_mode);
    state.readOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    // As the truncating open would decide (root passes unless the bits are all off).
    if (!state.isFolder && ::access(file.c_str(), W_OK) != 0) {
        if (errno == EROFS)
            return FileFailure{FileProblem::ReadOnlyFileSystem, {}};
        state.writable = false;
    }
    return std::nullopt;
}

std::optional<FileFailure> writeTemporary(const fs::path& file, std::string_view content, bool fileExists,
                                          fs::path& temporary)
{
    std::string hidden(".");  // appended: "." + string draws a false -Wrestrict from GCC 12 -O3
    hidden += file.filename().string();
    hidden += ".XXXXXX";
    const std::string pattern = (file.parent_path() / hidden).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return failureFor(errno);
    temporary = fs::path(name.data());

    auto fail = [&](int error) {
        ::close(fd);
        discard(temporary);
        return failureFor(error);
    };
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }

    struct stat st {};
    if (fileExists && ::stat(file.c_str(), &st) == 0) {
        // The owner first: a change of owner may clear set-id bits the mode then restores.
        // Only root may give the file away; anyone else keeps the new file as their own.
        if (::fchown(fd, st.st_uid, st.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
            // keep the defaults
        }
        if (::fchmod(fd, st.st_mode & 07777) != 0)
            return fail(errno);
    } else {
        // Same permissions as a file created the ordinary way (mkstemp gives 0600).
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fd, 0666 & ~mask) != 0)
            return fail(errno);
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        discard(temporary);
        return failureFor(error);
    }
    return std::nullopt;
}

std::optional<FileFailure> replace(const fs::path& temporary, const fs::path& file, bool)
{
    if (::rename(temporary.c_str(), file.c_str()) != 0)
        return failureFor(errno);
    syncFolder(file.parent_path());
    return std::nullopt;
}

void discard(const fs::path& temporary) noexcept { ::unlink(temporary.c_str()); }

}  // namespace common::PlatformFiles
