#pragma once

#include <vector>

/** One second-order (or first-order, with b2 = a2 = 0) section of a filter
    cascade, H(z) = (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2), not
    normalised: a0 is stored. A default section is the identity. */
struct FilterSection
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a0 = 1.0;
    double a1 = 0.0;
    double a2 = 0.0;
};

/** The requests designFilterSections understands; the unsigned values are the
    type numbers its callers pass. */
enum class FilterType : unsigned
{
    butterworthLowPass = 0,     // order N: N / 2 biquads, plus one first-order section for odd N
    butterworthHighPass = 1,    // as the low-pass
    linkwitzRileyLowPass = 2,   // order 2: one biquad with Q 0.5; otherwise the Butterworth of order N / 2 twice
    linkwitzRileyHighPass = 3,  // as the low-pass
    lowShelf = 4,               // gain dB and shelf slope S
    highShelf = 5,              // gain dB and shelf slope S
    peak = 6,                   // gain dB and Q
    bandPass = 7,               // peak gain dB and Q
    firstOrderAllPass = 8,      // -1 at DC, +1 at Nyquist, 90 degrees near the frequency
    gain = 9,                   // plain gain dB
    lowPass = 10,               // second order, Q
    highPass = 11,              // second order, Q
    notch = 12                  // Q
};

/** Designs a filter request into sections (unnormalised) and returns how many
    it wrote.

    Butterworth and Linkwitz-Riley responses come from the analogue prototype
    by the bilinear transform with pre-warping; shelves, peaks, band-pass,
    low- and high-pass and notch are R. Bristow-Johnson's "Cookbook formulae
    for audio EQ biquad filter coefficients"; the first-order all-pass is the
    bilinear transform of (s - w) / (s + w) without pre-warping.

    Units: sampleRate and frequency in Hz, gainDb in dB (10^(dB/20) taken as
    exp (dB * 0.11512925464970228)); qOrSlope is the Q, or the shelf slope S
    for the shelves; order counts poles for the Butterworth and Linkwitz-Riley
    types (truncated to an integer) and is ignored by the others.

    Every frequency is clamped to 0.99 of the Nyquist frequency, so that every
    design keeps its poles inside the unit circle at any sample rate (given a
    positive frequency and Q). A non-zero gainDb on the Butterworth types
    lowers (positive) or raises (negative) the damping of every pole pair.

    Degenerate cases: a shelf with 0 dB gain is the identity; an order below 1
    (Butterworth) or below 2 (Linkwitz-Riley, other than exactly 2) and an
    unknown type give no section. When invert is set the numerator of section
    0 is negated afterwards (even when nothing was designed), which inverts the
    polarity of the whole cascade.

    Writes only into the sections that `sections` already holds (it never
    grows it); a design that needs more is cut short and the count says how
    many were written. Allocates nothing; callable on the audio thread. */
unsigned designFilterSections (std::vector<FilterSection>& sections, unsigned type, bool invert,
                               double sampleRate, double frequency, double gainDb, double qOrSlope,
                               double order) noexcept;

inline unsigned designFilterSections (std::vector<FilterSection>& sections, FilterType type, bool invert,
                                      double sampleRate, double frequency, double gainDb, double qOrSlope,
                                      double order) noexcept
{
    return designFilterSections (sections, static_cast<unsigned> (type), invert, sampleRate, frequency,
                                 gainDb, qOrSlope, order);
}

/** The single-section designs behind designFilterSections, each a pure
    function of its arguments. Frequencies are clamped below Nyquist as
    designFilterSections says; gains are in dB. */
namespace FilterDesign
{
    /** The frequency every design actually uses: min (frequencyHz, 0.99 x Nyquist). */
    double clampBelowNyquist (double sampleRate, double frequencyHz) noexcept;

    /** Writes the Butterworth low- or high-pass of the given order into at
        most numSections sections and returns how many it wrote. */
    unsigned butterworth (FilterSection* sections, unsigned numSections, bool highPass, double sampleRate,
                          double frequencyHz, double gainDb, int order) noexcept;

    /** 0 dB gives the identity. The slope is limited to (A^2 + 1) / (A - 1)^2,
        the steepest that keeps the cookbook's square root real. */
    FilterSection lowShelf (double sampleRate, double frequencyHz, double gainDb, double slope) noexcept;
    FilterSection highShelf (double sampleRate, double frequencyHz, double gainDb, double slope) noexcept;

    FilterSection peak (double sampleRate, double frequencyHz, double gainDb, double q) noexcept;

    /** Unity gain at the centre frequency, times 10^(gainDb/20). */
    FilterSection bandPass (double sampleRate, double frequencyHz, double gainDb, double q) noexcept;

    /** b2 = a2 = 0; phase 90 degrees at fs / pi x atan (pi f / fs). */
    FilterSection firstOrderAllPass (double sampleRate, double frequencyHz) noexcept;

    FilterSection gain (double gainDb) noexcept;

    FilterSection lowPass (double sampleRate, double frequencyHz, double q) noexcept;
    FilterSection highPass (double sampleRate, double frequencyHz, double q) noexcept;
    FilterSection notch (double sampleRate, double frequencyHz, double q) noexcept;
}

/** A first-order section in normalised form, H(z) = (b0 + b1 z^-1) / (1 + a1 z^-1). */
struct FirstOrderCoefs
{
    /** Takes b0 / a0, b1 / a0 and a1 / a0. Throws std::runtime_error
        "FirstOrderCoefs: cannot be constructed from biquad" when b2 and a2
        are both non-zero (a NaN counts as non-zero); a section with only one
        of them non-zero is accepted and that value ignored. */
    explicit FirstOrderCoefs (const FilterSection& section);

    double b0;
    double b1;
    double a1;
};
