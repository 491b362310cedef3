#pragma once

#include <cstdio>
#include <cstdlib>

namespace rz::fuzz {

// Stops the run with what failed, so libFuzzer keeps the input and the replay test fails.
inline void check(bool condition, const char *target, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "%s fuzz: %s\n", target, what);
        std::abort();
    }
}

} // namespace rz::fuzz
