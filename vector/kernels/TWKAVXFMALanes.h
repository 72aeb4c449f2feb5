// The lane vocabulary of TWKAVXFMA's float kernels: TWKAVX's eight-float
// lanes (TWKAVXLanes.h) with the fused multiply-adds that the class puts
// where TWKAVX rounds a product before adding it, so that TWKAVX's kernel
// bodies give TWKAVXFMA's results. Private to the TWKAVXFMA float kernel
// files (TWKAVXFMA.cpp and the TWKAVXFMA*.cpp files beside it, except the
// shared double files, which have TWKAVXFMADoubleLanes.h).
#pragma once

#if ! defined(__AVX__) || ! defined(__FMA__) || defined(__AVX2__) || defined(__AVX512F__)
#error "TWKAVXFMALanes.h belongs to the TWKAVXFMA kernel files, which are compiled with -mavx -mfma and nothing wider"
#endif

#define TWK_AVX_LANES_FUSE_LISTED_PRODUCTS 1
#include "vector/kernels/TWKAVXLanes.h"
