#pragma once

// check (condition): a failed expectation of a fuzz target stops the run with
// the line, so libFuzzer keeps the input that caused it.

#include <cstdio>
#include <cstdlib>

#define check(c) fuzzCheckAt (c, __LINE__)

inline void fuzzCheckAt (bool condition, int line)
{
    if (! condition)
    {
        std::fprintf (stderr, "check failed at line %d\n", line);
        std::abort();
    }
}
