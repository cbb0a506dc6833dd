// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A replaceable service (dialogs, printer, browser ...) swapped for a stand-in
// while a test runs, and the previous one put back when the scope ends.

namespace platform {

// Replace(stand-in) installs the stand-in and returns the service it replaces.
template <class Service, Service* (*Replace)(Service*)> class ScopedReplacement final
{
public:
    explicit ScopedReplacement(Service& replacement) : previous_(Replace(&replacement)) {}
    ~ScopedReplacement() { Replace(previous_); }
    ScopedReplacement(const ScopedReplacement&) = delete;
    ScopedReplacement& operator=(const ScopedReplacement&) = delete;

private:
    Service* previous_;
};

}  // namespace platform
