// SPDX-License-Identifier: GPL-3.0-or-later
// PlatformFiles on Windows: CreateFileW, WriteFile, FlushFileBuffers, then
// ReplaceFileW over an existing file (it keeps the file's attributes and
// security) or MoveFileExW with write-through for a new one.

#include "common/file_replace.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>
#include <string>

namespace common::PlatformFiles {

namespace fs = std::filesystem;

namespace {

// Turns a Windows error code into UTF-8 text for FileFailure::detail. FormatMessageW allocates the
// wide buffer itself, so it is copied and then released with LocalFree. When the system has no
// text, the result is "Windows error " followed by the code.
std::string systemText(DWORD error)
{
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length != 0 && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer)
        LocalFree(buffer);
    // System messages end in a line break and sometimes a space; they are stripped so the detail
    // is a single line.
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    if (text.empty())
        return "Windows error " + std::to_string(error);
    // The wide text is turned into UTF-8 through fs::path, the same way path names are, so the
    // ANSI code page plays no part.
    return utf8FromPath(fs::path(text));
}

// Maps the Windows codes that have a FileProblem. Any other code, ERROR_FILE_NOT_FOUND included,
// becomes Other with the system's text.
FileFailure failureFor(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED: return {FileProblem::NoPermission, {}};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return {FileProblem::DiskFull, {}};
    case ERROR_WRITE_PROTECT: return {FileProblem::ReadOnlyFileSystem, {}};
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return {FileProblem::NoFolder, {}};
    case ERROR_FILENAME_EXCED_RANGE: return {FileProblem::NameTooLong, {}};
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: return {FileProblem::InUse, {}};
    case ERROR_FILE_TOO_LARGE: return {FileProblem::TooLarge, {}};
    default: return {FileProblem::Other, systemText(error)};
    }
}

// A name no other save uses at the same moment.
std::wstring uniqueSuffix()
{
    // The static atomic counter gives two calls in one process different inputs. The tick count
    // and the process id separate different times and processes. The sum is reduced modulo
    // 1000000007, so the suffix has at most ten digits. A clash is still possible; CREATE_NEW in
    // writeTemporary catches it.
    static std::atomic<unsigned> counter{0};
    const unsigned long long mixed =
        GetTickCount64() * 1000003ULL + GetCurrentProcessId() * 7919ULL + counter.fetch_add(1) * 104729ULL;
    return std::to_wstring(mixed % 1000000007ULL);
}

}  // namespace

std::optional<FileFailure> inspect(const fs::path& file, FileState& state)
{
    state = FileState{};
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // A missing file is a new one, and the state keeps its defaults (exists false, writable
        // true). A missing folder reaches failureFor as ERROR_PATH_NOT_FOUND and becomes NoFolder.
        if (error == ERROR_FILE_NOT_FOUND)
            return std::nullopt;
        return failureFor(error);
    }
    state.exists = true;
    state.isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    state.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    // Folders and read-only files skip the probe, because replaceFileContent refuses them before
    // it reads writable.
    if (!state.isFolder && !state.readOnly) {
        // Opening for writing (without truncating) tells whether this user may.
        const HANDLE probe =
            CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            // Only a denied access counts as unwritable. Other errors fail at once; for example, a
            // sharing violation from another program becomes InUse.
            if (error == ERROR_ACCESS_DENIED)
                state.writable = false;
            else
                return failureFor(error);
        } else {
            CloseHandle(probe);
        }
    }
    return std::nullopt;
}

std::optional<FileFailure> writeTemporary(const fs::path& file, std::string_view content, bool fileExists,
                                          fs::path& temporary)
{
    HANDLE handle = INVALID_HANDLE_VALUE;
    // CREATE_NEW never opens an existing file. A taken name (ERROR_FILE_EXISTS) is retried with a
    // new suffix, up to 100 times. Any other error ends the loop.
    for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        std::wstring hidden(L".");
        hidden += file.filename().wstring();
        hidden += L".";
        hidden += uniqueSuffix();
        temporary = file.parent_path() / hidden;
        handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return failureFor(GetLastError());
    }
    if (handle == INVALID_HANDLE_VALUE)
        return failureFor(ERROR_FILE_EXISTS);

    // The temporary file was opened with no sharing, so its handle is closed before DeleteFileW
    // removes it.
    auto fail = [&](DWORD error) {
        CloseHandle(handle);
        discard(temporary);
        return failureFor(error);
    };
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        // WriteFile takes a DWORD count, so the content goes in pieces of at most 0x40000000
        // bytes; 3 GiB, for example, takes three calls.
        const DWORD chunk = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!WriteFile(handle, data, chunk, &written, nullptr))
            return fail(GetLastError());
        data += written;
        left -= written;
    }
    if (!FlushFileBuffers(handle))
        return fail(GetLastError());
    // The handle is already closed here, so fail, which would close it again, is not used.
    if (!CloseHandle(handle)) {
        const DWORD error = GetLastError();
        discard(temporary);
        return failureFor(error);
    }
    // Only archive, hidden, system and not-content-indexed are copied. Read-only files never reach
    // this point. A failing SetFileAttributesW is ignored.
    if (fileExists) {
        // ReplaceFileW should carry these over; not every implementation does (Wine).
        const DWORD kept =
            FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        const DWORD attributes = GetFileAttributesW(file.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kept) != 0)
            SetFileAttributesW(temporary.c_str(), attributes & kept);
    }
    return std::nullopt;
}

// A new file goes straight to MoveFileExW. MOVEFILE_WRITE_THROUGH makes it return only once the
// move is flushed, and MOVEFILE_REPLACE_EXISTING overwrites a file that appeared in the meantime.
std::optional<FileFailure> replace(const fs::path& temporary, const fs::path& file, bool fileExists)
{
    if (fileExists) {
        // Keeps the replaced file's attributes, security and creation time.
        if (ReplaceFileW(file.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
            return std::nullopt;
        const DWORD error = GetLastError();
        // The file vanished since it was inspected: fall through to a plain move.
        if (error != ERROR_FILE_NOT_FOUND)
            return failureFor(error);
    }
    if (!MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return failureFor(GetLastError());
    return std::nullopt;
}

// The result of DeleteFileW is not checked.
void discard(const fs::path& temporary) noexcept { DeleteFileW(temporary.c_str()); }

}  // namespace common::PlatformFiles
