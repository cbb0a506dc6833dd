// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A full disk for the duration of a scope: the file-size limit drops to 0 and
// SIGXFSZ is ignored, so every write that would grow a file fails with EFBIG
// (root included), as on a disk without space. POSIX only: elsewhere active()
// is false and a test skips.
//
//   {
//       FullDisk full;
//       ... click "文件输出" ...
//   }  // the limit is back

#include <csignal>

#ifndef _WIN32
#include <sys/resource.h>

class FullDisk final
{
public:
    FullDisk()
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit none = saved_;
        none.rlim_cur = 0;
        active_ = ::setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, handler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool active() const { return active_; }

private:
    struct rlimit saved_ {};
    void (*handler_)(int) = SIG_DFL;
    bool active_ = false;
};
#else
class FullDisk final
{
public:
    bool active() const { return false; }
};
#endif
