#pragma once

/** The index sort behind every kernel class's vSortIndex: fills idx with 0 to
    n - 1 and orders it by values[idx[k]], ascending or descending. NaN values
    sort after every number in both directions; equal values keep no
    particular order.

    The sort needs no vector instructions, so it is compiled once, in baseline
    code, and each class's kernel calls it: a copy in every kernel file would
    only differ in encoding. Allocates nothing, throws nothing; any thread. */
void TWKSortIndices (const float* values, int* idx, unsigned n, bool ascending) noexcept;
void TWKSortIndices (const double* values, int* idx, unsigned n, bool ascending) noexcept;
