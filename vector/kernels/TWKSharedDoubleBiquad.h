#pragma once

/** The double biquad cascade of TWKAVX2FMA and TWKAVXFMA, compiled with AVX
    and FMA3 only, in TWKAVXFMADoubleFilters.cpp with the other double kernels
    the two classes share.

    It is the one shared double kernel that TWKAVX2FMA reaches by a call into
    another object rather than by defining its member there: vBiquadProcess
    for double is the first member the class declares, the key function that
    decides which object holds the class's virtual table and type
    information, and those belong in the class's own objects. */
void TWKAVXFMADoubleBiquad (double* x, unsigned n, const double* coef, double* state, unsigned stages);
