#include "vector/kernels/TWKSIMD.h"

// Defined out of line, in baseline code, so the interface's vtable and
// destructor are emitted once and never inside a wide kernel file.
TWKSIMD::~TWKSIMD() = default;
