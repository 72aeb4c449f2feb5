#pragma once

// FFTW's single- and double-precision interfaces under one name, Fftw<T>, for
// this layer's FFTs and for the benchmark that measures them against plain
// FFTW. Not part of the layer's interface: code above it never sees FFTW.

#include <fftw3.h>

#include <cstddef>

template <typename T>
struct Fftw;

template <>
struct Fftw<float>
{
    using Plan = fftwf_plan;

    static float* allocate (std::size_t n) { return fftwf_alloc_real (n); }
    static void release (float* p) { fftwf_free (p); }
    static int alignmentOf (const float* p) { return fftwf_alignment_of (const_cast<float*> (p)); }

    /** An out-of-place complex DFT of n points in split form that keeps its input. */
    static Plan planSplitDft (int n, float* ri, float* ii, float* ro, float* io)
    {
        fftwf_iodim dim { n, 1, 1 };
        return fftwf_plan_guru_split_dft (1, &dim, 0, nullptr, ri, ii, ro, io, FFTW_ESTIMATE | FFTW_PRESERVE_INPUT);
    }

    /** n real values to n/2 + 1 interleaved complex bins. */
    static Plan planR2C (int n, float* in, float* bins, unsigned flags)
    {
        return fftwf_plan_dft_r2c_1d (n, in, reinterpret_cast<fftwf_complex*> (bins), flags);
    }

    /** n/2 + 1 interleaved complex bins to n real values. */
    static Plan planC2R (int n, float* bins, float* out, unsigned flags)
    {
        return fftwf_plan_dft_c2r_1d (n, reinterpret_cast<fftwf_complex*> (bins), out, flags);
    }

    static void execute (Plan p) { fftwf_execute (p); }

    static void executeSplit (Plan p, const float* ri, const float* ii, float* ro, float* io)
    {
        fftwf_execute_split_dft (p, const_cast<float*> (ri), const_cast<float*> (ii), ro, io);
    }

    static void executeR2C (Plan p, const float* in, float* bins)
    {
        fftwf_execute_dft_r2c (p, const_cast<float*> (in), reinterpret_cast<fftwf_complex*> (bins));
    }

    static void destroy (Plan p) { fftwf_destroy_plan (p); }
};

template <>
struct Fftw<double>
{
    using Plan = fftw_plan;

    static double* allocate (std::size_t n) { return fftw_alloc_real (n); }
    static void release (double* p) { fftw_free (p); }
    static int alignmentOf (const double* p) { return fftw_alignment_of (const_cast<double*> (p)); }

    static Plan planSplitDft (int n, double* ri, double* ii, double* ro, double* io)
    {
        fftw_iodim dim { n, 1, 1 };
        return fftw_plan_guru_split_dft (1, &dim, 0, nullptr, ri, ii, ro, io, FFTW_ESTIMATE | FFTW_PRESERVE_INPUT);
    }

    static Plan planR2C (int n, double* in, double* bins, unsigned flags)
    {
        return fftw_plan_dft_r2c_1d (n, in, reinterpret_cast<fftw_complex*> (bins), flags);
    }

    static Plan planC2R (int n, double* bins, double* out, unsigned flags)
    {
        return fftw_plan_dft_c2r_1d (n, reinterpret_cast<fftw_complex*> (bins), out, flags);
    }

    static void execute (Plan p) { fftw_execute (p); }

    static void executeSplit (Plan p, const double* ri, const double* ii, double* ro, double* io)
    {
        fftw_execute_split_dft (p, const_cast<double*> (ri), const_cast<double*> (ii), ro, io);
    }

    static void executeR2C (Plan p, const double* in, double* bins)
    {
        fftw_execute_dft_r2c (p, const_cast<double*> (in), reinterpret_cast<fftw_complex*> (bins));
    }

    static void destroy (Plan p) { fftw_destroy_plan (p); }
};
