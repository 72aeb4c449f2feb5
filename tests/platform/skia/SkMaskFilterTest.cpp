#include "RasterFixture.h"

#include "platform/skia/SkBlurMask.h"
#include "platform/skia/SkMaskFilter.h"

#include <gtest/gtest.h>

using namespace raster_test;

TEST (SkBlurMask, ConvertsRadiusToSigma)
{
    EXPECT_FLOAT_EQ (SkBlurMask::ConvertRadiusToSigma (10), 6.2735f);
    EXPECT_FLOAT_EQ (SkBlurMask::ConvertRadiusToSigma (1), 1.07735f);
    EXPECT_EQ (SkBlurMask::ConvertRadiusToSigma (0), 0.0f);
    EXPECT_EQ (SkBlurMask::ConvertRadiusToSigma (-2), 0.0f);
    EXPECT_EQ (SkMaskFilter::MakeBlur (kNormal_SkBlurStyle, 0), nullptr);
    EXPECT_EQ (SkMaskFilter::MakeBlur (kNormal_SkBlurStyle, NAN), nullptr);
}

TEST (SkMaskFilter, BlurredEdgesFollowTheGaussian)
{
    // A 40 × 40 square blurred with sigmas on both sides of the switch from the
    // sampled kernel to box passes; the profile matches the Gaussian.
    for (double sigma : { 1.0, 1.9, 2.0, 3.3, 6.0 })
    {
        Raster raster (80, 80);
        SkPaint paint = fillPaint (SK_ColorBLACK, true);
        paint.setMaskFilter (SkMaskFilter::MakeBlur (kNormal_SkBlurStyle, static_cast<SkScalar> (sigma)));
        raster.canvas->drawRect (SkRect::MakeLTRB (20, 20, 60, 60), paint);

        EXPECT_NEAR (raster.coverage(), 1600, 2) << "a blur moves coverage, it does not add any; sigma " << sigma;
        for (int x = 10; x < 30; ++x)
        {
            const double expected = 255 * gaussianShare (x + 0.5, 20, 60, sigma) * gaussianShare (40.5, 20, 60, sigma);
            EXPECT_NEAR (raster.at (x, 40).a, expected, 0.03 * 255) << "sigma " << sigma << ", x " << x;
        }
    }
}

TEST (SkMaskFilter, BlurFollowsTheTransformOnlyWhenAsked)
{
    for (bool respect : { true, false })
    {
        Raster raster (80, 40);
        raster.canvas->scale (2, 2);
        SkPaint paint = fillPaint (SK_ColorBLACK, true);
        paint.setMaskFilter (SkMaskFilter::MakeBlur (kNormal_SkBlurStyle, 2, respect));
        raster.canvas->drawRect (SkRect::MakeLTRB (10, 0, 30, 20), paint);
        const double sigma = respect ? 4 : 2;
        // Left edge at device x 20, the rectangle 40 high: check along y 20.
        for (int x : { 14, 18, 20, 23 })
            EXPECT_NEAR (raster.at (x, 20).a, 255 * gaussianShare (x + 0.5, 20, 60, sigma) * gaussianShare (20.5, 0, 40, sigma), 8)
                << "respect " << respect << ", x " << x;
    }
}

TEST (SkMaskFilter, BlurredHairlineStrokeAndClippedBlur)
{
    // The shadow line of a text field: a hairline blurred by sigma 2 spreads one pixel's ink.
    Raster raster (40, 40);
    SkPaint paint = strokePaint (0xBF000000, 0);
    paint.setMaskFilter (SkMaskFilter::MakeBlur (kNormal_SkBlurStyle, SkBlurMask::ConvertRadiusToSigma (2)));
    raster.canvas->drawLine (10, 20.5f, 30, 20.5f, paint);
    EXPECT_NEAR (raster.coverage(), 20 * 0xBF / 255.0, 0.3);
    EXPECT_GT (raster.at (20, 18).a, 0);
    EXPECT_LT (raster.at (20, 20).a, 0xBF);

    // A clip cuts the blurred result, not the shape before blurring.
    Raster clipped (40, 40);
    clipped.canvas->clipRect (SkRect::MakeLTRB (0, 0, 40, 20));
    SkPaint blur = fillPaint (SK_ColorBLACK, true);
    blur.setMaskFilter (SkMaskFilter::MakeBlur (kNormal_SkBlurStyle, 3));
    clipped.canvas->drawRect (SkRect::MakeLTRB (10, 22, 30, 35), blur);
    EXPECT_GT (clipped.at (20, 19).a, 20) << "blur from below the clip edge reaches into it";
    EXPECT_EQ (clipped.at (20, 21).a, 0);
}
