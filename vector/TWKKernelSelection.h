#pragma once

#include <memory>

class TWKSIMD;

/** The one kernel object of the process, chosen at load for this processor.
    Empty only when the processor is below SSE4.1: then nothing may call the
    library. Test hooks may replace it while no other thread uses the library. */
extern std::unique_ptr<TWKSIMD> vTWK_simd;

/** The active kernel's alignment unit in bytes. */
unsigned vTWK_alignment();
