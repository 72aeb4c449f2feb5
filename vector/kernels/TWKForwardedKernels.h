#pragma once

#include "vector/TWKKernelClass.h"

/** Whether some slot of the class still runs another class's kernel (the list
    in TWKForwardedKernels.cpp). Such a class is built but not complete: the
    load-time selection passes it over. */
bool vTWK_kernelClassForwardsSlots (TWKKernelClass kernelClass) noexcept;
