// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The band Cholesky factorisation and solution (dpbtrf + dpbtrs) of two
// LAPACK builds, to compare the band solvers with: the reference LAPACK over
// the reference BLAS, and Debian's serial OpenBLAS. Debian's alternatives
// decide which library "liblapack.so.3" is, and both export the same names,
// so each is opened by its own path with its own symbols first.

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace bandbench {

using Dpbtrf = void(const char*, const int*, const int*, double*, const int*, int*, std::size_t);
using Dpbtrs = void(const char*, const int*, const int*, const int*, const double*, const int*, double*, const int*,
                    int*, std::size_t);

struct BandCholesky {
    const char* name = "";
    Dpbtrf* pbtrf = nullptr;
    Dpbtrs* pbtrs = nullptr;
    bool loaded() const { return pbtrf && pbtrs; }
};

inline BandCholesky open(const char* name, const char* path, const char* dependency)
{
    BandCholesky lib;
    lib.name = name;
    // The reference LAPACK needs libblas.so.3: opened first, the reference
    // BLAS is the one it binds to, whatever the alternatives point at.
    if (dependency && *dependency && !dlopen(dependency, RTLD_NOW | RTLD_LOCAL))
        std::fprintf(stderr, "%s: %s\n", name, dlerror());
    void* handle = path && *path ? dlopen(path, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND) : nullptr;
    if (!handle) {
        std::fprintf(stderr, "%s: not available (%s)\n", name, path && *path ? dlerror() : "not found");
        return lib;
    }
    lib.pbtrf = reinterpret_cast<Dpbtrf*>(dlsym(handle, "dpbtrf_"));
    lib.pbtrs = reinterpret_cast<Dpbtrs*>(dlsym(handle, "dpbtrs_"));
    return lib;
}

inline const BandCholesky& referenceLapack()
{
    static const BandCholesky lib = open("reference LAPACK", REFERENCE_LAPACK_PATH, REFERENCE_BLAS_PATH);
    return lib;
}

inline const BandCholesky& openBlas()
{
    static const BandCholesky lib = open("OpenBLAS (serial)", OPENBLAS_SERIAL_PATH, nullptr);
    return lib;
}

// CPU time of this thread: other work on the machine does not count.
inline double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

// Upper half-band rows (row i: K[i][i..i+b-1]) in LAPACK's column-major band
// storage with ldab = b.
inline std::vector<double> lapackBand(const double* K, std::size_t n, std::size_t b)
{
    std::vector<double> ab(n * b, 0.0);
    const std::size_t kd = b - 1;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t d = 0; d < b && i + d < n; ++d) {
            const std::size_t j = i + d;
            ab[j * b + (kd + i - j)] = K[i * b + d];
        }
    return ab;
}

// dpbtrf + dpbtrs of one library on a fresh copy of one system; the copy
// is not timed.
struct CholeskyRunner {
    const BandCholesky& lib;
    std::vector<double> ab0, ab, rhs0, rhs;
    std::size_t n, b;

    CholeskyRunner(const BandCholesky& l, const double* K, const double* F, std::size_t n_, std::size_t b_)
        : lib(l), ab0(lapackBand(K, n_, b_)), ab(ab0.size()), rhs0(F, F + n_), rhs(n_), n(n_), b(b_)
    {}
    void restore()
    {
        std::memcpy(ab.data(), ab0.data(), ab0.size() * sizeof(double));
        std::memcpy(rhs.data(), rhs0.data(), rhs0.size() * sizeof(double));
    }
    void solve()
    {
        const int nn = static_cast<int>(n), kd = static_cast<int>(b - 1), ldab = static_cast<int>(b), nrhs = 1;
        int info = 0;
        lib.pbtrf("U", &nn, &kd, ab.data(), &ldab, &info, 1);
        if (info != 0)
            std::abort();
        lib.pbtrs("U", &nn, &kd, &nrhs, ab.data(), &ldab, rhs.data(), &nn, &info, 1);
    }
};

// Median thread CPU time of `repeats` runs of each of several solvers, taken
// in turn so that a disturbance hits all of them alike. Each solver is a
// pair of callables: restore (not timed) and solve (timed).
template <typename Restore, typename Solve> struct Timed {
    Restore restore;
    Solve solve;
    std::vector<double> seconds;
};

template <typename... T> void timeInTurn(int repeats, T&... solvers)
{
    for (int k = 0; k < repeats; ++k) {
        auto once = [](auto& s) {
            s.restore();
            const double t0 = threadSeconds();
            s.solve();
            s.seconds.push_back(threadSeconds() - t0);
        };
        (once(solvers), ...);
    }
}

// A benchmark loop that times only `solve`, with `restore` outside the clock.
template <typename Restore, typename Solve> void timeLoop(benchmark::State& state, Restore&& restore, Solve&& solve)
{
    for (auto _ : state) {
        state.PauseTiming();
        restore();
        state.ResumeTiming();
        solve();
        benchmark::ClobberMemory();
    }
}

}  // namespace bandbench
