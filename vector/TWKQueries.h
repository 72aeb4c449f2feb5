#pragma once

/** Questions about the active kernel class that callers ask before sizing or
    placing buffers. Any thread; nothing allocates. */

/** Floats to process together so that every kernel class sees whole vectors:
    the larger of 16 and the active class's lanes (16 under every class). The
    pointer only selects the element type. */
unsigned vTWK_getNumParallel (const float* p);

/** As for float, with a floor of 8 (8 under every class). */
unsigned vTWK_getNumParallel (const double* p);

/** Whether p is a multiple of the active kernel's alignment unit (null is). */
bool vTWK_isAligned (const void* p);
