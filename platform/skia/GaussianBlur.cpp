#include "GaussianBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace skia_blur
{
namespace
{
constexpr double boxThreshold = 2.0;


/** A box filter of width d whose window for output i covers inputs
    [i − left, i − left + d − 1], zero outside. */
void boxLine (const float* in, float* out, int n, int d, int left)
{
    const float scale = 1.0f / static_cast<float> (d);
    double sum = 0.0;
    // Prime the window for i = 0: inputs −left … d − 1 − left.
    for (int j = -left; j < d - left; ++j)
        if (j >= 0 && j < n)
            sum += in[j];
    for (int i = 0; i < n; ++i)
    {
        out[i] = static_cast<float> (sum) * scale;
        const int leaving = i - left;
        const int entering = i - left + d;
        if (leaving >= 0 && leaving < n)
            sum -= in[leaving];
        if (entering >= 0 && entering < n)
            sum += in[entering];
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

    void run (float* line, float* scratch, int n) const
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
            boxLine (line, scratch, n, d, d / 2);
            boxLine (scratch, line, n, d, d / 2);
            boxLine (line, scratch, n, d, d / 2);
        }
        else
        {
            // Two boxes of width d offset by half a pixel each way, then one centred box of width d + 1.
            boxLine (line, scratch, n, d, d / 2);
            boxLine (scratch, line, n, d, d / 2 - 1);
            boxLine (line, scratch, n, d + 1, d / 2);
        }
        std::copy (scratch, scratch + n, line);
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
    return static_cast<int> (std::ceil (3.0 * sigma)) + 2;
}

void blurPlane (std::uint8_t* pixels, int width, int height, int rowBytes, double sigmaX, double sigmaY)
{
    if (width <= 0 || height <= 0 || ! (sigmaX > 0.0 || sigmaY > 0.0))
        return;

    std::vector<float> plane (static_cast<std::size_t> (width) * static_cast<std::size_t> (height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            plane[static_cast<std::size_t> (y) * width + x] = pixels[static_cast<std::size_t> (y) * rowBytes + x];

    std::vector<float> line (static_cast<std::size_t> (std::max (width, height)));
    std::vector<float> scratch (line.size());

    if (sigmaX > 0.0)
    {
        const LineBlur blur (sigmaX);
        for (int y = 0; y < height; ++y)
            blur.run (plane.data() + static_cast<std::size_t> (y) * width, scratch.data(), width);
    }

    if (sigmaY > 0.0)
    {
        const LineBlur blur (sigmaY);
        for (int x = 0; x < width; ++x)
        {
            for (int y = 0; y < height; ++y)
                line[static_cast<std::size_t> (y)] = plane[static_cast<std::size_t> (y) * width + x];
            blur.run (line.data(), scratch.data(), height);
            for (int y = 0; y < height; ++y)
                plane[static_cast<std::size_t> (y) * width + x] = line[static_cast<std::size_t> (y)];
        }
    }

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float v = plane[static_cast<std::size_t> (y) * width + x];
            pixels[static_cast<std::size_t> (y) * rowBytes + x] = static_cast<std::uint8_t> (std::clamp (v + 0.5f, 0.0f, 255.0f));
        }
}
} // namespace skia_blur
