// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/file_replace.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace common {

namespace fs = std::filesystem;

namespace {

// The file a path names once symbolic links are followed; a link whose target
// does not exist yet leads to the place the file will be created.
std::optional<FileFailure> followLinks(fs::path& path)
{
    // Enough for any sane chain; more is a loop.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(path, ec);
        if (ec || !fs::is_symlink(status))
            return std::nullopt;  // missing or not a link: inspect() tells the rest
        const fs::path next = fs::read_symlink(path, ec);
        if (ec)
            return FileFailure{FileProblem::Other, ec.message()};
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return FileFailure{FileProblem::LinkLoop, {}};
}

}  // namespace

std::optional<FileFailure> replaceFileContent(const fs::path& file, std::string_view content)
{
    fs::path target = file;
    if (auto failure = followLinks(target))
        return failure;

    PlatformFiles::FileState state;
    if (auto failure = PlatformFiles::inspect(target, state))
        return failure;
    if (state.isFolder)
        return FileFailure{FileProblem::IsFolder, {}};
    // Checked before anything is written: a rename would replace a read-only
    // file without a word, unlike opening it for writing.
    if (state.readOnly)
        return FileFailure{FileProblem::ReadOnlyFile, {}};
    if (!state.writable)
        return FileFailure{FileProblem::NoPermission, {}};

    fs::path temporary;
    if (auto failure = PlatformFiles::writeTemporary(target, content, state.exists, temporary))
        return failure;
    if (auto failure = PlatformFiles::replace(temporary, target, state.exists)) {
        PlatformFiles::discard(temporary);
        return failure;
    }
    return std::nullopt;
}

FileFailure failureFromErrno(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return {FileProblem::NoPermission, {}};
    case ENOSPC: return {FileProblem::DiskFull, {}};
#ifdef EDQUOT
    case EDQUOT: return {FileProblem::QuotaFull, {}};
#endif
    case EROFS: return {FileProblem::ReadOnlyFileSystem, {}};
    case EISDIR: return {FileProblem::IsFolder, {}};
    case ENOENT:
    case ENOTDIR: return {FileProblem::NoFolder, {}};
    case EFBIG: return {FileProblem::TooLarge, {}};
    case ENAMETOOLONG: return {FileProblem::NameTooLong, {}};
#ifdef ELOOP
    case ELOOP: return {FileProblem::LinkLoop, {}};
#endif
#ifdef ETXTBSY
    case ETXTBSY:
#endif
    case EBUSY: return {FileProblem::InUse, {}};
    default: return {FileProblem::Other, std::strerror(error)};
    }
}

std::string problemText(FileProblem problem)
{
    switch (problem) {
    case FileProblem::ReadOnlyFile: return "文件是只读的";
    case FileProblem::NoPermission: return "没有写入权限";
    case FileProblem::DiskFull: return "磁盘空间不足";
    case FileProblem::QuotaFull: return "磁盘配额已满";
    case FileProblem::ReadOnlyFileSystem: return "文件系统只读";
    case FileProblem::IsFolder: return "同名的文件夹已存在";
    case FileProblem::NoFolder: return "文件夹不存在";
    case FileProblem::TooLarge: return "文件超过系统允许的大小";
    case FileProblem::NameTooLong: return "路径太长";
    case FileProblem::InUse: return "文件正被其他程序使用";
    case FileProblem::LinkLoop: return "符号链接循环";
    case FileProblem::Other: break;
    }
    return "系统报告了写入错误";
}

fs::path pathFromUtf8(std::string_view text)
{
    std::u8string utf8(text.size(), u8'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        utf8[i] = static_cast<char8_t>(text[i]);
    return fs::path(utf8);
}

std::string utf8FromPath(const fs::path& path)
{
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

}  // namespace common
