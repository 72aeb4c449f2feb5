#include "vDSPPassSet.h"

#include <atomic>

namespace
{
// Constant-initialised: it holds before any static initialiser (the kernel
// selection's among them) sets it.
std::atomic<int> passSet { static_cast<int> (vDSP_PassSet::baseline) };
} // namespace

void vDSP_setPassSet (vDSP_PassSet newPassSet) noexcept
{
    passSet.store (static_cast<int> (newPassSet), std::memory_order_relaxed);
}

vDSP_PassSet vDSP_getPassSet() noexcept
{
    return static_cast<vDSP_PassSet> (passSet.load (std::memory_order_relaxed));
}
