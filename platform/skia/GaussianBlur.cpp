#include "GaussianBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace skia_blur
{
namespace
{
constexpr double boxThreshold = 2.0;
// Beyond this a blur is a faint wash; larger sigmas would only cost memory.
constexpr double maxSigma = 64.0;


/** A box filter of width d whose window for output i covers inputs
    [i − left, i − left + d − 1], zero outside. `padded` holds n + 2d values. */
void boxLine (const float* in, float* out, int n, int d, int left, float* padded)
{
    // Zeros on both sides spare the running sum any bounds test.
    std::fill (padded, padded + d, 0.0f);
    std::copy (in, in + n, padded + d);
    std::fill (padded + d + n, padded + n + 2 * d, 0.0f);

    const float scale = 1.0f / static_cast<float> (d);
    const float* first = padded + d - left; // input i − left lives at first[i]
    float sum = 0.0f;
    for (int j = 0; j < d; ++j)
        sum += first[j];
    for (int i = 0; i < n; ++i)
    {
        out[i] = sum * scale;
        sum += first[i + d] - first[i];
    }
}

void kernelLine (const float* in, float* out, int n, const std::vector<float>& kernel)
{
    const int radius = static_cast<int> (kernel.size() / 2);
    for (int i = 0; i < n; ++i)
    {
        float sum = 0.0f;
        const int lo = std::max (0, i - radius), hi = std::min (n - 1, i + radius);
        for (int j = lo; j <= hi; ++j)
            sum += in[j] * kernel[static_cast<std::size_t> (j - i + radius)];
        out[i] = sum;
    }
}

std::vector<float> gaussianKernel (double sigma)
{
    const int radius = std::max (1, static_cast<int> (std::ceil (3.0 * sigma)));
    std::vector<float> kernel (static_cast<std::size_t> (2 * radius + 1));
    double total = 0.0;
    for (int i = -radius; i <= radius; ++i)
    {
        const double v = std::exp (-0.5 * i * i / (sigma * sigma));
        kernel[static_cast<std::size_t> (i + radius)] = static_cast<float> (v);
        total += v;
    }
    for (float& k : kernel)
        k = static_cast<float> (k / total);
    return kernel;
}

/** Blurs one line in place (through two scratch lines of the same length). */
class LineBlur
{
public:
    explicit LineBlur (double sigma)
    {
        if (sigma >= boxThreshold)
        {
            boxWidth = static_cast<int> (std::floor (sigma * 3.0 * std::sqrt (2.0 * 3.14159265358979323846) / 4.0 + 0.5));
            boxWidth = std::max (boxWidth, 1);
        }
        else
            kernel = gaussianKernel (sigma);
    }

    /** The longest padding a box pass needs beyond the line's length. */
    int padding() const noexcept { return 2 * (boxWidth + 1); }

    /** Blurs one line of n values in place, through `scratch` (n values) and
        `padded` (n + padding() values). */
    void run (float* line, float* scratch, float* padded, int n) const
    {
        if (! kernel.empty())
        {
            kernelLine (line, scratch, n, kernel);
            std::copy (scratch, scratch + n, line);
            return;
        }
        const int d = boxWidth;
        if (d % 2 == 1)
        {
            // Three centred boxes of width d.
            boxLine (line, scratch, n, d, d / 2, padded);
            boxLine (scratch, line, n, d, d / 2, padded);
            boxLine (line, scratch, n, d, d / 2, padded);
        }
        else
        {
            // Two boxes of width d offset by half a pixel each way, then one centred box of width d + 1.
            boxLine (line, scratch, n, d, d / 2, padded);
            boxLine (scratch, line, n, d, d / 2 - 1, padded);
            boxLine (line, scratch, n, d + 1, d / 2, padded);
        }
        std::copy (scratch, scratch + n, line);
    }

    /** Blurs every row of a rows × n plane. */
    void runRows (float* plane, int rows, int n) const
    {
        std::vector<float> scratch (static_cast<std::size_t> (n));
        std::vector<float> padded (static_cast<std::size_t> (n + padding()));
        for (int r = 0; r < rows; ++r)
            run (plane + static_cast<std::size_t> (r) * n, scratch.data(), padded.data(), n);
    }

private:
    int boxWidth = 0;
    std::vector<float> kernel;
};
} // namespace

int reachForSigma (double sigma) noexcept
{
    if (! (sigma > 0.0))
        return 0;
    sigma = std::min (sigma, maxSigma);
    return static_cast<int> (std::ceil (3.0 * sigma)) + 2;
}

void blurPlane (std::uint8_t* pixels, int width, int height, int rowBytes, double sigmaX, double sigmaY)
{
    if (width <= 0 || height <= 0 || ! (sigmaX > 0.0 || sigmaY > 0.0))
        return;
    sigmaX = std::min (sigmaX, maxSigma);
    sigmaY = std::min (sigmaY, maxSigma);

    // Rows are blurred along x; then the plane is transposed so that its
    // columns are blurred as rows too, in order in memory.
    const std::size_t count = static_cast<std::size_t> (width) * static_cast<std::size_t> (height);
    std::vector<float> plane (count);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            plane[static_cast<std::size_t> (y) * width + x] = pixels[static_cast<std::size_t> (y) * rowBytes + x];

    if (sigmaX > 0.0)
        LineBlur (sigmaX).runRows (plane.data(), height, width);

    std::vector<float> transposed (count);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            transposed[static_cast<std::size_t> (x) * height + y] = plane[static_cast<std::size_t> (y) * width + x];

    if (sigmaY > 0.0)
        LineBlur (sigmaY).runRows (transposed.data(), width, height);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float v = transposed[static_cast<std::size_t> (x) * height + y];
            pixels[static_cast<std::size_t> (y) * rowBytes + x] = static_cast<std::uint8_t> (std::clamp (v + 0.5f, 0.0f, 255.0f));
        }
}
} // namespace skia_blur
