#pragma once

#include "product/ParameterArray.h"
#include "product/ParameterDescriptor.h"

/** The product's parameters, record i for parameter index i. Built once by
    static initialisation before any reader runs and never written afterwards;
    any thread reads it without locking. at() and [] throw std::out_of_range
    ("array::at") above index 32. Its construction allocates, and its order
    against other files' static initialisers is not fixed: read it from
    functions, never from another static initialiser. */
extern const ParameterArray<ParameterDescriptor> kParameterDescriptors;
