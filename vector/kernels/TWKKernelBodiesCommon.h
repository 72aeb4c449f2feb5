// What every shared kernel body needs beyond its class's lanes header: the
// choice between the aligned and the unaligned load and store, made at
// compile time for each copy of a block loop. See
// TWKKernelBodiesArithmetic.h for how the bodies are shared.
#pragma once

#ifndef TWK_KERNEL_LANES_INCLUDED
#error "include the kernel class's lanes header (TWKSSE41Lanes.h, TWKAVXLanes.h) before the shared kernel bodies"
#endif

namespace
{
/** A whole vector at p, through the aligned or the unaligned instruction: each
    kernel runs one copy of its block loop per alignment. */
template <bool aligned, typename T>
typename Lanes<T>::Vector load (const T* p)
{
    if constexpr (aligned)
        return Lanes<T>::loadAligned (p);
    else
        return Lanes<T>::loadUnaligned (p);
}

template <bool aligned, typename T>
void store (T* p, typename Lanes<T>::Vector v)
{
    if constexpr (aligned)
        Lanes<T>::storeAligned (p, v);
    else
        Lanes<T>::storeUnaligned (p, v);
}
} // namespace
