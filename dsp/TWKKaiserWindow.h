#pragma once

/** The Kaiser window that tapers every designed FIR response.

    Its Bessel function is the power series of I0 cut after 33 terms,
    S(x) = Σ ((x/2)^j / j!)² for j = 0 .. 32, summed in extended precision.
    The designs were tuned with this truncated series, not with a converged
    I0: for large arguments S falls short of I0 (S(60) ≈ 4.509e24 against
    I0(60) ≈ 5.894e24) and the window follows S, so the shapes differ a
    little from a textbook Kaiser window of the same beta.

    Threading: pure functions; any thread. Nothing allocates, locks or throws. */

/** S(x), the truncated series above. */
long double kaiserBesselSeries (long double x) noexcept;

/** Writes count window values to out, with m = count − 1:
    - full window (halfWindow false): out[k] = S(beta·sqrt(1 − (2k/m − 1)²)) / S(beta),
      symmetric about (count − 1) / 2, 1/S(beta) at both ends;
    - half window (halfWindow true): out[k] = S(beta·sqrt(1 − (k/m)²)) / S(beta),
      1.0 at index 0 falling to 1/S(beta) at the last index (the right half of
      a full window of 2·count − 1 points).
    A window needs two points; count 1 writes the single value 1.0 and count 0
    writes nothing. */
void fillKaiserWindow (double* out, unsigned count, bool halfWindow, double beta) noexcept;
